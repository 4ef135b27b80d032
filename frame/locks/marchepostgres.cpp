/*
 * Keeps a company's marks as advisory locks of the PostgreSQL session: a job holds the shared lock
 * of its key and a claim the exclusive one, so a claim is refused while another session holds
 * either. Cambia takes and releases them, naming the session first so that Titolare, run
 * elsewhere, can read the holder from application_name. The lock's two numbers are
 * ImprontaTipoAnno and the low 32 bits of numReg; Ora is not passed.
 */
#include "frame/locks/marchepostgres.h"

#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/data/processopresente.h"
#include "platform/util/errore.h"

#include <QSet>
#include <QStringList>
#include <QUrl>
#include <utility>

namespace {

// pg_locks shows the two keys as oids: the bits of each int4, unsigned.
qlonglong ComeOid(qint32 valore)
{
    // Passing through quint32 keeps the bits: -1 becomes 4294967295, as pg_locks shows it, where a
    // direct widening would stay -1 and match nothing.
    return static_cast<qlonglong>(static_cast<quint32>(valore));
}

// The advisory locks of the other sessions on this database, in the two-key form.
const QString kAltrui = QStringLiteral(
    "SELECT classid::bigint, objid::bigint FROM pg_locks WHERE locktype = 'advisory'"
    " AND objsubid = 2 AND granted AND pid <> pg_backend_pid()"
    " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");

// Titolare's LIKE pattern repeats this text, so the two must change together.
const QString kPrefisso = QStringLiteral("cardello|");

// The longest application_name the server keeps (NAMEDATALEN - 1).
constexpr qsizetype kLunghezzaNome = 63;

QString NomeSessione(const ProcessoPresente& processo)
{
    QString nome = kPrefisso;
    // Percent encoding turns a '|' inside a part into %7C and leaves plain ASCII, so the
    // separators stay unambiguous and size() counts bytes.
    for (const QString& parte : {processo.utente, processo.PostazioneDaMostrare(), processo.host})
        nome += QString::fromLatin1(QUrl::toPercentEncoding(parte)) + u'|';
    // The bare prefix, which DaNomeSessione reads as no holder, replaces a name the server would
    // cut.
    return nome.size() <= kLunghezzaNome ? nome : kPrefisso;
}

// The holder a session's application_name names: nothing for a name that is
// not one of this program's, or that was cut short.
std::optional<TitolareLavoro> DaNomeSessione(const QString& nome)
{
    if (!nome.startsWith(kPrefisso)) return std::nullopt;
    const QStringList parti = nome.mid(kPrefisso.size()).split(u'|');
    // "anna|PC1|srv|" splits into four parts, the last one empty; a cut name lacks that closing
    // separator.
    if (parti.size() != 4 || !parti.at(3).isEmpty()) return std::nullopt;
    const auto testo = [&parti](int i) { return QUrl::fromPercentEncoding(parti.at(i).toLatin1()); };
    return TitolareLavoro{
        .utente = testo(0), .postazione = testo(1), .stessaMacchina = testo(2) == QuestoProcesso().host};
}

}  // namespace

MarchePostgres::MarchePostgres(DbAzienda& db, const QString& connessione) : m_db(db), m_connessione(connessione) {}

// The function name goes into the SQL as text, so it must be a literal of this file; the key
// travels as bound values.
bool MarchePostgres::Funzione(const char* funzione, const ChiaveLavoro& chiave)
{
    const QList<QVariant> riga = m_db.LeggiRigaConValori(
        m_connessione,
        QStringLiteral("SELECT CASE WHEN %1(CAST(? AS INTEGER), CAST(? AS INTEGER)) THEN 1 ELSE 0 END")
            .arg(QLatin1String(funzione)),
        {chiave.ImprontaTipoAnno(), static_cast<qint32>(chiave.numReg)});
    return !riga.isEmpty() && riga[0].toInt() == 1;
}

void MarchePostgres::Nomina()
{
    m_db.LeggiRigaConValori(m_connessione, QStringLiteral("SELECT set_config('application_name', ?, false)"),
                            {NomeSessione(QuestoProcesso())});
    // Set after the statement, so that a failure which raises leaves the naming to the next
    // Cambia.
    m_nominata = true;
}

// Takes before it releases: when a claim gives way to a job, the shared lock is held before the
// exclusive one goes, and no other claim slips in between. On false the session holds what `prima`
// says, hence the unlock of an exclusive lock taken in this same call.
bool MarchePostgres::Cambia(const ChiaveLavoro& chiave, TenuteMarca prima, TenuteMarca dopo)
{
    if (!m_nominata && !dopo.Nessuna()) Nomina();
    if (dopo.presa && !prima.presa && !Funzione("pg_try_advisory_lock", chiave)) return false;
    if (dopo.lavoro && !prima.lavoro && !Funzione("pg_try_advisory_lock_shared", chiave)) {
        if (dopo.presa && !prima.presa) Funzione("pg_advisory_unlock", chiave);
        return false;
    }
    if (prima.presa && !dopo.presa) Funzione("pg_advisory_unlock", chiave);
    if (prima.lavoro && !dopo.lavoro) Funzione("pg_advisory_unlock_shared", chiave);
    return true;
}

std::function<bool(const ChiaveLavoro&)> MarchePostgres::LettoreAltrui()
{
    QSet<std::pair<qlonglong, qlonglong>> altrui;
    Cursore cursore(m_db, m_connessione, kAltrui);
    while (cursore.Avanza()) altrui.insert({cursore.Valore(0).toLongLong(), cursore.Valore(1).toLongLong()});
    // The reader owns a copy of the set and asks the server nothing more: locks taken or dropped
    // later do not show in it.
    return [altrui](const ChiaveLavoro& chiave) {
        return altrui.contains({ComeOid(chiave.ImprontaTipoAnno()), ComeOid(static_cast<qint32>(chiave.numReg))});
    };
}

bool MarchePostgres::Altrui(const ChiaveLavoro& chiave)
{
    static const QString sql =
        kAltrui + QStringLiteral(" AND classid::bigint = CAST(? AS BIGINT) AND objid::bigint = CAST(? AS BIGINT)");
    return !m_db.LeggiRigaConValori(m_connessione, sql,
                                    {ComeOid(chiave.ImprontaTipoAnno()), ComeOid(static_cast<qint32>(chiave.numReg))})
                .isEmpty();
}

// The mode is sorted as text, where "ExclusiveLock" comes before "ShareLock".
std::optional<TitolareLavoro> MarchePostgres::Titolare(const ChiaveLavoro& chiave)
{
    // A claim's holder (ExclusiveLock) before a job's (ShareLock).
    static const QString sql = QStringLiteral(
        "SELECT a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid"
        " WHERE l.locktype = 'advisory' AND l.objsubid = 2 AND l.granted AND l.pid <> pg_backend_pid()"
        " AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())"
        " AND l.classid::bigint = CAST(? AS BIGINT) AND l.objid::bigint = CAST(? AS BIGINT)"
        " AND a.application_name LIKE 'cardello|%' ORDER BY l.mode LIMIT 1");
    try {
        const QList<QVariant> riga = m_db.LeggiRigaConValori(
            m_connessione, sql, {ComeOid(chiave.ImprontaTipoAnno()), ComeOid(static_cast<qint32>(chiave.numReg))});
        if (!riga.isEmpty()) return DaNomeSessione(riga.at(0).toString());
    } catch (const ErroreRuntime&) {
        // Who holds it cannot be told now (a statement refused inside a failed
        // transaction): the refusal says so instead of naming anyone.
    }
    return std::nullopt;
}
