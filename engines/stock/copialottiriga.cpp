/*
 * Copies the lots of one document row into another table under a new document key. The source rows
 * are first read whole into memory, then written one at a time, each inside its own nested
 * transaction. A lot already present at the destination is reported and skipped, while another
 * database error stops the copy and comes back as a number. The caller owns the surrounding
 * transaction and decides from the result whether to keep it.
 */
#include "engines/stock/datimag.h"
#include "engines/stock/lotti.h"
#include "frame/db/transazione.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"

using namespace Mag;

namespace {

// The columns of a lot row in the order they are written, with their literal types.
const struct {
    const char* nome;
    int tipo;
} ColonneLotto[] = {
    {"Articolo", TipoTesto},
    {"GruppoCliFor", TipoTesto},
    {"MastroCliFor", TipoTesto},
    {"ContoCliFor", TipoTesto},
    {"Lotto", TipoTesto},
    {"NrProgLotto", TipoIntero},
    {"DataReg", TipoData},
    {"Qta", TipoDouble},
    {"TipOpe", TipoTesto},
    {"LottoPrec", TipoTesto},
    {"NrProgLottoPrec", TipoIntero},
    {"ArticoloProd", TipoTesto},
    {"GruppoProd", TipoTesto},
    {"MastroProd", TipoTesto},
    {"ContoProd", TipoTesto},
    {"LottoProd", TipoTesto},
    {"NrProgLottoProd", TipoIntero},
};

}  // namespace

// Returns 0 for success and the converted error number otherwise; an ErroreRuntime does not leave
// the method. Skipped duplicates still give 0, so the result alone does not prove that the whole
// set of lots was written.
long CopiaLottiRiga(const ContestoAzienda& contesto, RecDat& pgRecDat, const QString& psRsRiga,
                    const QString& psTabOrigine, const QString& psTabRiga, const QString& psTabDest, int piAnno,
                    long plNumReg, long plRigLiv)
{
    try {
        if (UtilComuni::ConvDouble(pgRecDat.Value(psRsRiga, QStringLiteral("TotLotti"))) <= 0) return 0;
        // The recordset of the row holds its fields under the name of their table, so each key is
        // read as "table.column".
        const QString prefisso = psTabRiga + u'.';
        // The row's NumRif is matched with NumReg of the source table: the lots are those of the
        // document the row refers to.
        const QList<Riga> righe = LeggiRighe(
            contesto, QStringLiteral("Select * from ") + psTabOrigine + QStringLiteral(" Where Anno = ")
                          + contesto.Lit(pgRecDat.Value(psRsRiga, prefisso + QStringLiteral("Anno")), TipoIntero)
                          + QStringLiteral(" and NumReg = ")
                          + contesto.Lit(pgRecDat.Value(psRsRiga, prefisso + QStringLiteral("NumRif")), TipoLungo)
                          + QStringLiteral(" and RigLiv = ")
                          + contesto.Lit(pgRecDat.Value(psRsRiga, prefisso + QStringLiteral("RigLiv")), TipoLungo));
        // Names and values are built in the same order, the three key columns and then
        // ColonneLotto. A column added to the table enters both lists together.
        QStringList colonne{QStringLiteral("Anno"), QStringLiteral("NumReg"), QStringLiteral("RigLiv")};
        for (const auto& colonna : ColonneLotto) colonne << QLatin1String(colonna.nome);
        for (const Riga& riga : righe) {
            // The key comes from the parameters and not from the source row; the other columns are
            // copied as they were read.
            QStringList valori{contesto.Lit(piAnno, TipoIntero),
                               contesto.Lit(static_cast<qlonglong>(plNumReg), TipoLungo),
                               contesto.Lit(static_cast<qlonglong>(plRigLiv), TipoLungo)};
            for (const auto& colonna : ColonneLotto)
                valori << contesto.Lit(Val(riga, QLatin1String(colonna.nome)), colonna.tipo);
            const QString sql = QStringLiteral("INSERT INTO ") + psTabDest + QStringLiteral(" (")
                                + colonne.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + valori.join(u',')
                                + u')';
            // A refused row is undone alone, so that the caller's transaction stays usable.
            try {
                // Opened for each row and confirmed only after the insert succeeded. With three
                // lots of which the second is a duplicate, the first and third are written and a
                // message names the second.
                Transazione punto(contesto);
                Esegui(contesto, sql);
                punto.Conferma();
            } catch (const ErroreRuntime& errore) {
                // Another error goes to the outer handler and the remaining lots are not tried.
                // The rows inserted before it are not undone here, so the caller must roll back on
                // a nonzero result.
                if (errore.numero() != ErroriDb::ChiaveDuplicata) throw;
                msgCom({.psLabel = QStringLiteral("Lotto non inserito nel file di destinazione\r\n") + sql});
            }
        }
        return 0;
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        return UtilComuni::NumeroErrore(errore.numero());
    }
}
