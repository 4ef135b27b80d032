/*
 * Reads the row of a currency in Monete and hands its settings back through optional pointers,
 * with fixed defaults when the code is not found. The return value depends on which pointers the
 * caller passes, so adding or dropping one can change it.
 */
#include "frame/arith/leggi_moneta.h"

#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

int LeggiMoneta(const ContestoAzienda& contesto, const QString& moneta, int* decimaliPrezzi, int* decimaliImporti,
                QString* operatore, QString* cee)
{
    int numDec = 2;
    int numDecGest = 2;
    QString operatoreMoneta = QStringLiteral("/");
    QString ceeMoneta = QStringLiteral("N");

    RecDat recDat;
    const QString rs = recDat.Open(
        *contesto.db, contesto.connessione, QString(),
        QStringLiteral("Select * from Monete") + QStringLiteral(" where moneta = ") + contesto.Lit(moneta, TipoTesto),
        false, RsSolaLettura);
    // A row replaces the four defaults together; they are not applied field by field to a row with
    // empty columns.
    if (!recDat.NoRecords(rs)) {
        numDec = UtilComuni::ConvIntero(recDat.Value(rs, QStringLiteral("NumDec")));
        numDecGest = UtilComuni::ConvIntero(recDat.Value(rs, QStringLiteral("NumDecGest")));
        operatoreMoneta = recDat.Value(rs, QStringLiteral("Operatore")).toString();
        ceeMoneta = recDat.Value(rs, QStringLiteral("Cee")).toString();
    }
    recDat.Close(rs);

    if (operatore) *operatore = operatoreMoneta;
    if (cee) *cee = ceeMoneta;
    // Amount decimals take precedence: with NumDec 2 and NumDecGest 4, asking for both returns 2,
    // asking only for prices returns 4.
    if (decimaliImporti) {
        *decimaliImporti = numDec;
        if (decimaliPrezzi) *decimaliPrezzi = numDecGest;
        return numDec;
    }
    if (decimaliPrezzi) {
        *decimaliPrezzi = numDecGest;
        return numDecGest;
    }
    return numDec;
}
