#pragma once

#include "bench/posting/contabilizzafatturasql.h"
#include "bench/posting/istruzionesql.h"

// Writes the registrations of an invoice into the transit tables
// (MovPnTesFatt, MovPnDettFatt, MovPnIvaFatt) by plain SQL, each statement
// prepared once, its values bound.
class ScritturaTransitoSql {
public:
    explicit ScritturaTransitoSql(QSqlDatabase& db);

    // The number the next transit registration of `anno` takes.
    long ProssimoNumero(int anno);
    // Writes `r` as the transit registration `numReg` of the invoice of `t`.
    void Scrivi(const TestataFatturaSql& t, const RegistrazioneSql& r, long numReg);

private:
    IstruzioneSql m_numero, m_testata, m_riga, m_iva;
};
