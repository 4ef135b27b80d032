#pragma once

#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/data/scritturarinviata.h"
#include "platform/util/currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class AnniContabili;
class Avanzamento;
class scCalcPiedeFat;
struct ContoCausale;

// The phases of an invoice's journal row (LockGest "F", Gestione "4") while
// it is posted; a resume starts from the step after the last one reached.
namespace FasiContab {
inline const QString Bloccata = QStringLiteral("0");         // locked, nothing written yet
inline const QString Transito = QStringLiteral("1");         // the transit entry is being written
inline const QString TransitoScritto = QStringLiteral("2");  // the transit entry is written
inline const QString Trasferimento = QStringLiteral("3");    // the transfer into the ledger is running
inline const QString Trasferita = QStringLiteral("4");       // transferred into the ledger
inline const QString Scadenze = QStringLiteral("5");         // the open items are being written
inline const QString ScadenzeScritte = QStringLiteral("6");  // the open items are written
}  // namespace FasiContab

// The fields of an invoice's ledger causal that the posting reads, in the
// order of the lookup.
struct CampiCausale {
    QString InValuta, IvaGruppo, IvaMastro, IvaConto, IntraCee, RevCharge, ImportNoCee, NotaVar, ImportAutRsm, FattDett,
        RegimeMargine, SplitPay;
};

// Posting of printed sales invoices to the accounts.
//
// CreaMovPnFatt writes the journal entry of one invoice into the transit
// tables MovPnTesFatt, MovPnDettFatt and MovPnIvaFatt: the main registration
// (header with VAT period and cash-basis flag, VAT rows, customer line,
// retail-customer or revenue rows, split-payment, VAT-account and
// exchange-difference rows) and the gift, advance, discount, withholding,
// collection and commission-rights registrations the invoice calls for.
// Unit of atomicity: the invoice. All its registrations are written in one
// transaction (the caller's, with pbTranEsterna): every one of them is stored
// or none is. Every registration balances, in the accounting currency and in
// its own.
//
// The invoice is the current row of the run's selection (ApriFattura opens it
// for one invoice, with the tables' names as aliases), and the causal's flags
// are those LeggiCausale read last.
class AnagraficheTrasferimento;

class scContabFat {
public:
    explicit scContabFat(const ContestoAzienda& azienda);
    ~scContabFat();
    scContabFat(const scContabFat&) = delete;
    scContabFat& operator=(const scContabFat&) = delete;

    // Normal mode: the printed invoices dated up to otFinoAData. Resume
    // (obRipri): the invoice (oiAnnoFat, olNumRifFat) from the step that
    // osRiprendiDa names ("1" transit entry, "3" transfer, "5" open items,
    // "6" only the final update; any other value: from its first step).
    QDate otFinoAData;
    bool obRipri = false;
    int16_t oiAnnoFat = 0;
    int32_t olNumRifFat = 0;
    QString osRiprendiDa;

    // Posts the selection as "Fat.ContFatt" ("N", "A", "D") and
    // "Fat.FattCreaScad" say, each invoice under its LockGest row (Tipo "F",
    // Gestione "4") whose phase goes from "0" to "6"; the invoice ends with
    // Stato "C" and its row deleted. Messages go through the message service,
    // the invoices done through `avanzamento`.
    void LanciaContab(Avanzamento& avanzamento);

    // Writes the transit entry of the current invoice. A failure never leaves
    // the call: its line "(creaMovpnFatt) Err. n°" + number + " : " +
    // description is appended to psErr, piNerr grows by 1 and, unless the
    // caller runs the transaction, nothing of the invoice remains.
    void CreaMovPnFatt(scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal, const QString& psCausale,
                       const QString& psInValuta, const QString& psMoneta, double pdCambio, const QString& psMonetaVal,
                       double pdCambioVal, double pdDiffCambi, const QString& psIvaGruppo, const QString& psIvaMastro,
                       const QString& psIvaConto, QString& psErr, int& piNerr, bool& pbMancaCausRitAtt,
                       bool& pbMancaContoRitAtt, const QString& psNotaVar, bool& pbSplitPaym,
                       bool pbTranEsterna = false, int32_t* plNumRegPrinc = nullptr);

    // The settings read once per run: "CigCupDaFe" (section "Contabil") and
    // "CopiaOrigInDoc" (section "Fatture").
    void LeggiImpostazioni();
    // Opens the run's selection (the invoice header joined with its document
    // type, currency, customer, payment and e-invoice header) on the invoice
    // (anno, numRif); false when there is no such invoice.
    bool ApriFattura(int16_t anno, int32_t numRif);
    // The fields of a causal (empty texts for a code that Causali lacks); the
    // six flags that the cash-basis rule reads and the split-payment flag are
    // kept for the entry.
    CampiCausale LeggiCausale(const QString& causale);
    bool SplitPay() const { return m_splitPay; }

private:
    struct Impianto;
    struct Riferimento;
    struct StatoRun;
    struct Tracce;
    struct FatturaInCorso;
    // How the posting of an invoice goes on after one of its steps: with its
    // next step, with the next invoice (this one skipped or done), or not at all.
    enum class Seguito { Avanti, ProssimaFattura, FineCorsa };

    bool ControlliIniziali(StatoRun& s);
    // One invoice of the selection, step by step; false ends the run.
    bool ContabilizzaFattura(StatoRun& s);
    // Its set-up, before the lock: the key, the open accounting year, the
    // causal, the rate, the footer.
    Seguito DatiFattura(FatturaInCorso& f);
    Seguito CausaleFattura(FatturaInCorso& f);
    Seguito CambioFattura(FatturaInCorso& f);
    Seguito PiedeFattura(FatturaInCorso& f);
    // The run's footer calculator, set up at its first use.
    scCalcPiedeFat& Piede();
    // The journal row of the invoice taken, or found again on a resume.
    Seguito BloccaFattura(StatoRun& s, FatturaInCorso& f);
    // Under the lock: the causal's fields and the VAT account, the footer in
    // the registration's currency, the charges per instalment, and on a
    // resume what the interrupted run has committed.
    void ContoIvaFattura(FatturaInCorso& f);
    void ValutaFattura(FatturaInCorso& f);
    void SpeseRateFattura(FatturaInCorso& f);
    void PuntoRipresa(FatturaInCorso& f);
    // The three steps, each in one transaction with the phases that open and
    // close it; then the invoice marked posted in the last step's transaction.
    Seguito PassoTransito(StatoRun& s, FatturaInCorso& f);
    Seguito PassoTrasferimento(StatoRun& s, FatturaInCorso& f);
    Seguito PassoScadenze(StatoRun& s, FatturaInCorso& f);
    void SegnaContabilizzata(StatoRun& s, FatturaInCorso& f);
    // The transaction of a step: IniziaPasso commits the step before it, if
    // any, and begins one; ConfermaPasso commits the step in hand.
    void IniziaPasso(FatturaInCorso& f);
    void ConfermaPasso(FatturaInCorso& f);
    // Writes a phase of the invoice's journal row in the step in hand: true
    // when written; otherwise the step is rolled back (the row keeps the
    // phase last committed), the reason goes to the run's error lines and
    // the count grows.
    bool FaseScritta(StatoRun& s, FatturaInCorso& f, const QString& fase);
    // The step `passo` ("1", "3", "5") is due: always in a normal run, on a
    // resume from it or once an earlier step has run.
    bool Dovuto(const StatoRun& s, const FatturaInCorso& f, QStringView passo) const;
    // A company parameter, through the company's menu: read once per run
    // (kept with the transfer's master rows), at every call outside a run.
    QString Parametro(QStringView chiave) const;
    // LeggiAnnoContabile, with the parameters the run read when it started.
    int AnnoContabile(const QDate& data, int& anno) const;
    Tracce CercaTracce(int16_t anno, int32_t numRif);
    // The ledger part of CercaTracce: sets the main registration of `t`,
    // true when the ledger has any registration of the invoice.
    bool CercaNelLibro(int16_t anno, int32_t numRif, Tracce& t);
    // The condition on the headers of an invoice's registrations.
    QString DellaFattura(int16_t anno, int32_t numRif) const;
    // Fields of a causal (as LeggiCampiCodice gives them), read once per run
    // or per opened invoice and then kept.
    QVariantList CampiDellaCausale(const QString& causale, const QStringList& campi);
    bool EsistonoScadenze(int annoCont);
    // The invoice is still printed and not posted (Stato "S").
    bool DaContabilizzare(int16_t anno, int32_t numRif);

    // The run's selection with its filter (" WHERE ..."), in the run's order.
    QString SqlSelezione(const QString& filtro) const;
    struct ChiaveFattura {
        int16_t anno = 0;
        int32_t numRif = 0;
    };
    // The keys of the invoices the selection gives, in the same order.
    std::vector<ChiaveFattura> ChiaviSelezione(const QString& filtro) const;
    // Opens the run's selection on the page of `fatture` from `da`.
    void ApriPagina(const QString& filtro, const std::vector<ChiaveFattura>& fatture, size_t da);
    // Stands the page on the invoice's row: the current one, or found; false
    // when the page lacks it.
    bool SullaFattura(const ChiaveFattura& fattura);
    static inline const QString OrdineSelezione =
        QStringLiteral(" Order by FatTest.DataDoc,FatTest.PreDoc,FatTest.NumDoc");
    // The current invoice's field: Value reads a column the selection lacks
    // as an empty text, CampoNull keeps Null.
    QVariant Campo(const QString& nome) const;
    QString Testo(const QString& nome) const;
    QVariant CampoNull(const QString& nome) const;

    void Imposta(Impianto& m, scCalcPiedeFat& pgPiede, const QString& psCausale, const QString& psIvaGruppo,
                 const QString& psNotaVar);
    // Opens the empty transit recordsets (again: the rows an entry adds stay
    // in them until then); CreaMovPnFatt opens and closes them itself unless
    // the run keeps them open.
    void ApriTransito();
    void ChiudiTransito();
    // Sets the seven amount columns of the new row of `psNomeRs` to 0.
    void AzzeraImportiIva(const QString& psNomeRs);
    // Starts a new row of MovPnDettFatt with its amounts at 0, its key and references.
    void NuovaRiga(const Impianto& m, long numReg, long rigReg, const Riferimento& documento);
    // A column of the new MovPnDettFatt row.
    void Scrivi(const QString& colonna, const QVariant& valore);
    // The account (prefisso "") or counter-account ("C") of the new row.
    void ImpostaConto(const QString& prefisso, const QString& tipo, const QString& gruppo, const QString& mastro,
                      const QString& conto);
    // The two amounts and the rate of the new row, its accrual dates empty.
    void Importi(const QVariant& importoMon, const QVariant& importo, double cambio);
    // The new row kept to be written with the entry's others (ScriviRigheRinviate).
    void SalvaRiga();
    // The entry's rows and VAT rows kept so far, written in few statements.
    void ScriviRigheRinviate();
    long NuovoNumero(const Impianto& m);
    // Adds and stores the header of a secondary registration; a null descrAgg is not written.
    void NuovaTestataSecondaria(const Impianto& m, long numReg, const QString& causale, const QString& inValuta,
                                const QString& moneta, double cambio, const QString& descrAgg = QString());

    void ScriviTestata(Impianto& m, const QString& psCausale, const QString& psInValuta, const QString& psMoneta,
                       double pdCambio, const QString& psNotaVar, bool pbSplitPaym);
    void ScriviRigheIva(const Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal);
    void ScriviRigaCliente(Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal, double pdCambio);
    void ScriviRigaCliCorr(Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal, double pdCambio);
    void ScriviRigheRicavi(Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal, double pdCambio);
    void ScriviRigheIvaConto(Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal,
                             const QString& psIvaGruppo, const QString& psIvaMastro, const QString& psIvaConto,
                             bool pbSplitPaym, double pdCambio);
    void ScriviRigaDiffCambi(Impianto& m, double pdDiffCambi, const QString& psInValuta, double pdCambio);
    // The gift, advance or discount registration: the amount from the customer to an account of its own.
    void ScriviRegCliente(const Impianto& m, const ContoCausale& reg, Currency importo, Currency importoVal,
                          const QString& psMonetaVal, double pdCambioVal);
    void ScriviRitenuta(const Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal,
                        const QString& psMonetaVal, double pdCambioVal, bool& pbMancaCausRitAtt,
                        bool& pbMancaContoRitAtt);
    void ScriviIncasso(const Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal,
                       const QString& psMonetaVal, double pdCambioVal, bool pbSplitPaym);
    // The amount in a foreign main registration's currency is converted with
    // the settings of the invoice's footer conversion (ConvPiedeValuta).
    void ScriviCommissioni(const Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal);

    ContestoAzienda m_contesto;
    RecDat m_recFat;  // the run's selection
    QString m_nomeRecFat;
    RecDat m_gestRs;  // the transit recordsets of an entry
    QString m_rsTes, m_rsDett, m_rsIva;
    // The rows and VAT rows of the entry in hand, written before its
    // transaction ends: a round trip for many rows on a server.
    QList<ScritturaRinviata> m_righeRinviate;

    QString m_cigCupDaFe = QStringLiteral("N");
    bool m_copiaOrigInDoc = false;
    QString m_intraCee, m_revCharge, m_importNoCee, m_importAutRsm, m_fattDett, m_regimeMargine;
    bool m_splitPay = false;
    QString m_contFatt = QStringLiteral("N");
    QString m_fattCreaScad = QStringLiteral("N");
    bool m_faseIniziale = true;                   // the invoice's journal row has committed phase "0" only
    QHash<QString, QVariantList> m_campiCausali;  // CampiDellaCausale's, by causal and fields
    // The master rows the transfer of each invoice reads, read once per run.
    std::unique_ptr<AnagraficheTrasferimento> m_anagrafiche;
    // The recordsets through which the transfer of each invoice adds its
    // headers and open items, opened once per run.
    std::unique_ptr<RecDat> m_recTrasferimento;
    // The run's footer calculator: the stamp-duty table and the footer
    // settings read once, the footers' rows read a page at a time with the
    // page of the selection.
    std::unique_ptr<scCalcPiedeFat> m_piede;
    // The accounting years as the company parameters give them, read once
    // per run: none outside a run, each call then reading them again.
    std::unique_ptr<AnniContabili> m_anni;
};
