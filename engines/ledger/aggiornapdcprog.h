#pragma once

#include "platform/util/currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <functional>
#include <vector>

struct ContestoAzienda;
class RecDat;

// One journal row as the account progressives see it.
struct RigaProgressivi {
    int anno = 0;
    QString tipoPartita;
    QString gruppo;
    QString mastro;
    QString conto;
    QString dareAvere;    // "D" debit, anything else credit
    Currency importo;     // accounting-currency amount
    QString tipoCausale;  // "AP": opening registration
};

// The journal row whose columns Anno, TipoPartita, GruppoPartita,
// MastroPartita, ContoPartita, DareAvere and Importo `valore` gives, as
// RecDat::Value reads them; or on which the recordset `nome` stands.
RigaProgressivi RigaProgressiviDi(const std::function<QVariant(const QString&)>& valore, const QString& tipoCausale);
RigaProgressivi RigaProgressiviDi(const RecDat& rd, const QString& nome, const QString& tipoCausale);

// Posts the rows of one registration, dated dataReg, to PdcProg, as if
// each were posted alone in their order: an opening registration ("AP")
// moves SaldoIniziale (debit adds, credit subtracts), any other ProgrDare
// (debit) or ProgrAvere (credit); the result rounded to the company's amount
// decimals to the nearest. UltAgg becomes dataReg when that is later, or
// when the row has none. Statements that add to the stored values (a missing
// row is inserted with the amount), so postings made at the same time by
// other workstations all count. One statement posts all the rows of a
// registration, each account once with its rows' amounts in every column
// they move (at most RighePdcProgPerIstruzione accounts a statement); the
// accounts are taken in the order of their keys, so that two registrations
// posted at once never wait on each other crosswise.
void AggiornaPdcProg(const ContestoAzienda& contesto, const std::vector<RigaProgressivi>& righe, const QDate& dataReg);
inline constexpr size_t RighePdcProgPerIstruzione = 50;

// The exact inverse of AggiornaPdcProg on an existing row; UltAgg untouched.
// A row missing from PdcProg changes nothing.
void StornaPdcProg(const ContestoAzienda& contesto, const RigaProgressivi& riga);
