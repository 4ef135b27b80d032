#pragma once

#include <QString>
#include <QVariant>

struct ContestoAzienda;

// An amount of `moneta` at the rate `cambio` with its operator, in lire and in
// euro, each rounded to the company's decimals of lire and euro amounts: an
// amount in euro converts into lire, one in lire into euro, any other
// currency into euro at its rate and that into lire.
void LireEuro(const ContestoAzienda& contesto, double importo, const QVariant& cambio, const QString& operatore,
              const QString& moneta, double& lire, double& euro);
