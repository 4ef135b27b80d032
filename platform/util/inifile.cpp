/*
 * Keeps an INI file in memory as a list of lines and answers each read or change by scanning that
 * list, so comments and spacing survive a save. The constructor decodes the file and splits it
 * into lines; lookups find the section header first, then the key between it and the next header.
 * Changes edit the same list and set `m_modificato`, and nothing reaches the disk until Salva is
 * called. An unreadable file leaves `m_leggibile` false, which makes Salva refuse.
 */
#include "platform/util/inifile.h"

#include "platform/util/errore.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <limits>

namespace {

const char* const codifica = "windows-1252";

// Any line whose first non-blank character is "[" counts, even when the closing bracket is
// missing.
bool intestazione(const QString& riga)
{
    return riga.trimmed().startsWith(u'[');
}

// "[ Dati ] x" gives "Dati"; without a "]" all the text after the bracket is the name.
QString nomeSezione(const QString& riga)
{
    const QString t = riga.trimmed();
    const qsizetype chiusa = t.indexOf(u']');
    return (chiusa < 0 ? t.mid(1) : t.mid(1, chiusa - 1)).trimmed();
}

// The key of a "key=value" line; empty for comments and other lines.
QString nomeChiave(const QString& riga)
{
    const QString t = riga.trimmed();
    if (t.startsWith(u';')) return QString();
    const qsizetype uguale = t.indexOf(u'=');
    return uguale < 0 ? QString() : t.left(uguale).trimmed();
}

bool stessoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Scrivi calls this before it touches the lines, so the exception leaves the object unchanged.
[[noreturn]] void nonScrivibile(const QString& cosa, const QString& testo)
{
    throw ErroreRuntime(5, QStringLiteral("%1 \"%2\" non può essere scritto nel file INI").arg(cosa, testo),
                        QStringLiteral("IniFile"));
}

bool codificabile(const QString& testo)
{
    QStringEncoder encoder(codifica);
    // The conversion runs, and sets the error state, when its result is taken.
    const QByteArray codificato = encoder.encode(testo);
    return !encoder.hasError();
}

bool contieneFineRiga(const QString& testo)
{
    return testo.contains(u'\r') || testo.contains(u'\n') || testo.contains(QChar(u'\0'));
}

}  // namespace

// A missing file leaves no lines but stays readable, so a later Salva can create it.
IniFile::IniFile(const QString& percorso) : m_percorso(percorso)
{
    QFile file(percorso);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_leggibile = false;
        return;
    }
    QStringDecoder decoder(codifica);
    const QString testo = decoder.decode(file.readAll());
    // Splitting at LF leaves the CR of a CR LF pair on the line, so the loop drops it. The final
    // line end yields one empty element, removed below; otherwise each save would add a blank
    // line.
    m_righe = testo.split(u'\n');
    for (QString& riga : m_righe)
        if (riga.endsWith(u'\r')) riga.chop(1);
    if (!m_righe.isEmpty() && m_righe.last().isEmpty()) m_righe.removeLast();
}

qsizetype IniFile::rigaSezione(const QString& sezione) const
{
    for (qsizetype i = 0; i < m_righe.size(); ++i)
        if (intestazione(m_righe[i]) && stessoNome(nomeSezione(m_righe[i]), sezione.trimmed())) return i;
    return -1;
}

// Stops at the next header or at the end of the list, so the end minus the header index counts the
// header too.
qsizetype IniFile::fineSezione(qsizetype intestazioneSezione) const
{
    qsizetype i = intestazioneSezione + 1;
    while (i < m_righe.size() && !intestazione(m_righe[i])) ++i;
    return i;
}

qsizetype IniFile::rigaChiave(qsizetype intestazioneSezione, const QString& chiave) const
{
    const qsizetype fine = fineSezione(intestazioneSezione);
    for (qsizetype i = intestazioneSezione + 1; i < fine; ++i)
        if (stessoNome(nomeChiave(m_righe[i]), chiave.trimmed())) return i;
    return -1;
}

std::optional<QString> IniFile::Valore(const QString& sezione, const QString& chiave) const
{
    const qsizetype s = rigaSezione(sezione);
    // Comments and blank lines have an empty key, so a blank `chiave` is turned away before it
    // could match one of them.
    if (s < 0 || chiave.trimmed().isEmpty()) return std::nullopt;
    const qsizetype k = rigaChiave(s, chiave);
    if (k < 0) return std::nullopt;
    const QString& riga = m_righe[k];
    // Only the first "=" separates: "a=b=c" reads as "b=c". Blanks inside quotes survive, because
    // the trim comes before the quotes are removed; a lone quote character is kept as the value.
    QString valore = riga.mid(riga.indexOf(u'=') + 1).trimmed();
    if (valore.size() >= 2 && (valore.front() == u'"' || valore.front() == u'\'') && valore.back() == valore.front())
        valore = valore.mid(1, valore.size() - 2);
    return valore;
}

// "12abc" gives 12; "-5" and an empty value give 0, not `predefinito`, since the key is present.
int IniFile::ValoreIntero(const QString& sezione, const QString& chiave, int predefinito) const
{
    const auto valore = Valore(sezione, chiave);
    if (!valore) return predefinito;
    long long n = 0;
    for (QChar c : *valore) {
        if (c < u'0' || c > u'9') break;
        // Clamping at every digit keeps `n` small enough that the next multiplication cannot
        // overflow; "99999999999" ends at 2147483647.
        n = std::min<long long>(n * 10 + c.digitValue(), std::numeric_limits<int>::max());
    }
    return static_cast<int>(n);
}

QList<IniFile::SezioneRipetuta> IniFile::SezioniRipetute() const
{
    QList<SezioneRipetuta> ripetute;
    QStringList viste;
    for (qsizetype i = 0; i < m_righe.size(); ++i) {
        if (!intestazione(m_righe[i])) continue;
        const QString nome = nomeSezione(m_righe[i]);
        // The first header of a name is only remembered; each later one, compared without regard
        // to case, gets its own entry.
        const bool prima = std::none_of(viste.cbegin(), viste.cend(),
                                        [&nome](const QString& vista) { return stessoNome(vista, nome); });
        if (prima) {
            viste << nome;
            continue;
        }
        SezioneRipetuta ripetuta{.nome = nome, .riga = static_cast<int>(i + 1), .chiavi = {}};
        const qsizetype fine = fineSezione(i);
        for (qsizetype k = i + 1; k < fine; ++k) {
            const QString chiave = nomeChiave(m_righe[k]);
            const bool nuova = std::none_of(ripetuta.chiavi.cbegin(), ripetuta.chiavi.cend(),
                                            [&chiave](const QString& vista) { return stessoNome(vista, chiave); });
            if (!chiave.isEmpty() && nuova) ripetuta.chiavi << chiave;
        }
        // A repeated header without keys hides nothing from the reads, so it is not reported.
        if (!ripetuta.chiavi.isEmpty()) ripetute << ripetuta;
    }
    return ripetute;
}

void IniFile::Scrivi(const QString& sezione, const QString& chiave, const QString& valore)
{
    const QString s = sezione.trimmed();
    const QString k = chiave.trimmed();
    // A "]" would end the name early when the header is read back.
    if (s.isEmpty() || s.contains(u']') || contieneFineRiga(s) || !codificabile(s))
        nonScrivibile(QStringLiteral("La sezione"), sezione);
    // On the next read an "=" would cut the key short, a leading "[" would turn the line into a
    // header and a leading ";" into a comment.
    if (k.isEmpty() || k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';') || contieneFineRiga(k)
        || !codificabile(k))
        nonScrivibile(QStringLiteral("La chiave"), chiave);
    if (contieneFineRiga(valore) || !codificabile(valore)) nonScrivibile(QStringLiteral("Il valore"), valore);

    m_modificato = true;
    const qsizetype intestazioneSezione = rigaSezione(s);
    if (intestazioneSezione < 0) {
        m_righe << u'[' + s + u']' << k + u'=' + valore;
        return;
    }
    const qsizetype riga = rigaChiave(intestazioneSezione, k);
    if (riga >= 0) {
        // Keeps the key's spelling from the file. With duplicates the first is rewritten, the one
        // Valore reads.
        m_righe[riga] = nomeChiave(m_righe[riga]) + u'=' + valore;
        return;
    }
    // Trailing blank lines and comments stay below the new key: with "[A]", "a=1", a blank line
    // and "[B]", `dopo` is 1 and the key goes in at index 2. A section without keys gets it right
    // under the header.
    qsizetype dopo = intestazioneSezione;
    const qsizetype fine = fineSezione(intestazioneSezione);
    for (qsizetype i = intestazioneSezione + 1; i < fine; ++i)
        if (!nomeChiave(m_righe[i]).isEmpty()) dopo = i;
    m_righe.insert(dopo + 1, k + u'=' + valore);
}

void IniFile::CancellaChiave(const QString& sezione, const QString& chiave)
{
    const qsizetype s = rigaSezione(sezione);
    if (s < 0) return;
    const qsizetype k = rigaChiave(s, chiave);
    if (k < 0) return;
    m_righe.removeAt(k);
    m_modificato = true;
}

// Removes the header and everything up to the next one, comments included.
void IniFile::CancellaSezione(const QString& sezione)
{
    const qsizetype s = rigaSezione(sezione);
    if (s < 0) return;
    m_righe.remove(s, fineSezione(s) - s);
    m_modificato = true;
}

bool IniFile::Salva()
{
    if (!m_leggibile) return false;
    if (!m_modificato) return true;
    QStringEncoder encoder(codifica);
    QByteArray dati;
    for (const QString& riga : m_righe) dati += encoder.encode(riga + QStringLiteral("\r\n"));
    // One encoder serves all the lines, so a single check covers them, and it comes before the
    // file on disk is involved.
    if (encoder.hasError()) return false;
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failure
    // before that leaves the old content in place.
    QSaveFile file(m_percorso);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(dati) != dati.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return false;
    // Cleared only after the commit, so a failed save can be tried again.
    m_modificato = false;
    return true;
}
