#include "frame/files/tracciato.h"

#include "frame/files/codifica1252.h"
#include "frame/files/erroredato.h"

#include <algorithm>
#include <stdexcept>

TracciatoFisso::TracciatoFisso(std::initializer_list<CampoFisso> campi) : TracciatoFisso(QList<CampoFisso>(campi)) {}

TracciatoFisso::TracciatoFisso(QList<CampoFisso> campi) : m_campi(std::move(campi))
{
    for (const CampoFisso& c : m_campi) m_larghezza += c.larghezza;
}

int TracciatoFisso::Posizione(const QString& nome) const
{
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
    if (byte.size() > campo.larghezza) {
        if (campo.taglio == Taglio::Errore) {
            throw ErroreDato::TroppoLungo(campo.nome, testo, campo.larghezza, campo.suggerimento);
        }
        byte.truncate(campo.larghezza);
    }
    const QByteArray riempimento(campo.larghezza - byte.size(), campo.riempimento);
    return campo.lato == Lato::Sinistra ? byte + riempimento : riempimento + byte;
}

RecordFisso::RecordFisso(const TracciatoFisso& tracciato) : m_tracciato(tracciato)
{
    m_byte.reserve(tracciato.Larghezza());
}

const CampoFisso& RecordFisso::prossimo()
{
    if (m_campo >= m_tracciato.Campi().size()) throw std::logic_error("record fisso: campi oltre il tracciato");
    return m_tracciato.Campi().at(m_campo++);
}

RecordFisso& RecordFisso::operator<<(const QString& valore)
{
    m_byte += ValoreFisso(valore, prossimo());
    return *this;
}

RecordFisso& RecordFisso::Byte(const QByteArray& bytes)
{
    const CampoFisso& campo = prossimo();
    if (bytes.size() > campo.larghezza) {
        throw ErroreDato(QStringLiteral("%1 oltre i %2 caratteri del campo").arg(campo.nome).arg(campo.larghezza));
    }
    const QByteArray riempimento(campo.larghezza - bytes.size(), campo.riempimento);
    m_byte += campo.lato == Lato::Sinistra ? bytes + riempimento : riempimento + bytes;
    return *this;
}

QByteArray RecordFisso::Risultato() const
{
    if (m_campo != m_tracciato.Campi().size()) throw std::logic_error("record fisso: campi mancanti");
    return m_byte;
}
