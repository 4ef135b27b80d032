#pragma once

#include "engines/footer/sccalcpiedefat.h"
#include "engines/posting/impianto.h"
#include "engines/posting/sccontabfat.h"
#include "frame/db/transazione.h"
#include "frame/messages/msgcom.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

// The state of a posting run and of the invoice in hand, shared by the steps
// of ContabilizzaFattura.

namespace Contab {

inline const QString CrLf = QStringLiteral("\r\n");

inline void Messaggio(const QString& testo)
{
    msgCom({.psLabel = testo});
}

}  // namespace Contab

// What the run keeps for the whole call.
struct scContabFat::StatoRun {
    int nerr = 0;
    QString err;
    bool mancaCaus = false, mancaConto = false;
    bool passoEseguito = false;
    bool abbandona = false;
    QString nomeLock;
    QString filtroDate;
};

// The registrations of one invoice found in the transit tables or in the ledger.
struct scContabFat::Tracce {
    bool transito = false;    // a transit registration of the invoice remains
    bool registrata = false;  // a transit or ledger registration exists
    long numRegTransito = 0;  // the main registration still in transit
    int annoCont = 0;         // the main registration in the ledger
    long numCont = 0;
};

// The invoice being posted: what its set-up works out before its first step,
// and the registration numbers each step hands on to the next.
struct scContabFat::FatturaInCorso {
    int16_t anno = 0;
    int32_t numRif = 0;
    QDate dataDoc;
    QString riferimento;  // " rif." year/number, for the messages
    int annoCont = 0;     // accounting year of the document date
    // The causal: that of the document type or of the parameters; none for
    // the registration when only open items are made.
    bool positivo = true;
    bool sospesa = false;
    bool soloScadenze = false;
    QString causaleFattura;
    QString causale;
    // The document's currency and rate.
    QString moneta;
    double cambio = 0;
    // The footer in the document's currency (the run's calculator, holding
    // this invoice's), and the one it is converted into.
    scCalcPiedeFat* documento = nullptr;
    std::unique_ptr<scCalcPiedeFat> destinazione;
    scCalcPiedeFat* convertito = nullptr;  // the footer in the accounting currency
    double diffCambi = 0;
    // The causal's fields and the VAT account.
    CampiCausale campi;
    QString ivaGruppo, ivaMastro, ivaConto;
    // The registration's currency: the document's for a causal in currency,
    // else the company's.
    bool inValuta = false;
    scCalcPiedeFat* piedeReg = nullptr;
    QString monetaReg;
    double cambioReg = 1;
    int decimali = 0;
    QString operatore;
    // Charges per instalment, from index 1, and their kind.
    QList<double> speseScad{0.0, 0.0};
    int tipoSpese = 0;
    // Resume: what an interrupted run has committed, and from which step.
    bool ripresa = false;
    Tracce tracce;
    bool transitoScritto = false;  // this run wrote its transit entry, after the traces were read
    bool daInizio = true;
    // The registration numbers handed from step to step.
    long numReg = 0;
    int annoReg = 0;
    long numCont = 0;
    // The transaction of the step in hand: committed when the next step
    // begins, with the final update, or when the run stops after the step;
    // rolled back when it goes unconfirmed.
    std::unique_ptr<Transazione> passo;
};
