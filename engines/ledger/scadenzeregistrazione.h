#pragma once

#include "engines/ledger/anagrafichecontabili.h"
#include "engines/ledger/anagrafichetrasferimento.h"
#include "engines/ledger/paginatrasferimento.h"
#include "frame/core/contestoazienda.h"

#include <QString>
#include <QVariant>
#include <array>

class RecDat;
struct ArgContabMovPn;

// A registration being transferred, as its open items see it: the call's
// arguments and parameters, the source header as its page read it, the
// master rows the run has read, its causal, its source key and its target
// number.
struct RegistrazioneInCorso {
    const ArgContabMovPn& arg;
    ContestoAzienda contesto;
    RecDat& rd;
    AnagraficheTrasferimento& anagrafiche;
    const RigaSorgente& testata;
    QString tabellaRigheDestinazione;
    QString contFatt;
    QString fattCreaScad;
    DatiCausale causale;
    bool nonVendita = false;  // of the concatenated causal of an import
    bool senzaCoPart = false;
    int annoSorgente = 0;
    long numRegSorgente = 0;
    long numRegCont = 0;
    QString rsScadenze = QString();  // the recordset of rd through which the open items are added

    QVariant Testata(const QString& colonna) const;
};

// The totals of a registration's rows, each in the registration currency
// (index Mon) and in the accounting currency (index Cont).
struct TotaliRegistrazione {
    enum { Mon = 0, Cont = 1 };
    std::array<double, 2> contropartita{};
    std::array<double, 2> iva{};
    std::array<double, 2> revCharge{};
    std::array<double, 2> merce{};
    QString gruppo;  // counterpart account found so far
    QString mastro;
    QString conto;
    QString tipoPrimaRiga;
    bool primaRiga = true;
};

// Adds a source row of the registration (with its TabIva RevCharge) to the totals.
void AccumulaRiga(const RegistrazioneInCorso& reg, TotaliRegistrazione& totali, const RigaSorgente& riga);

// The open-item work of a transferred registration: none, the renumbering of
// the open items written at posting time, or a CreaScadenze call with the
// totals reduced as the causal wants. A registration moved out of the
// invoices' transit tables gives its number to the open items its posting
// made for it, whatever the posting mode; without such open items, in mode
// "A" those of its protocol take its number, in the other modes it gets new
// ones. Schedule errors come back in
// `numErrori`/`errori`; any other failure is raised.
void ScadenzeRegistrazione(const RegistrazioneInCorso& reg, const TotaliRegistrazione& totali, int& numErrori,
                           QString& errori);

// Gives the open items of a protocol (whatever their Tipo) the registration number.
void AggNumRegScadenze(const ContestoAzienda& contesto, int piAnnoReg, const QString& psPreProt, long plNumProt,
                       const QVariant& pvDataProt, long plNumReg);
