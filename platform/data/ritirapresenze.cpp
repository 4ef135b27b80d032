#include "platform/data/ritirapresenze.h"

#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzafile.h"
#include "platform/data/presenzapropria.h"
#include "platform/util/errore.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

// -1: no failure simulated.
std::atomic<int>& GuastoSvuotamento()
{
    static std::atomic<int> attesa{-1};
    return attesa;
}

// A descriptor to flush, and whether it is then pointed at /dev/null.
struct DescrittoreDaRitirare {
    int fd = -1;
    bool rilascia = true;
    bool accanto = false;  // on a journal or a write-ahead log: flushed before the company file
};

// The descriptors of this process open on the files of `presenze` or on their
// journals and write-ahead logs, the journals first; none when they cannot be listed.
std::optional<QList<DescrittoreDaRitirare>> DescrittoriDaRitirare(const QList<PresenzaSulFile>& presenze)
{
    QSet<QByteArray> aziende;
    QSet<QByteArray> accanto;
    QSet<int> tenuti;
    for (const PresenzaSulFile& presenza : presenze) {
        const QByteArray file = QFile::encodeName(presenza.file);
        aziende.insert(file);
        accanto.insert(file + "-journal");
        accanto.insert(file + "-wal");
        if (presenza.descrittore >= 0) tenuti.insert(presenza.descrittore);
    }
    QList<DescrittoreDaRitirare> descrittori;
    DIR* cartella = ::opendir("/proc/self/fd");
    if (!cartella) return std::nullopt;
    const int proprio = ::dirfd(cartella);
    while (const dirent* voce = ::readdir(cartella)) {
        bool numero = false;
        const int fd = QByteArray(voce->d_name).toInt(&numero);
        if (!numero || fd == proprio) continue;
        char destinazione[4096];
        const ssize_t lunghezza = ::readlinkat(proprio, voce->d_name, destinazione, sizeof destinazione);
        if (lunghezza <= 0 || lunghezza == ssize_t(sizeof destinazione)) continue;
        const QByteArray percorso(destinazione, lunghezza);
        const bool suAccanto = accanto.contains(percorso);
        if (suAccanto || aziende.contains(percorso)) descrittori.append({fd, !tenuti.contains(fd), suAccanto});
    }
    ::closedir(cartella);
    std::stable_partition(descrittori.begin(), descrittori.end(),
                          [](const DescrittoreDaRitirare& d) { return d.accanto; });
    return descrittori;
}

bool Sincronizza(int fd)
{
    if (const int attesa = GuastoSvuotamento().load(); attesa >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(attesa));
        errno = EIO;
        return false;
    }
    int esito = 0;
    do {
        esito = ::fsync(fd);
    } while (esito != 0 && errno == EINTR);
    return esito == 0;
}

// Syncs every descriptor, closes a duplicate of each (the close runs the file
// system's flush and reports its error), then points the ones to release at
// /dev/null; true when every step succeeded. A failed step does not stop the
// others: what can be released still is.
bool SvuotaERilascia(const std::optional<QList<DescrittoreDaRitirare>>& trovati)
{
    if (!trovati) return false;
    const QList<DescrittoreDaRitirare>& descrittori = *trovati;
    bool riuscito = true;
    for (const DescrittoreDaRitirare& d : descrittori)
        if (!Sincronizza(d.fd)) riuscito = false;
    for (const DescrittoreDaRitirare& d : descrittori) {
        const int copia = ::dup(d.fd);
        if (copia < 0 || ::close(copia) != 0) riuscito = false;
    }
    const int nulla = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nulla < 0) return false;
    for (const DescrittoreDaRitirare& d : descrittori)
        if (d.rilascia && ::dup2(nulla, d.fd) < 0) riuscito = false;
    ::close(nulla);
    return riuscito;
}

// How often the entry may be found written again before its removal gives up.
constexpr int kTentativiRitiro = 5;

// What the thread of RitiraPresenze shares with the program, which may stop
// waiting for it.
struct StatoRitiro {
    std::mutex mutex;
    std::condition_variable fine;
    bool finito = false;
    // The program no longer waits, and has said which entries stay: the thread removes none from then on.
    bool abbandonato = false;
    QString inRimozione;  // the file whose entry the thread is removing this moment
    QStringList tolte;    // the files whose entry is gone for good
    QStringList rimaste;
};

// Removes this program's entry `nome` from `cartella` (of the company file
// `file`), unless the program stopped waiting: then it removes nothing, and
// fails with ECANCELED.
bool Rimuovi(StatoRitiro& stato, const QString& file, const QString& cartella, const QString& nome)
{
    {
        const std::lock_guard blocco(stato.mutex);
        if (stato.abbandonato) {
            errno = ECANCELED;
            return false;
        }
        stato.inRimozione = file;
    }
    const bool rimossa = RimuoviPresenza(cartella, nome);
    const int codice = errno;
    {
        const std::lock_guard blocco(stato.mutex);
        stato.inRimozione.clear();
    }
    errno = codice;
    return rimossa;
}

// Removes this program's entry on `presenza.file` for good: true once it is
// gone and no write of it is under way or can come. The entry is published
// first: its write waits for a rewrite under way, and it raises, writing
// nothing, once the program is taken for ended, after which the entry's
// threads write it no more either: then the entry is removed. A program not
// yet taken for ended by its entry (its session was ended in the company)
// writes it once more, removes it, and publishes it again, which finds it
// gone and takes the program for ended; a rewrite that began before the
// removal may have put it back meanwhile, and the round starts again. An
// entry already gone was removed by another program as stale. Once the
// program stopped waiting nothing is removed any more (Rimuovi).
bool TogliVoce(StatoRitiro& stato, const PresenzaSulFile& presenza)
{
    const QString cartella = PresenzaPropria::Cartella(presenza.file);
    const QString& nome = presenza.voce->Nome();
    for (int tentativo = 0; tentativo < kTentativiRitiro; ++tentativo) {
        try {
            presenza.voce->Pubblica();
        } catch (const ErroreRuntime&) {
            // Another failure (the share refused the write) leaves the rewrites going on.
            if (!presenza.voce->Terminata()) return false;
            return Rimuovi(stato, presenza.file, cartella, nome) || errno == ENOENT;
        }
        if (!Rimuovi(stato, presenza.file, cartella, nome) && errno != ENOENT) return false;
    }
    return false;
}

}  // namespace

PresenzeRimaste RitiraPresenze(std::chrono::milliseconds attesa)
{
    const QList<PresenzaSulFile> presenze = PresenzaFile::DelProgramma();
    auto stato = std::make_shared<StatoRitiro>();
    std::thread([stato, presenze] {
        const bool svuotato = SvuotaERilascia(DescrittoriDaRitirare(presenze));
        QStringList rimaste;
        for (const PresenzaSulFile& presenza : presenze) {
            if (!presenza.voce) continue;
            if (!svuotato || !TogliVoce(*stato, presenza)) {
                rimaste << presenza.file;
                continue;
            }
            const std::lock_guard blocco(stato->mutex);
            stato->tolte << presenza.file;
        }
        const std::lock_guard blocco(stato->mutex);
        stato->rimaste = rimaste;
        stato->finito = true;
        stato->fine.notify_all();
    }).detach();
    std::unique_lock blocco(stato->mutex);
    if (stato->fine.wait_for(blocco, attesa, [&stato] { return stato->finito; })) return {.rimaste = stato->rimaste};
    // From now on the thread removes nothing: each entry not yet gone stays,
    // but the one whose removal is under way, which may still go.
    stato->abbandonato = true;
    PresenzeRimaste esito;
    for (const PresenzaSulFile& presenza : presenze) {
        if (!presenza.voce || stato->tolte.contains(presenza.file)) continue;
        (presenza.file == stato->inRimozione ? esito.forse : esito.rimaste) << presenza.file;
    }
    return esito;
}

SvuotamentoGuasto::SvuotamentoGuasto(int millisecondi) : m_attesa(GuastoSvuotamento(), millisecondi) {}
