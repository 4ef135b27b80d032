#include "engines/footer/calcscadenze.h"

// Stand-in until the schedule module lands: no instalments.
void CalcScadenze(const QDate&, double, double, const QString&, const QString&, const QString&, const QString&,
                  int16_t, std::vector<QDate>& patScadenze, std::vector<double>& padImporti, int16_t& piNumScad,
                  int16_t& piNumErrori, QString& psErrori, int16_t, Currency, std::vector<double>& pvSpeseScad,
                  Currency, const QString&, double, double, QDate& ptDecorrenza)
{
    patScadenze.assign(1, QDate());
    padImporti.assign(1, 0.0);
    pvSpeseScad.assign(1, 0.0);
    piNumScad = 0;
    piNumErrori = 0;
    psErrori.clear();
    ptDecorrenza = QDate();
}
