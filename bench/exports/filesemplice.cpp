/*
 * Writes ready-made bytes to one file and turns a failed open, write or sync into ErroreRuntime;
 * only Chiudi syncs, so it has to be the last call.
 */
#include "bench/exports/filesemplice.h"

#include "platform/util/errore.h"

#include <unistd.h>

namespace EsportazioniSemplici {

FileSemplice::FileSemplice(const QString& nome) : m_file(nome)
{
    if (!m_file.open(QIODevice::WriteOnly)) throw ErroreRuntime(0, QStringLiteral("File non aperto: ") + nome);
}

void FileSemplice::Scrivi(const QByteArray& byte)
{
    if (m_file.write(byte) != byte.size())
        throw ErroreRuntime(0, QStringLiteral("Scrittura non riuscita: ") + m_file.fileName());
}

void FileSemplice::Chiudi()
{
    // QFile's own buffer is emptied first, because fsync covers only what the system already
    // holds.
    if (!m_file.flush() || ::fsync(m_file.handle()) != 0)
        throw ErroreRuntime(0, QStringLiteral("Scrittura non riuscita: ") + m_file.fileName());
    m_file.close();
}

}  // namespace EsportazioniSemplici
