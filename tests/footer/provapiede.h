#pragma once

#include "engines/footer/sccalcpiedefat.h"

#include <vector>

// Reaches the private parts of the footer calculator that the tests drive
// directly: the error log and the passes over a tree built by hand.
class ProvaPiede {
public:
    static void AccodaErrPiede(scCalcPiedeFat& c, long numero, const QString& descrizione)
    {
        c.AccodaErrPiede(numero, descrizione);
    }
    static void CalcScontoPag(scCalcPiedeFat& c, const QString& prezziIvati, int16_t decimali)
    {
        c.CalcScontoPag(prezziIvati, decimali);
    }
    static void CalcIva(scCalcPiedeFat& c, const QString& prezziIvati, int16_t decimali)
    {
        c.CalcIva(prezziIvati, decimali);
    }
    static void ImpostaSpeseScad(scCalcPiedeFat& c, std::vector<double> spese) { c.mdSpeseScad = std::move(spese); }
};
