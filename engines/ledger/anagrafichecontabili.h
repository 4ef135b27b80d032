#pragma once

#include <QString>

struct ContestoAzienda;

// The fields of a ledger causal that the transfer and the un-posting read.
// A code that Causali lacks reads as empty fields.
struct DatiCausale {
    QString TipoCausale;
    QString TipoReg;
    QString InValuta;
    QString RegInsoluto;
    QString CausRit;
    QString IntraCee;
    QString RevCharge;
    QString ImportNoCee;
    QString CausConcatenata;
};
DatiCausale LeggiDatiCausale(const ContestoAzienda& contesto, const QString& causale);

// Bank, current account and RagRb of an account of PianoConti.
struct DatiConto {
    QString Banca;
    QString CCorrente;
    QString RagRb;
};

// The concatenated causal of an import: pbNonVendita when it is not a sales
// causal, pbSenzaCoPart when it names no counterpart group. A causal that
// Causali lacks leaves both off. A read error is shown and leaves the flags
// as set so far. Returns pbNonVendita.
bool LeggiCausale(const ContestoAzienda& contesto, const QString& psCausale, bool& pbNonVendita, bool& pbSenzaCoPart);

// True when the account of PianoConti is a goods account (BeneServizio "C").
// A read error is shown and gives false.
bool ContoBeneServizio(const ContestoAzienda& contesto, const QString& psGruppo, const QString& psMastro,
                       const QString& psConto);

// True when the two codes are equal without regard to case or outer blanks.
bool StessoCodice(const QString& a, const char* b);
