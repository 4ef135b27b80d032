/*
 * Chooses the kind of reference that suits the connection's database and checks later copies
 * against it. The comparison first settles which tables both sides have, matching names in lower
 * case, and passes only those to Diverse, which each derived class carries out in its own way. A
 * difference is reported and turns the result false but does not end the comparison, so one call
 * reports missing, extra and differing tables together.
 */
#include "bench/copiariferimento.h"

#include "bench/copiapostgres.h"
#include "bench/copiasqlite.h"
#include "bench/letturatabella.h"
#include "bench/misurabench.h"
#include "platform/data/dbazienda.h"
#include "platform/data/sqldialetto.h"

#include <QMap>

std::unique_ptr<CopiaRiferimento> CopiaRiferimento::Leggi(DbAzienda& db, const QString& conn)
{
    // Confronta lists a later copy's tables with this same function, so both lists follow one
    // rule.
    const QStringList tabelle = TabelleDaConfrontare(db, conn);
    if (db.DialettoConn(conn) == Dialetto::Postgres) return std::make_unique<CopiaPostgres>(db, conn, tabelle);
    return std::make_unique<CopiaSqlite>(db, conn, tabelle);
}

bool CopiaRiferimento::Confronta(const QString& cosa, const QString& nomeRiferimento, DbAzienda& db,
                                 const QString& conn)
{
    QMap<QString, const ImpronteTabelle::Tabella*> attese;
    for (const ImpronteTabelle::Tabella& t : m_tabelle.Tabelle()) attese.insert(t.nome.toLower(), &t);
    bool uguali = true;
    QStringList comuni;
    for (const QString& tabella : TabelleDaConfrontare(db, conn)) {
        if (attese.contains(tabella.toLower())) {
            comuni.append(tabella);
            continue;
        }
        uguali = false;
        DifettoBench(QStringLiteral("%1: tabella %2 assente nel riferimento (%3)").arg(cosa, tabella, nomeRiferimento));
    }
    // What is left after this are the reference's tables that the copy lacks; the map gives them
    // in name order.
    for (const QString& tabella : comuni) attese.remove(tabella.toLower());
    for (const ImpronteTabelle::Tabella* r : std::as_const(attese)) {
        uguali = false;
        DifettoBench(
            QStringLiteral("%1: manca la tabella %2 del riferimento (%3)").arg(cosa, r->nome, nomeRiferimento));
    }
    QMap<QString, qint64> righeRiferimento;
    // Keyed in lower case because d.tabella carries the copy's spelling, which may differ in case
    // from the reference's.
    for (const ImpronteTabelle::Tabella& t : m_tabelle.Tabelle()) righeRiferimento.insert(t.nome.toLower(), t.righe);
    for (const Diversa& d : Diverse(db, conn, comuni)) {
        uguali = false;
        DifettoBench(QStringLiteral("%1: tabella %2 diversa dal riferimento (%3): %4 righe contro %5, %6")
                         .arg(cosa, d.tabella, nomeRiferimento)
                         .arg(d.righe)
                         .arg(righeRiferimento.value(d.tabella.toLower()))
                         .arg(d.primaRiga));
    }
    return uguali;
}

// Counts with a query on the table, its name written for the connection's dialect. CopiaSqlite
// uses it for the reference's counts and for a differing table's, so both numbers in a message are
// obtained alike.
qint64 ContaRighe(DbAzienda& db, const QString& conn, const QString& tabella)
{
    return db
        .LeggiRigaConValori(
            conn, QStringLiteral("SELECT COUNT(*) FROM %1").arg(SqlDialetto::NomeSql(db.DialettoConn(conn), tabella)),
            {})
        .value(0)
        .toLongLong();
}
