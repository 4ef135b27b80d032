/*
 * Lays out single fields of a fixed-width record: a value is cleaned or refused, turned into
 * Windows-1252 bytes, cut if the field allows it, and then filled by Riempi, which makes the final
 * check on the width.
 */
#include "bench/exports/larghezzafissa.h"

#include "bench/exports/nonscrivibile.h"
#include "bench/exports/scrivi1252.h"

namespace EsportazioniSemplici::LarghezzaFissa {

QByteArray Campo::operator()(const QString& valore) const
{
    QString testo = valore;
    if (testo.contains(u'\t') || testo.contains(u'\r') || testo.contains(u'\n')) {
        if (!descrittivo) throw NonScrivibile{QStringLiteral("codice con un carattere di controllo")};
        // The pair goes first so that a line end becomes one blank: "a\r\nb" gives "a b", not two
        // blanks.
        testo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (QChar& c : testo)
            if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    }
    QByteArray byte;
    if (!Scrivi1252(testo, byte)) throw NonScrivibile{QStringLiteral("carattere fuori da Windows-1252")};
    // Cutting bytes cannot split a character, since Windows-1252 uses one byte for each. Without
    // `taglia` the excess reaches Riempi, which throws.
    if (byte.size() > larghezza && taglia) byte.truncate(larghezza);
    return Riempi(byte, larghezza, aDestra, riempimento);
}

Campo Codice(int larghezza)
{
    return {.larghezza = larghezza};
}

Campo Testo(int larghezza)
{
    return {.larghezza = larghezza, .taglia = true, .descrittivo = true};
}

Campo Numero(int larghezza, char riempimento)
{
    return {.larghezza = larghezza, .aDestra = true, .riempimento = riempimento};
}

QByteArray Riempi(const QByteArray& byte, int larghezza, bool aDestra, char riempimento)
{
    if (byte.size() > larghezza)
        throw NonScrivibile{QStringLiteral("valore oltre i %1 caratteri del campo").arg(larghezza)};
    const QByteArray fill(larghezza - byte.size(), riempimento);
    return aDestra ? fill + byte : byte + fill;
}

QByteArray Spazi(int larghezza)
{
    return QByteArray(larghezza, ' ');
}

QByteArray Zeri(int larghezza)
{
    return QByteArray(larghezza, '0');
}

}  // namespace EsportazioniSemplici::LarghezzaFissa
