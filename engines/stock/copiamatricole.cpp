/*
 * Copies the serial numbers attached to one document row into another table under a new key,
 * deciding for level and operation type whether to use the given value or the source's. It walks a
 * read-only recordset opened beside the caller's own in the same RecDat, and inserts one row at a
 * time. Each insert is checked by its record count, and the outcome is gathered in a single flag
 * for the caller.
 */
#include "engines/stock/copiamatricole.h"

#include "frame/core/contestoazienda.h"
#include "frame/db/aziendautil.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

// No transaction is opened here, and no exception is caught: one thrown by the data layer ends the
// copy and reaches the caller. The table and column names go into the SQL as given, so they must
// be names chosen by the program.
bool CopiaMatricole(const ContestoAzienda& contesto, RecDat& recDat, const QString& nomeRsRighe,
                    const QString& tabMatricole, const QString& tabRighe, const QString& tabDestinazione,
                    const QString& colonnaNumero, int anno, int32_t numero, int32_t rigLiv, const QString& tipoOpe)
{
    const auto campoRiga = [&](const char* campo) {
        return recDat.Value(nomeRsRighe, tabRighe + u'.' + QLatin1StringView(campo));
    };
    // A row without serial numbers counts as a complete copy, so the caller does not roll back for
    // it.
    if (UtilComuni::ConvDouble(campoRiga("TotMatricole")) <= 0) return true;

    // The source is selected by NumRif, while the destination's number column has the name passed
    // in colonnaNumero, since the tables name it differently.
    const QString rs = recDat.Open(*contesto.db, contesto.connessione, QString(),
                                   QStringLiteral("Select * from ") + tabMatricole + QStringLiteral(" Where Anno = ")
                                       + contesto.Lit(campoRiga("Anno"), TipoIntero) + QStringLiteral(" and NumRif = ")
                                       + contesto.Lit(campoRiga("NumRif"), TipoLungo) + QStringLiteral(" and RigLiv = ")
                                       + contesto.Lit(campoRiga("RigLiv"), TipoLungo),
                                   false, RsSolaLettura);
    bool copiate = true;
    for (; !recDat.Eof(rs); recDat.MoveNext(rs)) {
        // Zero is a real level, so only a negative value keeps the source's: with a source level
        // of 7, -1 writes 7 and 0 writes 0.
        const QVariant livello = rigLiv >= 0 ? QVariant(rigLiv) : recDat.Value(rs, QStringLiteral("RigLiv"));
        const QVariant operazione = tipoOpe.isEmpty() ? recDat.Value(rs, QStringLiteral("TipOpe")) : QVariant(tipoOpe);
        const QString sql = QStringLiteral("INSERT INTO ") + tabDestinazione + QStringLiteral(" (Anno")
                            + QStringLiteral(", ") + colonnaNumero + QStringLiteral(", RigLiv")
                            + QStringLiteral(", Matricola") + QStringLiteral(", TipOpe") + QStringLiteral(")")
                            + QStringLiteral(" VALUES ") + QStringLiteral("(") + contesto.Lit(anno, TipoIntero) + u','
                            + contesto.Lit(numero, TipoLungo) + u',' + contesto.Lit(livello, TipoLungo) + u','
                            + contesto.Lit(recDat.Value(rs, QStringLiteral("Matricola")), TipoTesto) + u','
                            + contesto.Lit(operazione, TipoTesto) + QStringLiteral(")");
        // The check that follows receives the connection and the expected count of 1, not this
        // call's result, so no other statement should come between the two.
        contesto.db->Execute(contesto.connessione, sql);
        // A serial number left out is reported and the copy goes on; the
        // caller learns it from the result, so that it can roll back.
        if (!ControllaRecordAggiornati(
                *contesto.db, contesto.connessione,
                QStringLiteral("Matricola non inserita nel file di destinazione") + QStringLiteral("\r\n") + sql, 1)) {
            // Never set back to true: one row that failed marks the whole copy as partial, even if
            // the later ones succeed.
            copiate = false;
        }
    }
    recDat.Close(rs);
    return copiate;
}
