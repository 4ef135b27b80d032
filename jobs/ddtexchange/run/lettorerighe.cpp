#include "jobs/ddtexchange/run/lettorerighe.h"

#include "frame/files/codifica1252.h"

LettoreRighe::LettoreRighe(const QString& percorso) : m_file(percorso)
{
    m_aperto = m_file.open(QIODevice::ReadOnly);
}

bool LettoreRighe::Prossima(QString& riga, QString& errore)
{
    errore.clear();
    if (!m_aperto) {
        errore = QStringLiteral("Impossibile aprire il file ") + m_file.fileName() + QStringLiteral(": ")
                 + m_file.errorString();
        return false;
    }
    if (m_file.atEnd()) return false;
    QByteArray byte = m_file.readLine();
    ++m_numero;
    if (byte.isEmpty() && !m_file.atEnd()) {
        errore = QStringLiteral("Errore di lettura del file ") + m_file.fileName() + QStringLiteral(": ")
                 + m_file.errorString();
        return false;
    }
    if (byte.endsWith('\n')) {
        if (!byte.endsWith("\r\n")) {
            errore = QStringLiteral("Riga %1: la riga non termina con CR LF").arg(m_numero);
            return false;
        }
        byte.chop(2);
    }
    qsizetype errato = 0;
    const std::optional<QString> testo = Codifica1252::Decodifica(byte, &errato);
    if (!testo) {
        errore = QStringLiteral("Riga %1: carattere non ammesso (byte %2) in posizione %3")
                     .arg(m_numero)
                     .arg(static_cast<unsigned char>(byte[errato]), 2, 16, QChar(u'0'))
                     .arg(errato + 1);
        return false;
    }
    riga = *testo;
    return true;
}
