/*
 * Keeps a section's bytes in a temporary file until its header is written, then copies them back
 * in order.
 */
#include "bench/exports/sezionesemplice.h"

#include "bench/exports/filesemplice.h"
#include "platform/util/errore.h"

namespace EsportazioniSemplici {

SezioneSemplice::SezioneSemplice()
{
    if (!m_file.open()) throw ErroreRuntime(0, QStringLiteral("File temporaneo non aperto"));
}

void SezioneSemplice::Scrivi(const QByteArray& byte)
{
    if (m_file.write(byte) != byte.size()) throw ErroreRuntime(0, QStringLiteral("Scrittura non riuscita"));
}

void SezioneSemplice::CopiaIn(FileSemplice& file)
{
    // What is still buffered must reach the file before it is read from the start.
    if (!m_file.flush() || !m_file.seek(0)) throw ErroreRuntime(0, QStringLiteral("File temporaneo non riletto"));
    QByteArray blocco(1 << 16, Qt::Uninitialized);
    qint64 letti = 0;
    // The bytes are wrapped, not copied: the next read overwrites them, so Scrivi must be done
    // with them on return.
    while ((letti = m_file.read(blocco.data(), blocco.size())) > 0)
        file.Scrivi(QByteArray::fromRawData(blocco.constData(), letti));
    if (letti < 0) throw ErroreRuntime(0, QStringLiteral("File temporaneo non riletto"));
}

}  // namespace EsportazioniSemplici
