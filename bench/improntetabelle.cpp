/*
 * Checks that successive copies of a company database hold the same content, and offers test hooks
 * that alter one on purpose. The first copy given to ConfrontoCopie becomes the reference and
 * later ones are compared with it; errors are reported and remembered as a difference. The hooks
 * change or delete a row when the test fault is enabled, so that a run can show the comparison
 * notices.
 */
#include "bench/improntetabelle.h"

#include "bench/argomentibench.h"
#include "bench/copiariferimento.h"
#include "bench/misurabench.h"
#include "platform/data/dbazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"

#include <cstdio>

ConfrontoCopie::ConfrontoCopie(QString riferimento) : m_nome(std::move(riferimento)) {}

ConfrontoCopie::~ConfrontoCopie() = default;

const ImpronteTabelle& ConfrontoCopie::Riferimento() const
{
    // Lets the method return a reference even before the first copy is read, or after that reading
    // failed.
    static const ImpronteTabelle nessuna;
    return m_riferimento ? m_riferimento->Tabelle() : nessuna;
}

void ConfrontoCopie::Confronta(const QString& cosa, DbAzienda& db, const QString& conn)
{
    if (!m_letto) {
        // Set before the attempt, so a failed reading is not retried and a later copy never takes
        // the place of the reference.
        m_letto = true;
        try {
            m_riferimento = CopiaRiferimento::Leggi(db, conn);
        } catch (const ErroreRuntime& e) {
            DifettoBench(QStringLiteral("%1: riferimento (%2) non letto: %3").arg(cosa, m_nome, e.descrizione()));
            m_uguali = false;
        }
        return;
    }
    // The fault of a reference not read was said once, with it.
    if (!m_riferimento) return;
    try {
        // The comparison stands left of && so that it runs, and reports, even after an earlier
        // copy differed; once false, m_uguali stays false.
        m_uguali = m_riferimento->Confronta(cosa, m_nome, db, conn) && m_uguali;
    } catch (const ErroreRuntime& e) {
        DifettoBench(QStringLiteral("%1: contenuto non confrontato con il riferimento (%2): %3")
                         .arg(cosa, m_nome, e.descrizione()));
        m_uguali = false;
    }
}

namespace {

// The condition that picks the row of a test hook: the first row by primary
// key of those `dove` selects, its key's values in `valori`; `dove` itself
// in a table without a key.
QString RigaDiProva(DbAzienda& db, const QString& conn, const QString& tabella, const QString& dove,
                    QList<QVariant>& valori)
{
    const Dialetto d = db.DialettoConn(conn);
    QStringList chiave;
    for (const CampoTabella& c : db.Campi(conn, tabella))
        if (c.chiave) chiave.append(SqlDialetto::NomeSql(d, c.nome));
    // valori stays empty here, and the statement then touches every row `dove` selects.
    if (chiave.isEmpty()) return dove;
    // `dove` goes in as SQL text and no values are passed, so it must not contain placeholders.
    // Ordering by the key makes the choice repeatable.
    valori =
        db.LeggiRigaConValori(conn,
                              SqlDialetto::Limita(d,
                                                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1")
                                                      .arg(chiave.join(u','), SqlDialetto::NomeSql(d, tabella), dove),
                                                  1),
                              {});
    // A condition that is never true, with no values to bind, makes the caller's statement touch
    // no rows.
    if (valori.isEmpty()) return QStringLiteral("1 = 0");
    // For key columns A and B this gives "A = ? AND B = ?", in the order in which the SELECT
    // returned the values.
    return chiave.join(QStringLiteral(" = ? AND ")) + QStringLiteral(" = ?");
}

void DettoGuasto(const QString& cosa, long righe, const QString& dove)
{
    std::printf("Guasto di prova: %s in %ld righe (%s)\n", qPrintable(cosa), righe, qPrintable(dove));
    // Pushes the line out at once, even when the output is redirected and buffered.
    std::fflush(stdout);
}

}  // namespace

// Adds 1 to the column, so 59.97 becomes 60.97, while a NULL stays NULL. `colonna` is inserted as
// written, unlike the table name, which goes through NomeSql.
void GuastaImportoDiProva(DbAzienda& db, const QString& conn, const QString& tabella, const QString& colonna,
                          const QString& dove)
{
    if (!GuastoDiProvaBench()) return;
    QList<QVariant> valori;
    const QString condizione = RigaDiProva(db, conn, tabella, dove, valori);
    const long righe =
        db.EseguiConValori(conn,
                           QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3")
                               .arg(SqlDialetto::NomeSql(db.DialettoConn(conn), tabella), colonna, condizione),
                           valori);
    DettoGuasto(QStringLiteral("%1.%2 aumentato di 1").arg(tabella, colonna), righe, dove);
}

void EliminaRigaDiProva(DbAzienda& db, const QString& conn, const QString& tabella, const QString& dove)
{
    if (!GuastoDiProvaBench()) return;
    QList<QVariant> valori;
    // The key is looked up before the delete, with the same choice of row as GuastaImportoDiProva
    // for the same table and `dove`.
    const QString condizione = RigaDiProva(db, conn, tabella, dove, valori);
    const long righe = db.EseguiConValori(
        conn,
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(SqlDialetto::NomeSql(db.DialettoConn(conn), tabella), condizione),
        valori);
    DettoGuasto(QStringLiteral("%1, riga eliminata").arg(tabella), righe, dove);
}
