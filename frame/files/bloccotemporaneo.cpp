/*
 * Spools bytes to a temporary file and replays them into the real output in pieces of at most 1
 * MiB. m_byte is both the count of bytes written and the limit of the copy, so it grows only after
 * a complete write.
 */
#include "frame/files/bloccotemporaneo.h"

#include "frame/files/fileuscita.h"
#include "platform/util/errore.h"

namespace {

constexpr long erroreBloccoFile = 75;
constexpr qint64 pezzo = 1 << 20;

}  // namespace

BloccoTemporaneo::BloccoTemporaneo()
{
    if (!m_file.open()) {
        throw ErroreRuntime(erroreBloccoFile,
                            QStringLiteral("Impossibile creare il file temporaneo: ") + m_file.errorString());
    }
}

void BloccoTemporaneo::Scrivi(const QByteArray& byte)
{
    if (m_file.write(byte) != byte.size()) {
        throw ErroreRuntime(erroreBloccoFile,
                            QStringLiteral("Scrittura del file temporaneo non riuscita: ") + m_file.errorString());
    }
    m_byte += byte.size();
}

void BloccoTemporaneo::CopiaIn(FileUscita& file)
{
    // Reading and writing share one file position, so the copy has to start by going back to 0.
    if (!m_file.flush() || !m_file.seek(0)) {
        throw ErroreRuntime(erroreBloccoFile,
                            QStringLiteral("Lettura del file temporaneo non riuscita: ") + m_file.errorString());
    }
    for (qint64 letti = 0; letti < m_byte;) {
        const QByteArray parte = m_file.read(std::min(pezzo, m_byte - letti));
        // An empty read before the count is reached would otherwise repeat this loop forever.
        if (parte.isEmpty()) {
            throw ErroreRuntime(erroreBloccoFile,
                                QStringLiteral("Lettura del file temporaneo non riuscita: ") + m_file.errorString());
        }
        file.Scrivi(parte);
        letti += parte.size();
    }
    // Back to the end, so that a later Scrivi() appends instead of overwriting.
    m_file.seek(m_byte);
}
