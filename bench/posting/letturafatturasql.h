#pragma once

#include "bench/ledger/ratesql.h"
#include "bench/posting/anagrafichecontabsql.h"
#include "bench/posting/istruzionesql.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

// An invoice's header as its posting reads it, with its document type's
// causal, its customer's account row and its payment type. Amounts in cents.
struct TestataFatturaSql {
    int anno = 0;
    long numRif = 0;
    QDate data;       // the document's, and its registrations'
    QString preDoc;   // prefix of the document and of the protocol
    QString numDoc;   // the number as the registrations write it: the whole number, none for 0
    long numero = 0;  // the same as the protocol's number
    ContoSql cliente;
    MesiEsclusiSql esclusi;  // the customer's months without due dates
    QString causale;         // of the document type, else the company's for invoices
    QVariant pagamento;
    qint64 acconto = 0, abbuono = 0;
    double percRitAcc = 0;
    QVariant centroDiCosto, blackList;
    int periodoIva = 0, annoIva = 0;
    // Copied as they stand into the header of the main registration.
    QVariant preDocOrig, numDocOrig, dataDocOrig, ragRB, banca, rifAnniPrec, contratto, cig, cup;
    bool incassoAutomatico = false;  // the payment type collects the invoice on its date
    ContoSql contoIncasso;
    QString causaleIncasso;
};

// The goods lines of an invoice summed by VAT code, revenue account and cost
// centre, in that order. Amounts in cents, rates in hundredths of a percent.
struct VoceFatturaSql {
    QString iva;
    qint64 aliquota = 0;
    bool esente = false;
    ContoSql conto;
    QVariant centro;              // the empty text for none, as the lines are summed
    qint64 valore = 0;            // every line, gifts included
    qint64 omaggi = 0;            // gifts of kind "S": value and VAT not paid by the customer
    qint64 soggettoRitenuta = 0;  // lines subject to withholding tax
};

// An expense row of an invoice, a fixed amount: on a VAT code of its own, or
// spread over the VAT codes of the goods (`ripartita`), on the revenue
// account of its expense.
struct SpesaFatturaSql {
    QString iva;
    qint64 aliquota = 0;
    bool esente = false;
    bool ripartita = false;
    ContoSql conto;
    qint64 importo = 0;
    bool soggettaRitenuta = false;
};

struct FatturaSql {
    TestataFatturaSql testata;
    std::vector<VoceFatturaSql> voci;
    std::vector<SpesaFatturaSql> spese;
};

// Reads invoices by plain SQL, each statement prepared once.
class LetturaFatturaSql {
public:
    LetturaFatturaSql(QSqlDatabase& db, const AnagraficheContabSql& anagrafiche);

    // The header of the invoice (anno, numRif) into `f`; false when there is none.
    bool Testata(int anno, long numRif, FatturaSql& f);
    // Its goods' sums and its expenses into `f`.
    void Righe(int anno, long numRif, FatturaSql& f);

private:
    const AnagraficheContabSql& m_anagrafiche;
    IstruzioneSql m_testata, m_voci, m_spese;
};

// An amount read from the database in cents, rounded to the cent.
qint64 Centesimi(const QVariant& importo);
