/*
 * Opens the header and the rows of one invoice as two recordsets in the caller's RecDat, both
 * selected by the same Anno and NumRif condition. Left joins keep the invoice's own records even
 * when a document type, currency, article or VAT code is not on file.
 */
#include "engines/docupdate/recordsetfattura.h"

#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace {

// The column names carry the table because FatLiv also has Anno and NumRif; without it the rows
// query would be ambiguous. The leading space lets the text follow a FROM clause directly.
QString ChiaveFattura(const ContestoAzienda& contesto, const QString& tabella, int16_t anno, int32_t numRif)
{
    return QStringLiteral(" WHERE ") + tabella + QStringLiteral(".Anno = ") + contesto.Lit(anno, TipoIntero)
           + QStringLiteral(" AND ") + tabella + QStringLiteral(".NumRif = ") + contesto.Lit(numRif, TipoLungo);
}

}  // namespace

QString ApriTestataFattura(RecDat& rs, const ContestoAzienda& contesto, int16_t anno, int32_t numRif)
{
    return rs.Open(
        *contesto.db, contesto.connessione, QString(),
        QStringLiteral("SELECT FatTest.*, FattDocumenti.*, Monete.* FROM (FatTest LEFT JOIN FattDocumenti ON "
                       "FatTest.FattDocumento = FattDocumenti.FattDocumento) LEFT JOIN Monete ON "
                       "FatTest.Moneta = Monete.Moneta")
            + ChiaveFattura(contesto, QStringLiteral("FatTest"), anno, numRif));
}

QString ApriRigheFattura(RecDat& rs, const ContestoAzienda& contesto, int16_t anno, int32_t numRif)
{
    // A row with three level rows comes back three times with the same FatDett values, so a total
    // over FatDett must count it once.
    return rs.Open(*contesto.db, contesto.connessione, QString(),
                   QStringLiteral("SELECT FatDett.*, FatLiv.*, Articoli.*, TabIva.* FROM ((FatDett LEFT JOIN FatLiv ON "
                                  "FatDett.Anno = FatLiv.Anno AND FatDett.NumRif = FatLiv.NumRif AND FatDett.RigLiv = "
                                  "FatLiv.RigLiv) LEFT JOIN Articoli ON FatDett.Articolo = Articoli.Articolo) "
                                  "LEFT JOIN TabIva ON FatDett.Iva = TabIva.Iva")
                       + ChiaveFattura(contesto, QStringLiteral("FatDett"), anno, numRif)
                       + QStringLiteral(" ORDER BY FatDett.RigDet, FatLiv.Livello1, FatLiv.Livello2"),
                   false, RsSolaLettura);
}
