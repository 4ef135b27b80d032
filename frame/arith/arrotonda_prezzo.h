#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ContestoAzienda;

// Price rounding by bands: the tables ArrotLire and ArrotEuro give, per band (a
// price up to and including FinoA), the step ValArrot to round to and the mode
// letter TipoArrot. Each table is read from the company at its first use and
// kept for the whole run; an empty table rounds to the amount decimals of its
// currency.

// The value rounded by the lire table (`tabella` "L") or the euro table (any other letter).
double ArrotondaPrezzo(const ContestoAzienda& contesto, double valore, const QString& tabella);

// The tables as read: bounds, steps and modes; an empty table leaves the
// single mode "Nessuno". The flags are 1 once the table has been read.
inline QList<double> gdFinoALire;
inline QList<double> gdValArrotLire;
inline QStringList gsTipoArrotLire;
inline int giArrotLireCaricata = 0;
inline QList<double> gdFinoAEuro;
inline QList<double> gdValArrotEuro;
inline QStringList gsTipoArrotEuro;
inline int giArrotEuroCaricata = 0;
