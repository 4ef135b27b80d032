#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

struct ContestoAzienda;

// Lots of the company each function is given: operation code of a causal,
// places a lot moves between, balance of a lot in a warehouse, lot
// collections of a document and the open or closed state of a lot in the
// register Lotti.

// A lot: article, owner account, lot code and progressive number. Texts
// compare without regard to case.
struct IdentitaLotto {
    QString articolo;
    QString gruppo;
    QString mastro;
    QString conto;
    QString lotto;
    int nrProg = 0;
    bool operator==(const IdentitaLotto& altro) const;
};

// The lot operation of a causal: "I" transfer, "C" charge, "S" unload, or an
// empty text for none. `psCausaliNoMovCar` lists, each followed by ",", the
// causals whose lots count as charged although they move no stock; a code
// matches only a whole code of the list.
QString TipoOpeLotto(const QString& psTipoMov, const QString& psCarScar, const QString& psSegno,
                     const QString& psMagCausale, const QString& psCausaliNoMovCar);

// The warehouse a lot leaves, the warehouse it enters and, for a charge, its owner account.
struct LuoghiLotto {
    QString magScarico;
    QString magCarico;
    QString gruppo;
    QString mastro;
    QString conto;
};
LuoghiLotto ContoProdLotto(const ContestoAzienda& contesto, const QString& psTipOpe, const QString& psProv,
                           const QString& psDest, const QString& psValProv, const QString& psValDest);

// The balance of a lot in a warehouse, over the lot rows of movements, DDTs
// and invoices, live and staged.
struct SaldiLotto {
    double scaricoMov = 0;
    double caricoMov = 0;
    double scaricoDdt = 0;
    double caricoDdt = 0;
    double scaricoFat = 0;
    double totScarico = 0;
    double totCarico = 0;
    double saldo = 0;
    SaldiLotto& operator+=(const SaldiLotto& altro);
};
// True with the sums in `saldi`; false after the error message when the
// balance could not be computed (the sums are then meaningless).
// `psFileEscl` ("m", "ma", "d", "da", "f", "fa") leaves the document
// (piAnno, plNumReg), or its row plRigLiv above 0, out of that table;
// `psTipoDoc` ("m", "d", "f") makes the document being processed count by its
// live lot rows only.
bool SaldoLotto(const ContestoAzienda& contesto, const QString& psMagazzino, const IdentitaLotto& lotto,
                SaldiLotto& saldi, const QString& psFileEscl, int piAnno, long plNumReg, long plRigLiv,
                const QString& psTipoDoc);
// The query of the balance: the six partial sums in one row (unloaded and
// loaded of each lot table in turn), with placeholders, and the values to
// bind in order. Its text is the same for every lot of a shape (the
// exclusions asked for), so that the connection keeps it prepared.
std::pair<QString, QList<QVariant>> SqlSaldoLotto(const QString& psMagazzino, const IdentitaLotto& lotto,
                                                  const QString& psFileEscl, int piAnno, long plNumReg, long plRigLiv,
                                                  const QString& psTipoDoc);

// One lot of a document with its total quantity, and its key in the collection.
struct scLottiMod {
    IdentitaLotto lotto;
    double odQta = 0;
    QString osKey;
};
using CollezioneLotti = QList<scLottiMod>;

void NuovoLottoMod(const IdentitaLotto& lotto, double qta, const QString& chiave, CollezioneLotti& collezione);
// Adds the lots of document (piAnno, plNumReg) in `psTabella`, quantities
// summed per lot. False after the error message when the rows could not be read.
bool LeggiLottiDoc(const ContestoAzienda& contesto, CollezioneLotti& collezione, int piAnno, long plNumReg,
                   const QString& psTabella);
// Removes the lots found in both with the same quantity (8 decimals) from
// the old, and every lot found in the old from the new.
void ConfrontaLotti(CollezioneLotti& vecchi, CollezioneLotti& nuovi);

// Decides (and with `pbAggiorna` writes) the state "A" or "C" of one lot from
// its balances in every warehouse it moved in and in the document's own
// warehouses. Empty when a balance failed: the lot's state is then left as it is.
QString ChiudiRiapriLotto(const ContestoAzienda& contesto, const QString& psTipOpe, const QString& psMagScarico,
                          const QString& psMagCarico, const IdentitaLotto& lotto, int piAnno, long plNumReg,
                          long plRigLiv, const QString& psFileEscl, double pdQtaDoc, const QString& psTipoDoc,
                          bool pbAggiorna, SaldiLotto* totali = nullptr);
// Writes the state of a lot in Lotti, leaving "F" and an empty state alone.
void ChiusoLotto(const ContestoAzienda& contesto, const IdentitaLotto& lotto, const QString& psChiuso);

// Recomputes the state of the lots whose quantity differs between a
// document's live and staged lot rows. Returns the number of lots whose state
// could not be decided (0: all done); -1 when the lot rows could not be read.
int AggStatoLottiDoc(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTabLotti,
                     const QString& psTabLottiApp, const QString& psTipOpe, const QString& psMagScarico,
                     const QString& psMagCarico, const QString& psTipoDoc);

// Before a staged edit of a DDT or an invoice is discarded: the document's
// causal gives its lot operation and places, then the lots that changed get
// their state again. A missing header recomputes nothing. Returns what
// AggStatoLottiDoc returns (0 when there was nothing to do).
int AggLottiDocRipr(const ContestoAzienda& contesto, int piAnno, long plNumRif, const QString& psTabTesta,
                    const QString& psTabLotti, const QString& psTabLottiApp, const QString& psTipoDoc,
                    const QString& psCausaliNoMovCar);

class RecDat;
// Copies the lot rows of the document row the recordset `psRsRiga` stands on
// (its TotLotti, Anno, NumRif and RigLiv read with the prefix `psTabRiga`)
// from `psTabOrigine` into `psTabDest` under (piAnno, plNumReg, plRigLiv). A
// lot row the destination refuses for its key is reported with "Lotto non
// inserito nel file di destinazione" and skipped. Returns 0, or the number of
// the error that stopped the copy after its message (rows copied stay).
long CopiaLottiRiga(const ContestoAzienda& contesto, RecDat& pgRecDat, const QString& psRsRiga,
                    const QString& psTabOrigine, const QString& psTabRiga, const QString& psTabDest, int piAnno,
                    long plNumReg, long plRigLiv);
