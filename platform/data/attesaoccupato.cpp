#include "platform/data/attesaoccupato.h"

#include "platform/data/altriprogrammi.h"
#include "platform/data/erroridb.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzafile.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/sessioniaperte.h"
#include "platform/data/stessalibreriasqlite.h"

#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <exception>
#include <sqlite3.h>

namespace {

// The pauses between two tries, as SQLite's busy timeout makes them: short at
// first, so that a brief write costs little, then a tenth of a second.
constexpr std::array<qint64, 12> kPauseOccupato = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

qint64 PausaOccupato(int volte)
{
    return kPauseOccupato[std::min<size_t>(size_t(std::max(volte, 0)), kPauseOccupato.size() - 1)];
}

// The text of a wait given up: what was given up, who still writes the
// company, and when to repeat the operation (`ripetere` starts that advice).
QString TestoAttesaAnnullata(const QString& cosa, const QList<AltraPresenza>& chi, const QString& ripetere)
{
    QString chiScrive = QStringLiteral("un altro programma sta ancora scrivendo nell'azienda");
    if (chi.size() == 1)
        chiScrive += QStringLiteral(" (%1)").arg(NomiDeiProgrammi(chi));
    else if (chi.size() > 1)
        chiScrive += QStringLiteral(", aperta anche in altri programmi (%1)").arg(NomiDeiProgrammi(chi));
    return QStringLiteral(
               "%1: %2. %3 l'operazione quando quel programma avrà finito di scrivere (un lavoro lungo, "
               "come un'importazione o un'eliminazione, può durare alcuni minuti).")
        .arg(cosa, chiScrive, ripetere);
}

std::function<void(bool)>& AvvisoOccupato()
{
    static std::function<void(bool)> avviso;
    return avviso;
}

std::function<bool()>& RinunciaOccupato()
{
    static std::function<bool()> rinuncia;
    return rinuncia;
}

// How many write transactions each connection of this program has open, by company file.
QMutex& MutexScrittureProprie()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, int>& ScrittureProprie()
{
    static QHash<QString, int> scritture;
    return scritture;
}

}  // namespace

void ImpostaAvvisoAttesaScrittura(std::function<void(bool inAttesa)> avviso)
{
    AvvisoOccupato() = std::move(avviso);
}

void ImpostaRinunciaAttesaScrittura(std::function<bool()> rinuncia)
{
    RinunciaOccupato() = std::move(rinuncia);
}

void AvvisaAttesaAltroProgramma(bool inAttesa) noexcept
{
    if (!AvvisoOccupato()) return;
    try {
        AvvisoOccupato()(inAttesa);
    } catch (const std::exception& errore) {
        // A notice that cannot be shown must not turn a wait into a failure.
        qWarning("Avviso dell'attesa non mostrato: %s", errore.what());
    }
}

bool AttesaAltroProgrammaAbbandonata()
{
    return RinunciaOccupato() && RinunciaOccupato()();
}

ErroreRuntime ErroreLetturaAnnullata(const QList<AltraPresenza>& chi)
{
    return ErroreRuntime(ErroriDb::DatiBloccati,
                         TestoAttesaAnnullata(QStringLiteral("Lettura annullata"), chi, QStringLiteral("Ripetere")));
}

ErroreRuntime ErroreScritturaAnnullata(const QList<AltraPresenza>& chi)
{
    return ErroreRuntime(ErroriDb::DatiBloccati,
                         TestoAttesaAnnullata(QStringLiteral("Scrittura annullata"), chi,
                                              QStringLiteral("Non è stato scritto nulla: ripetere")));
}

AttesaOccupato::AttesaOccupato(const QSqlDatabase& db, const QString& file, const PresenzaFile& presenza)
    : m_file(PresenzaPropria::Percorso(file)), m_presenza(presenza)
{
    {
        QSqlQuery attesa(db);
        if (attesa.exec(QStringLiteral("PRAGMA busy_timeout")) && attesa.next())
            m_limite = attesa.value(0).toLongLong();
    }
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 && StessaLibreriaSqlite(db)) {
        m_db = *static_cast<sqlite3* const*>(handle.constData());
        sqlite3_busy_handler(m_db, &AttesaOccupato::Chiamata, this);
        return;
    }
    // Another library: only its busy timeout can make a read wait.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(kAttesaLettureSenzaGestoreMs));
}

AttesaOccupato::~AttesaOccupato()
{
    TransazionePropria(false);
    FineAvviso();
}

void AttesaOccupato::TransazionePropria(bool aperta)
{
    if (aperta == m_propria) return;
    m_propria = aperta;
    const QMutexLocker blocco(&MutexScrittureProprie());
    int& n = ScrittureProprie()[m_file];
    n += aperta ? 1 : -1;
    if (n <= 0) ScrittureProprie().remove(m_file);
}

std::optional<ErroreRuntime> AttesaOccupato::Sostituto(const ErroreRuntime& errore)
{
    std::optional<ErroreRuntime> sostituto;
    if (errore.numero() == ErroriDb::DatiBloccati) {
        if (m_rinunciata)
            sostituto = ErroreLetturaAnnullata();
        else if (m_errore)
            sostituto = m_errore;
    }
    m_rinunciata = false;
    m_errore.reset();
    return sostituto;
}

int AttesaOccupato::Chiamata(void* attesa, int volte)
{
    return static_cast<AttesaOccupato*>(attesa)->Attendi(volte) ? 1 : 0;
}

// A write, or a read while another connection of this program writes the
// file: the busy timeout alone.
bool AttesaOccupato::Limitata() const
{
    if (m_scrittura || !sqlite3_get_autocommit(m_db)) return true;
    const QMutexLocker blocco(&MutexScrittureProprie());
    return ScrittureProprie().value(m_file) > 0;
}

bool AttesaOccupato::ScritturaDelloStessoProgramma() const
{
    const QMutexLocker blocco(&MutexScrittureProprie());
    return ScrittureProprie().value(m_file) > (m_propria ? 1 : 0);
}

QList<AltraSessione> AttesaOccupato::SessioniSenzaAttesa()
{
    if (!m_db) return {};
    m_senzaAttesa = true;
    const auto fine = qScopeGuard([this] { m_senzaAttesa = false; });
    return SessioniAperte(m_db);
}

void AttesaOccupato::RicordaAltri()
{
    for (const AltraPresenza& altra : m_presenza.Altri()->Ultime()) m_altriDellAttesa.insert(altra.nome, altra);
}

// Nothing may leave this function but its answer: SQLite called it.
bool AttesaOccupato::Attendi(int volte)
{
    if (m_senzaAttesa) return false;
    if (volte == 0) {
        m_tempo.start();
        m_ultimoAvviso.invalidate();
        m_ultimoControllo.invalidate();
        m_rinunciata = false;
        m_errore.reset();
    }
    const qint64 trascorso = m_tempo.elapsed();
    if (Limitata()) {
        try {
            RicordaAltri();
        } catch (const std::exception&) {
            // Out of memory: the statement fails with the busy error, as at the end of the wait.
            return false;
        }
        if (trascorso >= m_limite) return false;
        sqlite3_sleep(int(std::min(PausaOccupato(volte), m_limite - trascorso)));
        return true;
    }
    try {
        // Watched from the wait's start: a writer that stopped is stale five of
        // its periods later. The program's entry, where it keeps one, reads the
        // others every period already: no reading of the share here then.
        if (volte == 0 && !m_presenza.VocePropria()) AltriAlLavoro();
        RicordaAltri();
        if (trascorso >= kAvvisoOccupatoMs
            && (!m_ultimoAvviso.isValid() || m_ultimoAvviso.hasExpired(kFettaOccupatoMs))) {
            m_ultimoAvviso.start();
            m_avvisata = true;
            AvvisaAttesaAltroProgramma(true);
            if (AttesaAltroProgrammaAbbandonata()) {
                m_rinunciata = true;
                FineAvviso();
                return false;
            }
        }
        if (trascorso >= m_limite && (!m_ultimoControllo.isValid() || m_ultimoControllo.hasExpired(kFettaOccupatoMs))) {
            m_ultimoControllo.start();
            if (!AltriAlLavoro()) {
                FineAvviso();
                return false;
            }
        }
    } catch (const ErroreRuntime& errore) {
        m_errore = errore;
        FineAvviso();
        return false;
    } catch (const std::exception& errore) {
        m_errore = ErroreRuntime(ErroriDb::Generico, QString::fromLocal8Bit(errore.what()));
        FineAvviso();
        return false;
    }
    sqlite3_sleep(int(PausaOccupato(volte)));
    return true;
}

// Whether another program's entry is there and not found stale (one kept
// although stale, of a way without the locks, is of a program no longer at work).
bool AttesaOccupato::AltriAlLavoro()
{
    const QList<AltraPresenza> altre = m_presenza.Altri()->Leggi();
    return std::any_of(altre.begin(), altre.end(), [](const AltraPresenza& altra) { return !altra.fermaTenuta; });
}

void AttesaOccupato::FineAvviso()
{
    if (!m_avvisata) return;
    m_avvisata = false;
    AvvisaAttesaAltroProgramma(false);
}

AttesaOccupato::Ambito::Ambito(AttesaOccupato* attesa) : m_attesa(attesa)
{
    if (!m_attesa || m_attesa->m_ambiti++ > 0) return;
    // What a wait outside any call (a catalogue read) left ends here.
    m_attesa->FineAvviso();
    m_attesa->m_altriDellAttesa.clear();
}

AttesaOccupato::Ambito::~Ambito()
{
    if (!m_attesa || --m_attesa->m_ambiti > 0) return;
    m_attesa->FineAvviso();
    m_attesa->m_altriDellAttesa.clear();
}
