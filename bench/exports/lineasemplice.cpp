/*
 * Builds one delimited line at a time. Codice, Testo, Fisso and Vuoti pass their values to Campo,
 * which adds the separator, quotes where needed and appends the text in Windows-1252; Fine ends
 * the line and hands it out. A refused value discards the fields gathered so far, so a caller that
 * catches NonScrivibile can start the next line on the same builder.
 */
#include "bench/exports/lineasemplice.h"

#include "bench/exports/nonscrivibile.h"
#include "bench/exports/scrivi1252.h"

#include <utility>

namespace EsportazioniSemplici {

namespace {

bool Controllo(QChar c)
{
    return c == u'\t' || c == u'\r' || c == u'\n';
}

bool ConControlli(const QString& valore)
{
    for (const QChar c : valore)
        if (Controllo(c)) return true;
    return false;
}

}  // namespace

LineaSemplice::LineaSemplice(char separatore, QString aCapo, bool virgolette)
    : m_separatore(separatore), m_aCapo(std::move(aCapo)), m_virgolette(virgolette)
{
}

void LineaSemplice::Campo(const QString& valore)
{
    // A flag tells the first field, not an empty buffer: an empty first field adds no bytes, yet
    // the second still needs its separator.
    if (!m_primo) m_linea.append(m_separatore);
    m_primo = false;
    const bool tra = m_virgolette && (valore.contains(QChar::fromLatin1(m_separatore)) || valore.contains(u'"'));
    // With ';' and quoting, a;"b" is written as "a;""b""".
    const QString scritto = tra ? u'"' + QString(valore).replace(u'"', QStringLiteral("\"\"")) + u'"' : valore;
    if (!Scrivi1252(scritto, m_linea)) Rifiuta(QStringLiteral("carattere fuori da Windows-1252"));
}

void LineaSemplice::Rifiuta(const QString& motivo)
{
    // The line is left out: the builder starts again from an empty one.
    m_linea.clear();
    m_primo = true;
    throw NonScrivibile{motivo};
}

LineaSemplice& LineaSemplice::Codice(const QString& valore)
{
    if (ConControlli(valore) || (!m_virgolette && valore.contains(QChar::fromLatin1(m_separatore))))
        Rifiuta(QStringLiteral("codice con un carattere di controllo"));
    Campo(valore);
    return *this;
}

LineaSemplice& LineaSemplice::Testo(const QString& valore)
{
    QString testo = valore;
    if (ConControlli(testo)) {
        // CR LF goes before the loop, which would turn the pair into two blanks. The loop also
        // blanks a TAB, CR or LF that m_aCapo itself brings in.
        testo.replace(QStringLiteral("\r\n"), m_aCapo);
        for (QChar& c : testo)
            if (Controllo(c)) c = u' ';
    }
    if (!m_virgolette) testo.replace(QChar::fromLatin1(m_separatore), u' ');
    Campo(testo);
    return *this;
}

LineaSemplice& LineaSemplice::Fisso(const QString& valore)
{
    Campo(valore);
    return *this;
}

LineaSemplice& LineaSemplice::Vuoti(int quanti)
{
    for (int i = 0; i < quanti; ++i) Campo(QString());
    return *this;
}

QByteArray LineaSemplice::Fine(bool separatoreFinale)
{
    if (separatoreFinale) m_linea.append(m_separatore);
    m_linea.append("\r\n");
    // A copy of its own for the caller: the builder keeps its buffer for the next line.
    QByteArray linea(m_linea.constData(), m_linea.size());
    m_linea.resize(0);
    m_primo = true;
    return linea;
}

}  // namespace EsportazioniSemplici
