/*
 * Encodes each field as it arrives and appends it to one byte buffer. Codice, Testo, Fisso and
 * Vuoti differ in what they check or clean, then all pass through aggiungi, which places
 * separators and quotes. Fields come out in call order. Reimposta must separate one line from the
 * next.
 */
#include "frame/files/rigadelimitata.h"

#include "frame/files/codifica1252.h"
#include "frame/files/erroredato.h"

RigaDelimitata::RigaDelimitata(const FormatoDelimitato& formato) : m_formato(formato) {}

void RigaDelimitata::aggiungi(const QString& testo, const QString& campo)
{
    // Decided by the field count, not by the buffer, so that an empty first field still gets its
    // separator after it.
    if (m_campi > 0) m_byte.append(m_formato.separatore);
    ++m_campi;
    QString valore = testo;
    // With ';' as separator, a;"b becomes "a;""b".
    if (m_formato.virgoletteCsv && (valore.contains(QChar(m_formato.separatore)) || valore.contains(u'"'))) {
        valore =
            QStringLiteral("\"") + valore.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QStringLiteral("\"");
    }
    if (const std::optional<QChar> errato = Codifica1252::Accoda(valore, m_byte)) {
        throw ErroreDato::CarattereNonAmmesso(*errato, campo);
    }
}

RigaDelimitata& RigaDelimitata::Codice(const QString& valore, const QString& campo)
{
    // TestoPerFile stops only TAB, CR and LF; another separator, such as ';', would split the
    // field.
    if (!m_formato.virgoletteCsv && valore.contains(QChar(m_formato.separatore))) {
        throw ErroreDato::ControlloNonAmmesso(campo);
    }
    aggiungi(TestoPerFile(valore, Contenuto::Codice, campo), campo);
    return *this;
}

RigaDelimitata& RigaDelimitata::Testo(const QString& valore, const QString& campo)
{
    QString testo = TestoPerFile(valore, Contenuto::Descrittivo, campo, m_formato.aCapo);
    // Runs after the line breaks are replaced, so a separator brought in by aCapo becomes a blank
    // too.
    if (!m_formato.virgoletteCsv) testo.replace(QChar(m_formato.separatore), u' ');
    aggiungi(testo, campo);
    return *this;
}

RigaDelimitata& RigaDelimitata::Fisso(const QString& valore)
{
    aggiungi(valore, QString());
    return *this;
}

RigaDelimitata& RigaDelimitata::Vuoti(int numero)
{
    for (int campo = 0; campo < numero; ++campo) aggiungi(QString(), QString());
    return *this;
}

QByteArray RigaDelimitata::Chiudi(Chiusura chiusura) const
{
    QByteArray riga = m_byte;
    if (chiusura == Chiusura::SeparatoreFinale) riga.append(m_formato.separatore);
    riga.append("\r\n");
    return riga;
}

void RigaDelimitata::Reimposta()
{
    // Keeps the buffer, so that a builder used line after line grows it only once.
    m_byte.resize(0);
    m_campi = 0;
}
