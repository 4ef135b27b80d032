#pragma once

#include <QString>
#include <exception>

// A value from the database that the file cannot carry: an over-long code,
// a character outside Windows-1252, a missing account. The record that needed
// it is left out of the file and reported with `Motivo()`, an Italian reason
// ("carattere non ammesso 'ł' in RagSoc").
class ErroreDato : public std::exception {
public:
    explicit ErroreDato(QString motivo) : m_motivo(std::move(motivo)), m_utf8(m_motivo.toUtf8()) {}
    const QString& Motivo() const { return m_motivo; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    // The reasons the kit gives.
    static ErroreDato CarattereNonAmmesso(QChar carattere, const QString& campo);
    static ErroreDato TroppoLungo(const QString& campo, const QString& valore, int larghezza,
                                  const QString& suggerimento = QString());
    static ErroreDato ControlloNonAmmesso(const QString& campo);

private:
    QString m_motivo;
    QByteArray m_utf8;
};
