#pragma once

#include <QString>
#include <QVariant>
#include <optional>

struct ContestoAzienda;

// Stock figures of an article in a year, summed over the company's rows of
// ArticoliProg of a warehouse (an empty or invalid `magazzino`: all
// warehouses) and of the level values given (a Null or invalid level: any).
// Stock on hand = initial + loaded − unloaded; available = stock on hand + on
// order − committed; all three rounded to giNumDecQta decimals. The outputs
// given are filled; the result is the stock on hand for `tipo` "G" and the
// available quantity for "D" (missing: "D" when the available-quantity output
// is given, else "G").
double ProgressiviArticolo(const ContestoAzienda& contesto, const QString& articolo, int anno,
                           const QVariant& magazzino, const QVariant& livello1, const QVariant& livello2,
                           double* disponibilita = nullptr, double* giacenza = nullptr, double* ordinato = nullptr,
                           const std::optional<QString>& tipo = std::nullopt);
