#pragma once

#include "platform/util/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class AnagraficheScadenze;
class RecDat;
struct ContestoAzienda;

// The arguments of CreaScadenze, in their order, with their names.
struct ArgCreaScadenze {
    QString psTabScad = QStringLiteral("Scadenze");  // table that receives the rows
    int piAnno = 0;                                  // Anno of the rows, year of the NumProg numbering
    int piAnnoReg = 0;                               // AnnoReg
    double pdTotPagare = 0;                          // amount to pay; the schedule's net base is pdTotPagare - pdTotIva
    double pdTotIva = 0;                             // VAT of the schedule
    double pdTotFattura = 0;                         // document total (ImportoFatt)
    QString psPagamento;
    QString psPagTipo;  // default payment type
    QVariant pvTipo;    // kind of counterpart (Tipo): "3" customer, "2" supplier
    QString psGruppo;   // counterpart's account
    QString psMastro;
    QString psConto;
    QString psBancaCF;
    QString psCCorrente;
    QString psSegno;  // "+" or "-"
    QString psPreDoc;
    QString psNumDoc;
    QVariant pvDataDoc;    // also the base date of the schedule
    QString psPreDocOrig;  // the document a variation note corrects
    QString psNumDocOrig;
    QVariant pvDataDocOrig;
    QString psPreProt;
    QString psNumProt;
    QVariant pvDataProt;  // 01/01/100 is written as no date
    QString psCausale;
    QString psRagRB;
    QString psMoneta;
    int piNumDec = 2;
    QString psOperatore;
    QString psCIG;
    QString psCUP;
    double pdCambio = 1;
    QString psNotaVar;         // "S": a variation note
    bool pbCopiaOrig = false;  // put the corrected document's references on a variation note's rows
    int piNerr = 0;            // out: errors of the schedule calculation
    QString psErr;             // out: their text
    bool pbSplitPaym = false;  // the VAT stays out of the schedule
    long plNumReg = 0;         // NumReg of the rows; 0 leaves it unset
    int piTipoSpese = 0;       // charges of the schedule: 0 none, 1 computed, 2 given in pvSpeseScad
    Currency puPercSpese;
    QList<double> pvSpeseScad;  // charge per instalment, from index 1
    Currency puArrotSpese;
    QString psArrotSpese;
    double pdSpeseMin = 0;
    double pdSpeseMax = 0;
    bool pbInsoluto = false;  // rows of an unpaid-bill registration
    int piAnnoFat = 0;        // invoice whose stored instalments replace the computed ones
    long plNumRifFat = 0;
    QString psScadValuta;  // "N": stored amounts from ImportoEuro, else from Importo
    // A recordset of the caller's on psTabScad, named psNomeRs, through which
    // the rows are added: opened (on no rows, read forward only, holding no
    // row it has written) when it is not open, and left open for the
    // caller's next call, which then opens none. None: the call opens its own.
    RecDat* pRecDat = nullptr;
    QString psNomeRs;
    // The master rows of the schedule kept for the caller's run (see
    // AnagraficheScadenze); none: the call reads its own.
    AnagraficheScadenze* pAnagrafiche = nullptr;
    // The personal setting NotaCredInvSegno as the caller's run read it
    // (LeggiNotaCredInvSegno); none: the call reads it at its first row.
    std::optional<QString> psNotaCredInvSegno;
};

// Writes the open items of one document into `psTabScad`: one row per
// instalment whose amount is not 0, from the payment terms (CalcScadenze) or,
// when the invoice has them, from its stored instalments (FatScadenze, in
// Rata order). All rows in one transaction (a savepoint inside the caller's),
// each numbered with the highest NumProg of the year + 1 through the
// duplicate-key retry.
// Errors of the schedule calculation: the message "Errori nel calcolo
// scadenze: " + CR LF + text, no row, and piNerr/psErr set for the caller.
// Any other failure (a read, a store, a key taken 11 times) rolls every row
// of the call back and raises the error to the caller.
void CreaScadenze(const ContestoAzienda& contesto, ArgCreaScadenze& a);

// The personal setting "NotaCredInvSegno" of section "Scadenze" ("N" when
// not set), through the company's menu: how the rows of a credit note take
// their direction and sign.
QString LeggiNotaCredInvSegno(const ContestoAzienda& contesto);

// The instalments stored with invoice (piAnno, plNumRif), in Rata order:
// due dates, amounts (ImportoEuro when psScadValuta is "N", else Importo)
// and payment types, from index 1 (index 0 unused). True when the invoice has
// stored instalments and all were read; false, with the lists and the count
// as they were, when it has none; a read error is shown and gives false.
bool LeggiFatScadenze(const ContestoAzienda& contesto, int piAnno, long plNumRif, QList<QDate>& ptDateScad,
                      QList<double>& pdImporti, QStringList& psPagTipi, int& piNumScad, const QString& psScadValuta);
