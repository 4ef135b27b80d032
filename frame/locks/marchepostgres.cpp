#include "frame/locks/marchepostgres.h"

#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"

#include <QSet>
#include <utility>

namespace {

// pg_locks shows the two keys as oids: the bits of each int4, unsigned.
qlonglong ComeOid(qint32 valore)
{
    return static_cast<qlonglong>(static_cast<quint32>(valore));
}

// The advisory locks of the other sessions on this database, in the two-key form.
const QString kAltrui = QStringLiteral(
    "SELECT classid::bigint, objid::bigint FROM pg_locks WHERE locktype = 'advisory'"
    " AND objsubid = 2 AND granted AND pid <> pg_backend_pid()"
    " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");

}  // namespace

MarchePostgres::MarchePostgres(DbAzienda& db, const QString& connessione) : m_db(db), m_connessione(connessione) {}

bool MarchePostgres::Funzione(const char* funzione, const ChiaveLavoro& chiave)
{
    const QList<QVariant> riga = m_db.LeggiRigaConValori(
        m_connessione,
        QStringLiteral("SELECT CASE WHEN %1(CAST(? AS INTEGER), CAST(? AS INTEGER)) THEN 1 ELSE 0 END")
            .arg(QLatin1String(funzione)),
        {chiave.ImprontaTipoAnno(), static_cast<qint32>(chiave.numReg)});
    return !riga.isEmpty() && riga[0].toInt() == 1;
}

bool MarchePostgres::Cambia(const ChiaveLavoro& chiave, TenuteMarca prima, TenuteMarca dopo)
{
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
