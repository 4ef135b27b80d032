#include "platform/data/osservatorepresenze.h"

#include "platform/util/errore.h"
#include "platform/util/improntafnv.h"
#include "platform/util/motivosistema.h"

#include <QFile>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Orologio = std::chrono::steady_clock;

// The longest an entry is read: a larger file is no entry of this program.
constexpr qsizetype kMassimoVoce = 1 << 20;
// The period taken for an entry that declares none (or an unlikely one):
// within these bounds, so that no entry stays undecided for long.
constexpr int kPeriodoMinimo = 20;
constexpr int kPeriodoMassimo = 5000;
constexpr int kPeriodoIgnoto = 1000;

ErroreRuntime ErroreCartella(const QString& cartella, int codice)
{
    return ErroreRuntime(3000, QStringLiteral("Impossibile leggere le presenze dei programmi nella cartella '%1': %2.")
                                   .arg(cartella, MotivoSistema(codice)));
}

// The listings kept while an ElencoPresenzeCongelato lives, by folder; none otherwise.
struct ElenchiCongelati {
    QMutex mutex;
    std::optional<QHash<QString, QStringList>> elenchi;
};

ElenchiCongelati& Congelati()
{
    static ElenchiCongelati congelati;
    return congelati;
}

std::atomic<int>& AttesaLettura()
{
    static std::atomic<int> attesa{0};
    return attesa;
}

// A slow share, for the tests (LetturaPresenzeRallentata).
void AttesaSimulata()
{
    if (const int attesa = AttesaLettura().load(); attesa > 0) QThread::msleep(static_cast<unsigned long>(attesa));
}

// The company file whose entries the folder `cartella` holds.
QString AziendaDellaCartella(const QString& cartella)
{
    return cartella.endsWith(kSuffissoPresenze) ? cartella.chopped(kSuffissoPresenze.size()) : cartella;
}

// The names of the entries in `cartella`; none when it does not exist (nor
// where a file stands in its place: no program keeps an entry there).
QStringList NomiLetti(const QString& cartella)
{
    AttesaSimulata();
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(cartella).constData()), ::closedir);
    if (!dir) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        throw ErroreCartella(cartella, errno);
    }
    QStringList nomi;
    errno = 0;
    while (const dirent* voce = ::readdir(dir.get())) {
        const QString nome = QFile::decodeName(voce->d_name);
        if (nome.endsWith(QLatin1String(".presenza"))) nomi.append(nome);
        errno = 0;
    }
    if (errno != 0) throw ErroreCartella(cartella, errno);
    return nomi;
}

QStringList Nomi(const QString& cartella)
{
    ElenchiCongelati& congelati = Congelati();
    const QMutexLocker blocco(&congelati.mutex);
    if (!congelati.elenchi) return NomiLetti(cartella);
    const auto trovato = congelati.elenchi->constFind(cartella);
    if (trovato != congelati.elenchi->constEnd()) return *trovato;
    const QStringList nomi = NomiLetti(cartella);
    congelati.elenchi->insert(cartella, nomi);
    return nomi;
}

// What one reading of an entry found.
struct LetturaPresenze {
    bool presente = false;
    bool regolare = true;
    quint64 valore = 0;  // the counter, or a digest of what shows whether something that is no entry changed
    ContenutoPresenza contenuto;
};

// How often an entry is read again while its share answers that its name is
// stale, or while it reads as a text of this program's entries that is not
// whole (its program was rewriting it in place as it was read).
constexpr int kRiletture = 8;

// Something named like an entry that is no entry this program can read (not
// a regular file, or not readable by this user): present, judged by what
// lstat tells of it as it moves, never opened.
LetturaPresenze NonLeggibile(const struct stat& info, bool regolare)
{
    LetturaPresenze lettura;
    lettura.presente = true;
    lettura.regolare = regolare;
    lettura.contenuto.leggibile = false;
    const qint64 segni[] = {static_cast<qint64>(info.st_mode), info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec,
                            static_cast<qint64>(info.st_ino)};
    lettura.valore = ImprontaFnv(QByteArrayView(reinterpret_cast<const char*>(segni), sizeof segni));
    return lettura;
}

// Whether `testo` begins as this program's entries do: one that is not whole
// was being rewritten as it was read, or is damaged.
bool TestoDiPresenza(const QByteArray& testo)
{
    return testo.startsWith(QByteArrayLiteral("cardello-presenza "));
}

// Reads the entry at `percorso` once: opened, read and closed, so that a
// network file system shows what its writer last closed. Anything but a
// regular file is never opened (a pipe would keep the reader waiting, a
// device may act on being opened). None when this is not the `ultima`
// reading and the share answered that the name is stale (ESTALE: an NFS
// client that looked the entry up before it changed), or the text is one of
// this program's entries that is not whole: it is read again.
std::optional<LetturaPresenze> LeggiUnaVolta(const QString& percorso, bool ultima)
{
    LetturaPresenze lettura;
    AttesaSimulata();
    const QByteArray nome = QFile::encodeName(percorso);
    struct stat info = {};
    if (::lstat(nome.constData(), &info) != 0) {
        if (errno == ESTALE && !ultima) return std::nullopt;
        return lettura;
    }
    if (!S_ISREG(info.st_mode)) return NonLeggibile(info, false);
    const int fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return lettura;
        if (errno == ESTALE && !ultima) return std::nullopt;
        // Replaced meanwhile by something that is no file, or not readable by this user.
        return NonLeggibile(info, errno != ELOOP);
    }
    struct stat aperto = {};
    if (::fstat(fd, &aperto) != 0 || !S_ISREG(aperto.st_mode)) {
        ::close(fd);
        return NonLeggibile(aperto, false);
    }
    QByteArray testo;
    char blocco[4096];
    int errore = 0;
    for (;;) {
        const ssize_t letti = ::read(fd, blocco, sizeof blocco);
        if (letti < 0 && errno == EINTR) continue;
        if (letti < 0) errore = errno;
        if (letti <= 0 || testo.size() > kMassimoVoce) break;
        testo.append(blocco, letti);
    }
    ::close(fd);
    if (errore == ESTALE && !ultima) return std::nullopt;
    lettura.presente = true;
    lettura.contenuto = ContenutoPresenza::DaTesto(testo);
    if (!lettura.contenuto.leggibile && TestoDiPresenza(testo) && !ultima) return std::nullopt;
    lettura.valore = lettura.contenuto.leggibile ? lettura.contenuto.contatore : ImprontaFnv(testo);
    return lettura;
}

// Reads the entry, again a moment later while its share answers that its
// name is stale or its text is one of this program's caught while being
// rewritten. An entry that is still not whole after that is damaged (or
// another version's): it counts as an entry that cannot be read.
LetturaPresenze LeggiVoce(const QString& percorso)
{
    for (int tentativo = 1;; ++tentativo) {
        if (std::optional<LetturaPresenze> lettura = LeggiUnaVolta(percorso, tentativo > kRiletture))
            return *std::move(lettura);
        QThread::msleep(2);
    }
}

int PeriodoDi(const ContenutoPresenza& contenuto)
{
    const int periodo = contenuto.leggibile && contenuto.periodo > 0 ? contenuto.periodo : kPeriodoIgnoto;
    return std::clamp(periodo, kPeriodoMinimo, kPeriodoMassimo);
}

std::chrono::milliseconds TempoDiVita(const ContenutoPresenza& contenuto)
{
    return std::chrono::milliseconds(kPeriodiPresenzaFerma * PeriodoDi(contenuto));
}

// Whether the process of the entry just read is known to have ended. An
// entry whose way carries the locks: its process found gone at this reading.
// One whose way lacks them is the only guard the other ways have: its process
// is also found gone at a reading a period of its own or more before
// (`finitaDa`), its counter unchanged since (`valoreFinita`; a program that
// rewrites it runs).
bool Finito(std::optional<Orologio::time_point>& finitaDa, quint64& valoreFinita, const LetturaPresenze& lettura,
            bool blocchiVoce, Orologio::time_point adesso)
{
    if (!ProcessoFinito(lettura.contenuto.processo)) {
        finitaDa.reset();
        return false;
    }
    if (blocchiVoce) return true;
    if (!finitaDa || valoreFinita != lettura.valore) {
        finitaDa = adesso;
        valoreFinita = lettura.valore;
        return false;
    }
    return adesso - *finitaDa >= std::chrono::milliseconds(PeriodoDi(lettura.contenuto));
}

}  // namespace

std::span<const RigaGiudizio> TabellaGiudizio()
{
    using E = EsitoPresenza;
    static constexpr std::optional<bool> Si = true;
    static constexpr std::optional<bool> No = false;
    static constexpr std::optional<bool> X = std::nullopt;
    // Only an ended process ends its entry, on any way: no reader removes an
    // entry for its staleness. An entry that cannot be read says no way: taken
    // for another way without the locks. Stale, an entry is taken for ended
    // (kept all the same) only by the programs that share its program's
    // SQLite lock: the same way, or two ways that both carry the locks; for
    // every other it stays present, never stale.
    static constexpr RigaGiudizio tabella[] = {
        // leggibile, stessaVia, blocchiVoce, blocchiPropri, ferma, processoFinito, cambiata
        {Si, X, X, X, X, Si, X, E::Rimossa},          // its process ended
        {No, X, X, X, X, X, X, E::MaiFerma},          // it cannot be read
        {Si, No, No, X, X, No, X, E::MaiFerma},       // another way without the locks
        {Si, No, Si, No, X, No, X, E::MaiFerma},      // another way, this one without the locks
        {Si, X, Si, Si, Si, No, X, E::FermaTenuta},   // both ways carry the locks: stale, kept
        {Si, X, Si, Si, No, No, Si, E::Viva},         // both ways carry the locks: alive
        {Si, X, Si, Si, No, No, No, E::Indecisa},     // both ways carry the locks: not yet decided
        {Si, Si, No, X, Si, No, X, E::FermaTenuta},   // this way, without the locks: stale, kept
        {Si, Si, Si, No, Si, No, X, E::FermaTenuta},  // this way, judged here without the locks: stale, kept
        {Si, Si, No, X, No, No, Si, E::Viva},         // this way, without the locks: alive
        {Si, Si, Si, No, No, No, Si, E::Viva},        // this way, judged here without the locks: alive
        {Si, Si, No, X, No, No, No, E::Indecisa},     // this way, without the locks: not yet decided
        {Si, Si, Si, No, No, No, No, E::Indecisa},    // this way, judged here without the locks: not yet decided
    };
    return tabella;
}

bool RigaVale(const RigaGiudizio& riga, const FattiPresenza& fatti)
{
    const auto vale = [](const std::optional<bool>& chiesto, bool fatto) { return !chiesto || *chiesto == fatto; };
    return vale(riga.leggibile, fatti.leggibile) && vale(riga.stessaVia, fatti.stessaVia)
           && vale(riga.blocchiVoce, fatti.blocchiVoce) && vale(riga.blocchiPropri, fatti.blocchiPropri)
           && vale(riga.ferma, fatti.ferma) && vale(riga.processoFinito, fatti.processoFinito)
           && vale(riga.cambiata, fatti.cambiata);
}

EsitoPresenza GiudicaPresenza(const FattiPresenza& fatti)
{
    for (const RigaGiudizio& riga : TabellaGiudizio())
        if (RigaVale(riga, fatti)) return riga.esito;
    // No row: counted as present until it changes (the table's test finds every set of facts a row).
    return EsitoPresenza::Indecisa;
}

OsservatorePresenze::OsservatorePresenze(const QString& cartella, const QString& propria)
    : m_cartella(cartella), m_propria(propria), m_via(ViaDelFile(AziendaDellaCartella(cartella)))
{
}

QList<AltraPresenza> OsservatorePresenze::Leggi()
{
    const QMutexLocker blocco(&m_mutex);
    const QStringList nomi = Nomi(m_cartella);
    QList<AltraPresenza> altre;
    QSet<QString> viste;
    for (const QString& nome : nomi) {
        if (nome == m_propria) continue;
        const QString percorso = m_cartella + u'/' + nome;
        const LetturaPresenze lettura = LeggiVoce(percorso);
        if (!lettura.presente) continue;
        const Orologio::time_point adesso = Orologio::now();
        auto osservata = m_osservate.find(nome);
        if (osservata == m_osservate.end())
            osservata = m_osservate.insert(nome, {.valore = lettura.valore,
                                                  .da = adesso,
                                                  .cambiata = false,
                                                  .finitaDa = std::nullopt,
                                                  .valoreFinita = 0});
        else if (osservata->valore != lettura.valore)
            *osservata = {
                .valore = lettura.valore, .da = adesso, .cambiata = true, .finitaDa = std::nullopt, .valoreFinita = 0};
        const ContenutoPresenza& contenuto = lettura.contenuto;
        const bool altraVia = !contenuto.leggibile || contenuto.via.isEmpty() || contenuto.via != m_via.identita;
        const bool blocchiVoce = contenuto.leggibile && contenuto.blocchi;
        const Orologio::time_point finoA = osservata->da + TempoDiVita(contenuto);
        const EsitoPresenza esito = GiudicaPresenza(
            {.leggibile = contenuto.leggibile,
             .stessaVia = !altraVia,
             .blocchiVoce = blocchiVoce,
             .blocchiPropri = m_via.blocchi,
             .ferma = adesso >= finoA,
             .processoFinito = contenuto.leggibile
                               && Finito(osservata->finitaDa, osservata->valoreFinita, lettura, blocchiVoce, adesso),
             .cambiata = osservata->cambiata});
        if (esito == EsitoPresenza::Rimossa) {
            // Its program ended: nobody else removes it, nor the text it
            // may have left half written beside it. Should the removal fail,
            // the next reading judges it again.
            RimuoviPresenza(m_cartella, nome);
            m_osservate.erase(osservata);
            continue;
        }
        viste.insert(nome);
        altre.append({.nome = nome,
                      .viva = esito == EsitoPresenza::Viva || (esito == EsitoPresenza::MaiFerma && osservata->cambiata),
                      .altraVia = altraVia,
                      .senzaBlocchiComuni = esito == EsitoPresenza::MaiFerma,
                      .fermaTenuta = esito == EsitoPresenza::FermaTenuta,
                      .finoA = finoA,
                      .regolare = lettura.regolare,
                      .finitaDaConfermare = osservata->finitaDa.has_value(),
                      .contenuto = contenuto});
    }
    for (auto it = m_osservate.begin(); it != m_osservate.end();)
        it = viste.contains(it.key()) ? std::next(it) : m_osservate.erase(it);
    m_ultime = altre;
    return altre;
}

QList<AltraPresenza> OsservatorePresenze::Ultime() const
{
    const QMutexLocker blocco(&m_mutex);
    return m_ultime;
}

bool OsservatorePresenze::AltriAlLavoro()
{
    const QList<AltraPresenza> altre = Leggi();
    return std::any_of(altre.begin(), altre.end(), [](const AltraPresenza& altra) { return !altra.fermaTenuta; });
}

QList<AltraPresenza> OsservatorePresenze::Decise(const std::function<bool(const AltraPresenza&)>& rilevante)
{
    return Attendi(rilevante, false);
}

QList<AltraPresenza> OsservatorePresenze::TutteDecise(const std::function<bool(const AltraPresenza&)>& rilevante)
{
    return Attendi(
        rilevante ? rilevante : [](const AltraPresenza&) { return true; }, true);
}

QList<AltraPresenza> OsservatorePresenze::Attendi(const std::function<bool(const AltraPresenza&)>& rilevante,
                                                  bool tutte)
{
    // One whose process was found gone is decided only a reading later,
    // unless it is seen rewritten meanwhile.
    const auto decisa = [](const AltraPresenza& a) {
        return a.viva || ((a.senzaBlocchiComuni || a.fermaTenuta) && !a.finitaDaConfermare);
    };
    for (;;) {
        QList<AltraPresenza> rilevanti;
        int attesa = kPeriodoMassimo;
        for (const AltraPresenza& altra : Leggi()) {
            if (!rilevante(altra)) continue;
            rilevanti.append(altra);
            attesa = std::min(attesa, altra.contenuto.leggibile ? altra.contenuto.periodo : kPeriodoIgnoto);
        }
        const bool basta = rilevanti.isEmpty()
                           || (tutte ? std::all_of(rilevanti.begin(), rilevanti.end(), decisa)
                                     : std::any_of(rilevanti.begin(), rilevanti.end(), decisa));
        if (basta) {
            std::stable_partition(rilevanti.begin(), rilevanti.end(), decisa);
            return rilevanti;
        }
        QThread::msleep(static_cast<unsigned long>(std::clamp(attesa / 4, 5, 100)));
    }
}

bool RimuoviPresenza(const QString& cartella, const QString& nome)
{
    // What its program was writing when it died goes first: left alone, it would keep the folder.
    if (::unlink(QFile::encodeName(cartella + u'/' + NomeInScrittura(nome)).constData()) != 0 && errno != ENOENT)
        return false;
    // A folder named like an entry goes only when empty: what it holds is no program's.
    const QByteArray voce = QFile::encodeName(cartella + u'/' + nome);
    if (::unlink(voce.constData()) != 0 && (errno != EISDIR || ::rmdir(voce.constData()) != 0)) return false;
    // Only when it is left empty: another program's entry keeps it.
    ::rmdir(QFile::encodeName(cartella).constData());
    return true;
}

LetturaPresenzeRallentata::LetturaPresenzeRallentata(int millisecondi) : m_attesa(AttesaLettura(), millisecondi) {}

ElencoPresenzeCongelato::ElencoPresenzeCongelato()
    : m_elenchi(Congelati().elenchi, QHash<QString, QStringList>(), &Congelati().mutex)
{
}
