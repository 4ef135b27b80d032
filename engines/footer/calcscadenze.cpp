#include "engines/footer/calcscadenze.h"

// Stand-in until the payment-schedule module is merged: a schedule without
// instalments, so the footer adds no per-instalment charge.
void CalcScadenze(QDate, double, double, const QString&, const QString&, const QString&, const QString&, int,
                  QList<QDate>& patScadenze, QList<double>& padImporti, int& piNumScad, int& piNumErrori,
                  QString& psErrori, int, Currency, QList<double>& pvSpeseScad, Currency, const QString&, double,
                  double, QDate& ptDecorrenza)
{
    patScadenze = {QDate()};
    padImporti = {0.0};
    pvSpeseScad = {0.0};
    piNumScad = 0;
    piNumErrori = 0;
    psErrori.clear();
    ptDecorrenza = QDate();
}
