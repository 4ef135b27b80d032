#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

struct ContestoAzienda;

// Result codes of VerifDecontab.
enum EsitoVerifDecontab : int {
    DecontabPossibile = 0,       // the invoice may be un-posted
    DecontabScadenzePagate = 1,  // an open item it would delete is paid or in a remittance list
    DecontabStampata = 2,        // a ledger registration of it is printed in the journal or VAT register
};

// The invoice document whose posting is checked: its key, its references and
// the accounting year of its date (the AnnoReg of its open items).
struct FatturaDaVerificare {
    int piAnno = 0;
    long plNumRif = 0;
    QString psPreDoc;
    long plNumDoc = 0;
    QDate ptDataDoc;
    int piAnnoCont = 0;
};

// A journal movement of an invoice: its key and its protocol.
struct MovimentoFattura {
    int anno = 0;
    long numReg = 0;
    QVariant preProt;
    QVariant numProt;
    QVariant dataProt;
};

// Whether a posted invoice of the company may be taken back to printed. `pbTransito`: it
// has a transit entry; `pbSenzaMov`: it has neither a transit entry nor a
// ledger registration. Code 2 when a ledger registration of it carries a print
// mark; code 1 when one of the open items the un-posting would delete (under
// the accounting year: by the protocol with Tipo "3", by the number of each
// ledger registration, or by the invoice's own references when it has no
// entry) has a payment registration or a remittance list (a Null number
// counts as 0). Reads only; errors reach the caller. With `movimenti`, when
// the code is 0 it receives the movements the check read: the invoice's
// transit movements in the order the database gives them, or its ledger
// registrations in key order (Anno, NumReg).
int VerifDecontab(const ContestoAzienda& contesto, const FatturaDaVerificare& fattura, bool& pbTransito,
                  bool& pbSenzaMov, QList<MovimentoFattura>* movimenti = nullptr);
