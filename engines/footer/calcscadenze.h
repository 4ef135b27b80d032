#pragma once

#include "platform/util/currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

// The payment schedule of a document. Stand-in declaration until the
// schedule module lands: instalment k of every array is at index k (index 0
// unused); the footer passes charge mode 1 and reads the number of
// instalments, the error count and the charges.
void CalcScadenze(const QDate& ptDataDoc, double pdImporto, double pdIva, const QString& psPagamento,
                  const QString& psGruppo, const QString& psMastro, const QString& psConto, int16_t piDecimali,
                  std::vector<QDate>& patScadenze, std::vector<double>& padImporti, int16_t& piNumScad,
                  int16_t& piNumErrori, QString& psErrori, int16_t piTipoSpese, Currency pcPercSpese,
                  std::vector<double>& pvSpeseScad, Currency pcArrotSpese, const QString& psArrotSpese,
                  double pdMinSpese, double pdMaxSpese, QDate& ptDecorrenza);
