#pragma once

#include "bench/posting/anagrafichecontabsql.h"
#include "bench/posting/letturafatturasql.h"

#include <QString>
#include <QVariant>
#include <vector>

// The journal entry of an invoice, worked out by the plain side of the
// posting benchmarks from what LetturaFatturaSql read, for the invoices that
// the benchmarks' company holds (bench/posting/aziendacontabbench.h): in the
// company's currency, prices without VAT, fixed expenses, gifts of kind "S",
// no cash-basis VAT, no split payment, no commissions. Amounts in cents.

// A row of a registration: the columns of MovPnDettFatt that the posting sets.
struct RigaRegistrazioneSql {
    long rigReg = 0;
    QString tipo;
    ContoSql conto;
    QString tipoC;  // empty: the row has no counter-account
    ContoSql contoC;
    QString dareAvere;
    qint64 importo = 0;
    qint64 imposta = 0;
    QVariant iva, centroDiCosto, forzatura, blackList, ivaPerCassa;  // Null where the row has none
};

// A VAT row of the main registration.
struct RigaIvaSql {
    int riga = 0;
    QString iva;
    qint64 imponibile = 0;
    qint64 imposta = 0;
};

// One registration: the main one (VAT rows, customer, revenues and VAT
// account), or one moving an amount between the customer and an account
// (gifts, advance, discount, withholding tax, collection).
struct RegistrazioneSql {
    bool principale = false;
    QString causale;
    QVariant inValuta;
    QVariant descrAgg;
    QString moneta;
    std::vector<RigaRegistrazioneSql> righe;
    std::vector<RigaIvaSql> iva;
};

struct ContabilizzazioneSql {
    std::vector<RegistrazioneSql> registrazioni;  // the main one first, then in the order they are numbered
    qint64 totaleFattura = 0;
    // What the customer owes on the open items: the invoice's total less
    // what the other registrations credit to the customer.
    qint64 daPagare = 0;
};

ContabilizzazioneSql ContabilizzaFatturaSql(const FatturaSql& fattura, const AnagraficheContabSql& anagrafiche);
