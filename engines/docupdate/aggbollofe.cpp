/*
 * Records in FatTestFe whether an invoice carries stamp duty and for what amount. The row is
 * looked up by year and number; a new row and an existing one then take the same path to a single
 * Update, and an ErroreRuntime ends in the message form and a false result.
 */
#include "engines/docupdate/aggbollofe.h"

#include "engines/docupdate/codici.h"
#include "frame/arith/confronta_importi.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <cmath>

bool AggBolloFe(const ContestoAzienda& contesto, int16_t anno, int32_t numRif, const QString& flagBolli, double importo)
{
    RecDat rs;
    try {
        const QString nome = rs.Open(*contesto.db, contesto.connessione, QString(),
                                     QStringLiteral("Select * from FatTestFe") + QStringLiteral(" Where Anno = ")
                                         + contesto.Lit(anno, TipoIntero) + QStringLiteral(" And NumRif = ")
                                         + contesto.Lit(numRif, TipoLungo));
        if (rs.NoRecords(nome)) {
            rs.AddNew(nome);
            rs.SetValue(nome, QStringLiteral("Anno"), UtilComuni::ConvIntero(anno));
            rs.SetValue(nome, QStringLiteral("NumRif"), UtilComuni::ConvNumero(numRif));
        } else {
            rs.Edit(nome);
        }
        // With flag S and an amount of -2.00 the row gets SI and 2.00. Otherwise the else branch
        // clears both columns, so a marker left by an earlier run does not survive.
        if (Uguale(flagBolli, QStringLiteral("S")) && ConfrontaImporti(importo, 0.0, -8) != 0) {
            rs.SetValue(nome, QStringLiteral("FENumeroBollo"), QStringLiteral("SI"));
            rs.SetValue(nome, QStringLiteral("FEImportoBollo"), std::fabs(importo));
        } else {
            rs.SetValue(nome, QStringLiteral("FENumeroBollo"), TestoVuoto());
            rs.SetValue(nome, QStringLiteral("FEImportoBollo"), QVariant());
        }
        rs.Update(nome);
        rs.Close(nome);
        return true;
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore, QString(), QString());
        return false;
    }
}
