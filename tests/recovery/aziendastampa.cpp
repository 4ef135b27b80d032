/*
 * Builds the company in layers: the demo generator makes the summary invoice with its DDTs, plain
 * updates renumber that invoice, and one transaction adds the masters, the ordinary invoices and
 * the unprinted DDTs. A last update gives all the invoices the same agent and date. The order is
 * binding, because each step relies on the numbers left free or the rows written by the one
 * before. Quantities and prices are computed from the row number alone, so nothing varies between
 * runs.
 */
#include "tests/recovery/aziendastampa.h"

#include "tools/demogen/aggiornamentodemo.h"
#include "tools/demogen/intransazione.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// A failed statement ends the process with the SQL and the driver's error, so no test goes on with
// a company built in part.
void Esegui(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

}  // namespace

void GeneraAziendaStampa(QSqlDatabase& db, Dialetto dialetto, const OpzioniStampa& o)
{
    // The summary invoice and its DDTs first, so that the DDTs take the numbers from 1.
    GeneraMovimentiAggiornamento(
        db, dialetto,
        {.tipo = OpzioniMovimenti::Riepilogativa, .documenti = o.ddt, .righe = o.righe, .anno = o.anno, .fatture = 1});
    // Moves the summary invoice from number 1 to just after the ordinary ones, freeing 1 to
    // o.fatture for the loop below. With one ordinary invoice it becomes number 2. It must run
    // before that loop, when number 1 still means the summary invoice alone.
    Esegui(db, QStringLiteral("UPDATE FatTest SET NumRif = %1, NumDoc = %1 WHERE NumRif = 1").arg(o.fatture + 1));
    // The detail rows carry the invoice number too and must follow their header, or they would end
    // up under the ordinary invoice 1.
    Esegui(db, QStringLiteral("UPDATE FatDett SET NumRif = %1 WHERE NumRif = 1").arg(o.fatture + 1));
    Esegui(db, QStringLiteral("DELETE FROM LockGest"));
    const int anno = o.anno;
    InTransazione(db, dialetto, QStringLiteral("GeneraAziendaStampa"), [&](Scrittura& s) {
        s.Inserisci("Agenti",
                    {{"Agente", "T1"}, {"TipoCalcolo", "T"}, {"TipoLiquid", "F"}, {"Valuta", "N"}, {"Provv", 0.0}});
        // The customer account that the invoices and DDTs below name through the same group, "06",
        // "01" and "000001".
        s.Inserisci(
            "PianoConti",
            {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000001"}, {"Tipo", "C"}, {"CodTrascodifica", "C0001"}});
        s.Inserisci("Vettori", {{"Vettore", "V1"},
                                {"Descrizione", "Trasporti D'Angelo"},
                                {"CodTrascodifica", "TR01"},
                                {"Targa", "AB123CD"}});
        for (int f = 1; f <= o.fatture; ++f) {
            s.Inserisci("FatTest", {{"Anno", anno},
                                    {"NumRif", f},
                                    {"FattDocumento", "FT"},
                                    {"NumDoc", f},
                                    {"DataDoc", QDate(anno, 3, 15)},
                                    {"GruppoCli", "06"},
                                    {"MastroCli", "01"},
                                    {"ContoCli", "000001"},
                                    {"Moneta", "Euro"},
                                    {"Cambio", 1.0},
                                    {"PrezziIvati", "N"},
                                    {"AnnoMovim", 0},
                                    {"NumMovim", 0},
                                    {"Riepilogativa", "N"},
                                    {"RagDDT", "N"}});
            for (int r = 1; r <= o.righe; ++r) {
                // Quantities cycle through 2, 3, 4, 1 and unit prices are 10 + r % 7. Row 1 has
                // quantity 2 at 11, so its value is 22; row 4 has quantity 1 at 14, so its value
                // is 14.
                const double qta = 1 + r % 4;
                const double valore = (10.0 + r % 7) * qta;
                // The article is r % 20 + 1 on two digits: row 1 takes ART02, row 19 ART20 and row
                // 20 ART01, so the code stays within the twenty stock articles. ValLire is rounded
                // to whole lire: 22 euro * 1936.27 = 42597.94 gives 42598.
                s.Inserisci("FatDett", {{"Anno", anno},
                                        {"NumRif", f},
                                        {"RigDet", r},
                                        {"RigLiv", r},
                                        {"TipoRiga", "A"},
                                        {"Articolo", QStringLiteral("ART%1").arg(r % 20 + 1, 2, 10, QChar(u'0'))},
                                        {"UM", "PZ"},
                                        {"Qta", qta},
                                        {"FatCon", 1.0},
                                        {"ValUnitario", valore / qta},
                                        {"ValTotale", valore},
                                        {"ValEuro", valore},
                                        {"ValLire", double(qRound(valore * 1936.27))},
                                        {"Iva", "22"},
                                        {"Omaggio", "N"}});
            }
        }
        // Numbering starts after the DDTs already made for the summary invoice: with ddt = 2 and
        // ddtPropri = 1 the only new one is number 3. With ddtPropri = 0 the loop adds none.
        for (int d = o.ddt + 1; d <= o.ddt + o.ddtPropri; ++d) {
            s.Inserisci("DdtTest", {{"Anno", anno},
                                    {"NumRif", d},
                                    {"FattDocumento", "FT"},
                                    {"PreDoc", "B"},
                                    {"NumDoc", d},
                                    {"DataDoc", QDate(anno, 3, 10)},
                                    {"GruppoCli", "06"},
                                    {"MastroCli", "01"},
                                    {"ContoCli", "000001"},
                                    {"Moneta", "Euro"},
                                    {"Cambio", 1.0},
                                    {"PrezziIvati", "N"},
                                    {"AnnoMovim", 0},
                                    {"NumMovim", 0},
                                    {"Vettore", "V1"},
                                    {"DataInizioTrasp", QDate(anno, 3, 10)},
                                    {"OraInizioTrasp", QDateTime(QDate(anno, 3, 10), QTime(8, 30))}});
            for (int r = 1; r <= o.righe; ++r) {
                // The same formulas as the invoice rows, so row r of a DDT and row r of an
                // ordinary invoice have equal quantity and value.
                const double qta = 1 + r % 4;
                const double valore = (10.0 + r % 7) * qta;
                // DescPers1 and DescPers3 differ from row to row but repeat in every DDT: row 2 is
                // always "P2" and "L2", whatever the DDT number.
                s.Inserisci("DdtDett", {{"Anno", anno},
                                        {"NumRif", d},
                                        {"RigDet", r},
                                        {"RigLiv", r},
                                        {"TipoRiga", "A"},
                                        {"Articolo", QStringLiteral("ART%1").arg(r % 20 + 1, 2, 10, QChar(u'0'))},
                                        {"UM", "PZ"},
                                        {"Qta", qta},
                                        {"Colli", 1.0},
                                        {"FatCon", 1.0},
                                        {"ValUnitario", valore / qta},
                                        {"ValTotale", valore},
                                        {"ValEuro", valore},
                                        {"ValLire", double(qRound(valore * 1936.27))},
                                        {"Iva", "22"},
                                        {"Omaggio", "N"},
                                        {"DescPers1", QStringLiteral("P%1").arg(r)},
                                        {"DescPers3", QStringLiteral("L%1").arg(r)}});
            }
        }
    });
    // Has no WHERE, so it reaches the summary invoice as well as the ordinary ones and must come
    // after both exist. It also brings the summary invoice to the 15 March date that the loop gave
    // the others.
    Esegui(db, QStringLiteral("UPDATE FatTest SET TipoProvv = 'S', Agente1 = 'T1', PercProvv1 = 3, TipoProvv2 = 'N', "
                              "DataDoc = '%1-03-15'")
                   .arg(anno));
}
