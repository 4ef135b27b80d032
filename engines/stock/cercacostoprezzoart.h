#pragma once

#include <QString>
#include <QVariant>
#include <optional>

struct ContestoAzienda;

// The unit cost or price of an article of the company, as text with `piDecimali` decimals
// (empty: no value found, or an error after its message). `psQualeImporto`
// "U" last cost (the supplier's own last price first, when supplier data are
// kept and the causal has a supplier side), "M" weighted average, "S"
// standard cost, any other the price of `psListino` at `psData` (a running
// promotion first, then the list price, discounted with `pbApplicaSconto`).
// `pbPrezzoIvato` tells whether a price of a VAT-inclusive list came back.
QString CercaCostoPrezzoArt(const ContestoAzienda& contesto, const QString& psQualeImporto, const QString& psProv,
                            const QString& psDest, const QString& psContoDest, const QString& psContoProv, int piAnno,
                            const QString& psArticolo, const QString& psListino, const QString& psListinoIvato,
                            bool& pbPrezzoIvato, const QString& psData, const QString& psMoneta, int piDecimali,
                            double pdFattoreUM, const QString& psUM, const QString& psScontoAgg, bool pbApplicaSconto,
                            std::optional<int> pvNumLivelli = std::nullopt, const QVariant& pvLivello1 = QVariant(),
                            const QVariant& pvLivello2 = QVariant());
