/*
 * Lays out fixed-width records from a list of fields. RecordFisso walks the layout with m_campo
 * and appends to m_byte, writing the fields that have `fisso` by itself. A text value goes through
 * ValoreFisso, which cleans it with TestoPerFile, encodes it and fits it to the width. Values must
 * come in layout order, with Risultato last. Data that cannot be carried raises ErroreDato, while
 * a wrong number of values raises std::logic_error.
 */
#include "frame/files/tracciato.h"

#include "frame/files/codifica1252.h"
#include "frame/files/erroredato.h"

#include <algorithm>
#include <stdexcept>

CampoFisso CampoFisso::Codice(QString nome, int larghezza)
{
    return CampoFisso(std::move(nome), larghezza);
}

CampoFisso CampoFisso::Testo(QString nome, int larghezza)
{
    return CampoFisso(std::move(nome), larghezza, Lato::Sinistra, ' ', Taglio::Tronca, Contenuto::Descrittivo);
}

CampoFisso CampoFisso::Numero(QString nome, int larghezza, char riempimento)
{
    return CampoFisso(std::move(nome), larghezza, Lato::Destra, riempimento);
}

CampoFisso CampoFisso::Costante(const char* testo)
{
    const QByteArray byte(testo);
    // The text serves as the field's name too, so Posizione can find a constant by its content.
    CampoFisso campo(QString::fromLatin1(byte), static_cast<int>(byte.size()));
    campo.fisso = byte;
    return campo;
}

CampoFisso CampoFisso::Spazi(int larghezza)
{
    // Blank and zero stretches share this name, so Posizione gives the first of them.
    CampoFisso campo(QStringLiteral("riservato"), larghezza);
    campo.fisso = QByteArray(larghezza, ' ');
    return campo;
}

CampoFisso CampoFisso::Zeri(int larghezza)
{
    CampoFisso campo(QStringLiteral("riservato"), larghezza, Lato::Destra, '0');
    campo.fisso = QByteArray(larghezza, '0');
    return campo;
}

TracciatoFisso::TracciatoFisso(std::initializer_list<CampoFisso> campi) : TracciatoFisso(QList<CampoFisso>(campi)) {}

TracciatoFisso::TracciatoFisso(QList<CampoFisso> campi) : m_campi(std::move(campi))
{
    for (const CampoFisso& c : m_campi) m_larghezza += c.larghezza;
}

int TracciatoFisso::Posizione(const QString& nome) const
{
    // Widths 3, 5 and 2 give positions 1, 4 and 9.
    int posizione = 1;
    for (const CampoFisso& c : m_campi) {
        if (c.nome == nome) return posizione;
        posizione += c.larghezza;
    }
    return 0;
}

QString TestoPerFile(const QString& valore, Contenuto contenuto, const QString& campo, const QString& aCapo)
{
    const auto controllo = [](QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; };
    if (std::none_of(valore.begin(), valore.end(), controllo)) return valore;
    if (contenuto == Contenuto::Codice) throw ErroreDato::ControlloNonAmmesso(campo);
    QString testo = valore;
    // Pairs go first, so that CR LF gives one sign and not two blanks: with "|" as aCapo, "a", CR
    // LF, "b", LF, "c" becomes "a|b c".
    testo.replace(QStringLiteral("\r\n"), aCapo);
    for (QChar& c : testo) {
        if (controllo(c)) c = u' ';
    }
    return testo;
}

QByteArray ValoreFisso(const QString& valore, const CampoFisso& campo)
{
    const QString testo = TestoPerFile(valore, campo.contenuto, campo.nome);
    QByteArray byte;
    if (const std::optional<QChar> errato = Codifica1252::Accoda(testo, byte)) {
        throw ErroreDato::CarattereNonAmmesso(*errato, campo.nome);
    }
    // Measured after encoding; Windows-1252 uses one byte per character, so cutting cannot split
    // one.
    if (byte.size() > campo.larghezza) {
        if (campo.taglio == Taglio::Errore) {
            throw ErroreDato::TroppoLungo(campo.nome, testo, campo.larghezza, campo.suggerimento);
        }
        byte.truncate(campo.larghezza);
    }
    // The size is at most the width here, so the fill is never negative: "42" in a Numero of 5
    // gives "00042".
    const QByteArray riempimento(campo.larghezza - byte.size(), campo.riempimento);
    return campo.lato == Lato::Sinistra ? byte + riempimento : riempimento + byte;
}

// Only a reference to the layout is kept, so it must outlive the record.
RecordFisso::RecordFisso(const TracciatoFisso& tracciato) : m_tracciato(tracciato)
{
    m_byte.reserve(tracciato.Larghezza());
}

void RecordFisso::scriviFissi()
{
    const QList<CampoFisso>& campi = m_tracciato.Campi();
    while (m_campo < campi.size() && campi.at(m_campo).fisso) {
        m_byte += *campi.at(m_campo++).fisso;
    }
}

const CampoFisso& RecordFisso::prossimo()
{
    scriviFissi();
    if (m_campo >= m_tracciato.Campi().size()) throw std::logic_error("record fisso: campi oltre il tracciato");
    return m_tracciato.Campi().at(m_campo++);
}

RecordFisso& RecordFisso::operator<<(const QString& valore)
{
    // prossimo() writes any fixed fields before this one, so they precede the value in m_byte.
    m_byte += ValoreFisso(valore, prossimo());
    return *this;
}

RecordFisso& RecordFisso::Byte(const QByteArray& bytes)
{
    const CampoFisso& campo = prossimo();
    // The field's Taglio is not consulted: cutting a block of slots would lose part of its
    // content.
    if (bytes.size() > campo.larghezza) {
        throw ErroreDato(QStringLiteral("%1 oltre i %2 caratteri del campo").arg(campo.nome).arg(campo.larghezza));
    }
    const QByteArray riempimento(campo.larghezza - bytes.size(), campo.riempimento);
    m_byte += campo.lato == Lato::Sinistra ? bytes + riempimento : riempimento + bytes;
    return *this;
}

QByteArray RecordFisso::Risultato()
{
    // Fixed fields at the end have no later value to bring them out, so they are written here,
    // before the count is checked.
    scriviFissi();
    if (m_campo != m_tracciato.Campi().size()) throw std::logic_error("record fisso: campi mancanti");
    return m_byte;
}
