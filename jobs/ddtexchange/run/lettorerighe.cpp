/*
 * Hands out the lines of a file one at a time, each checked for length and line ending and then
 * decoded. The constructor opens the file but reports nothing; the first call to Prossima tells
 * the caller if that failed. A false result means end of file when `errore` is empty and a fault
 * otherwise, so callers must test both.
 */
#include "jobs/ddtexchange/run/lettorerighe.h"

#include "frame/files/codifica1252.h"

#include <algorithm>

LettoreRighe::LettoreRighe(const QString& percorso) : m_file(percorso)
{
    // Opened without QIODevice::Text, which would strip the CR that the CR LF check below needs to
    // see.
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
    // Tested before the count goes up, so at the end Numero() still gives the last line read.
    if (m_file.atEnd()) return false;
    // At most the longest line allowed, its CR LF and one byte more: a longer line is never held whole.
    if (m_buffer.isEmpty()) m_buffer.resize(LunghezzaMassima + 3);
    const qint64 letti = m_file.readLine(m_buffer.data(), m_buffer.size());
    ++m_numero;
    QByteArray byte(m_buffer.constData(), std::max<qint64>(letti, 0));
    if (letti <= 0) {
        errore = QStringLiteral("Errore di lettura del file ") + m_file.fileName() + QStringLiteral(": ")
                 + m_file.errorString();
        return false;
    }
    if (!byte.endsWith('\n')) {
        errore =
            m_file.atEnd()
                ? QStringLiteral("Riga %1: l'ultima riga non termina con CR LF: il file è incompleto").arg(m_numero)
                : QStringLiteral("Riga %1: la riga supera la lunghezza massima di 1 MB").arg(m_numero);
        return false;
    }
    if (!byte.endsWith("\r\n")) {
        errore = QStringLiteral("Riga %1: la riga non termina con CR LF").arg(m_numero);
        return false;
    }
    byte.chop(2);
    // `errato` counts from 0 and the message from 1: a bad byte 0x81 at index 4 is reported as
    // "byte 81" in position 5.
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
