/*
 * Turns text into Windows-1252 bytes, copying the codes shared with ISO 8859-1 and looking up the
 * others in a table built at first use.
 */
#include "bench/exports/scrivi1252.h"

#include <QHash>

namespace EsportazioniSemplici {

namespace {

// The characters Windows-1252 puts on the bytes from 0x80 to 0x9F, where
// ISO 8859-1 has control codes; five of those bytes stand for nothing.
const QHash<char16_t, char>& Alti()
{
    static const QHash<char16_t, char> alti = [] {
        // The place in the array gives the byte: the first is 0x80, the last, 31, is 0x9F, and 0
        // marks an unused one.
        const char16_t caratteri[] = {u'€', 0,    u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š',
                                      u'‹', u'Œ', 0,    u'Ž', 0,    0,    u'‘', u'’', u'“', u'”', u'•',
                                      u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0,    u'ž', u'Ÿ'};
        QHash<char16_t, char> mappa;
        for (int i = 0; i < 32; ++i)
            if (caratteri[i] != 0) mappa.insert(caratteri[i], char(0x80 + i));
        return mappa;
    }();
    return alti;
}

}  // namespace

bool Scrivi1252(QStringView testo, QByteArray& uscita)
{
    const qsizetype prima = uscita.size();
    uscita.resize(prima + testo.size());
    // Taken after the resize, which may move the buffer.
    char* byte = uscita.data() + prima;
    for (const QChar carattere : testo) {
        const char16_t codice = carattere.unicode();
        if (codice < 0x80 || (codice >= 0xA0 && codice <= 0xFF)) {
            *byte++ = char(codice);
            continue;
        }
        const auto alto = Alti().constFind(codice);
        if (alto == Alti().constEnd()) {
            // Takes back the whole growth, including characters already converted.
            uscita.truncate(prima);
            return false;
        }
        *byte++ = *alto;
    }
    return true;
}

}  // namespace EsportazioniSemplici
