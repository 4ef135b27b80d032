/*
 * Delegates the conversion to ConvertiValuta and hands back its lire and euro results; the third
 * result, inMoneta, is needed by the call but dropped here.
 */
#include "engines/docupdate/lireeuro.h"

#include "frame/arith/conversione_valuta.h"

void LireEuro(const ContestoAzienda& contesto, double importo, const QVariant& cambio, const QString& operatore,
              const QString& moneta, double& lire, double& euro)
{
    double inMoneta = 0;
    ConvertiValuta(contesto, importo, cambio, operatore, moneta, lire, euro, inMoneta, -1, -1, -1, std::nullopt,
                   std::nullopt, std::nullopt, 0, 0, QStringLiteral("E"), QStringLiteral("E"), 0);
}
