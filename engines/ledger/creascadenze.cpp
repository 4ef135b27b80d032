/*
 * Writes the open items of an invoice, one row per instalment. CreaScadenze computes the schedule
 * with CalcScadenze, lets instalments stored in FatScadenze replace it, and then has ScriviRata
 * add the rows inside one transaction. VersoRata settles direction and sign once for all rows,
 * while RiferimentiDocumento picks the document each row refers to. Calculation errors come back
 * in piNerr and psErr; database errors leave as exceptions.
 */
#include "engines/ledger/creascadenze.h"

#include "engines/footer/calcscadenze.h"
#include "engines/ledger/anagrafichecontabili.h"
#include "engines/ledger/updatenokeydoppia.h"
#include "frame/arith/conversione_valuta.h"
#include "frame/config/configurazione.h"
#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

// The instalments of the schedule, from index 1.
struct Rate {
    // The lists start with a dummy element, so that index i is instalment number i, the value
    // written to Rata; numero does not count the dummy.
    int numero = 0;
    QList<QDate> date{QDate()};
    QList<double> importi{0.0};
    QStringList tipi{QString()};
};

// Reads the stored instalments; failures reach the caller. Asked for every
// invoice of a run: the statement is kept prepared, its key bound.
bool LeggiRateSalvate(const ContestoAzienda& contesto, int piAnno, long plNumRif, Rate& rate,
                      const QString& psScadValuta)
{
    const QList<QList<QVariant>> righe = contesto.db->LeggiRigheLette(
        contesto.connessione,
        QStringLiteral("Select DataScad, Importo, ImportoEuro, PagTipo from FatScadenze Where Anno = ? And NumRif = ?"
                       " Order by Rata"),
        {piAnno, static_cast<qlonglong>(plNumRif)});
    // With nothing stored, rate is left untouched, which lets CreaScadenze keep its computed
    // schedule.
    if (righe.isEmpty()) return false;
    // Position in the select list: 2 is ImportoEuro, 1 is Importo.
    const int importo = StessoCodice(psScadValuta, "N") ? 2 : 1;
    // Collected apart and assigned at the end, so the stored schedule replaces the old one whole
    // and a failure halfway leaves rate as it was.
    Rate lette;
    for (const QList<QVariant>& riga : righe) {
        lette.date.append(UtilComuni::ConvData(riga.value(0)));
        lette.importi.append(UtilComuni::ConvDouble(riga.value(importo)));
        lette.tipi.append(riga.value(3).toString());
        ++lette.numero;
    }
    rate = lette;
    return true;
}

void MostraErroriCalcolo(const QString& errori)
{
    RichiestaMsgCom richiesta;
    richiesta.psLabel = QStringLiteral("Errori nel calcolo scadenze: ") + QStringLiteral("\r\n") + errori;
    msgCom(richiesta);
}

// The document references a row carries: those of the corrected document on
// a variation note that asks for them and names them, else its own.
struct Riferimenti {
    QString prefisso;
    QString numero;
    QVariant data;
};

// All four conditions must hold; if the original's prefix or date is empty, the row carries its
// own document's references, never a mixture of the two.
Riferimenti RiferimentiDocumento(const ArgCreaScadenze& a)
{
    const bool originale = StessoCodice(a.psNotaVar, "S") && !UtilComuni::Vuoto(a.psPreDocOrig)
                           && !UtilComuni::Vuoto(a.pvDataDocOrig, TipoData) && a.pbCopiaOrig;
    if (originale) return {a.psPreDocOrig, a.psNumDocOrig, a.pvDataDocOrig};
    return {a.psPreDoc, a.psNumDoc, a.pvDataDoc};
}

// Direction, sign and RagRB under the personal setting "NotaCredInvSegno".
struct Verso {
    QString entrataUscita;
    bool negato = false;
    QString ragRB;
};

// Under "N" the sign alone gives the direction and amounts stay as they are. Under other settings
// Tipo gives the direction and the opposite sign turns the amount negative. For Tipo "3", sign "-"
// and 100, "N" gives "U" with 100, another setting "E" with -100. "T" also forces RagRB to "S".
Verso VersoRata(const ContestoAzienda& contesto, const ArgCreaScadenze& a)
{
    const QString impostazione = a.psNotaCredInvSegno ? *a.psNotaCredInvSegno : LeggiNotaCredInvSegno(contesto);
    const QString tipo = a.pvTipo.toString();
    const bool positivo = StessoCodice(a.psSegno, "+");
    if (StessoCodice(impostazione, "N"))
        return {positivo ? QStringLiteral("E") : QStringLiteral("U"), false, a.psRagRB};
    const bool cliente = StessoCodice(tipo, "3");
    const bool negato = (cliente && !positivo) || (StessoCodice(tipo, "2") && positivo);
    return {cliente ? QStringLiteral("E") : QStringLiteral("U"), negato,
            StessoCodice(impostazione, "T") ? QStringLiteral("S") : a.psRagRB};
}

void ScriviRata(const ContestoAzienda& contesto, RecDat& rs, const QString& nome, const ArgCreaScadenze& a,
                const Verso& verso, const Rate& rate, int i)
{
    const auto imposta = [&](const char* colonna, const QVariant& valore) {
        rs.SetValue(nome, QLatin1String(colonna), valore);
    };
    const Riferimenti rif = RiferimentiDocumento(a);
    const bool senzaProtocollo = UtilComuni::ConvData(a.pvDataProt) == UtilComuni::DataVuota();
    rs.AddNew(nome);
    imposta("Anno", a.piAnno);
    imposta("NumProg", static_cast<qlonglong>(ProssimoNumero(contesto, a.piAnno, QStringLiteral("Scadenze"),
                                                             QStringLiteral("NumProg"), false, true)));
    imposta("Tipo", a.pvTipo);
    imposta("GruppoScad", a.psGruppo);
    imposta("MastroScad", a.psMastro);
    imposta("ContoScad", a.psConto);
    imposta("DataScad", rate.date[i]);
    imposta("Pagamento", a.psPagamento);
    // Instalments that were computed, or stored without a type, fall back on the payment type of
    // the arguments.
    imposta("PagTipo", UtilComuni::Vuoto(rate.tipi[i]) ? a.psPagTipo : rate.tipi[i]);
    imposta("BancaCF", a.psBancaCF);
    imposta("CCorrente", a.psCCorrente);
    // A zero number means no registration, so the column is not set at all.
    if (a.plNumReg != 0) imposta("NumReg", static_cast<qlonglong>(a.plNumReg));
    imposta("AnnoReg", a.piAnnoReg);
    imposta("Prefisso", rif.prefisso);
    imposta("NumDoc", rif.numero);
    imposta("DataDoc", rif.data);
    imposta("PreProt", a.psPreProt);
    imposta("NumProt", a.psNumProt);
    imposta("DataProt", senzaProtocollo ? QVariant(QString()) : a.pvDataProt);
    imposta("Causale", a.psCausale);
    imposta("Rata", i);
    imposta("Moneta", a.psMoneta);
    imposta("Cambio", a.pdCambio);
    // Negated before the conversion below, so the lire and euro amounts carry the same sign as
    // ImportoScad. ImportoFatt stays the invoice total as passed, the same on every instalment.
    const double importo = verso.negato ? -rate.importi[i] : rate.importi[i];
    imposta("RagRB", verso.ragRB);
    imposta("EntrataUscita", verso.entrataUscita);
    imposta("ImportoScad", importo);
    double lire = 0;
    double euro = 0;
    double moneta = 0;
    ConvertiValuta(contesto, importo, a.pdCambio, a.psOperatore, a.psMoneta, lire, euro, moneta, -1, -1, -1,
                   std::nullopt, std::nullopt, std::nullopt, 0, 0, QStringLiteral("E"), QStringLiteral("E"), 0);
    imposta("ImportoScadLire", lire);
    imposta("ImportoScadEuro", euro);
    imposta("ImportoFatt", a.pdTotFattura);
    imposta("ImpPagato", 0);
    imposta("Insoluto", a.pbInsoluto ? QStringLiteral("S") : QStringLiteral("N"));
    imposta("Manuale", QStringLiteral("N"));
    imposta("CIG", a.psCIG);
    imposta("CUP", a.psCUP);
    long numProg = 0;
    UpdateNoKeyDoppia(rs, nome, QStringLiteral("NumProg"), numProg);
}

}  // namespace

QString LeggiNotaCredInvSegno(const ContestoAzienda& contesto)
{
    return LeggiParametro(contesto.menu, QStringLiteral("Scadenze"), QStringLiteral("NotaCredInvSegno"),
                          QStringLiteral("N"))
        .toString();
}

// Returns false both when nothing is stored and when the read fails, the latter after showing the
// error; the output arguments are unchanged in either case. On success the lists keep the dummy
// element at index 0, so the first instalment is at 1.
bool LeggiFatScadenze(const ContestoAzienda& contesto, int piAnno, long plNumRif, QList<QDate>& ptDateScad,
                      QList<double>& pdImporti, QStringList& psPagTipi, int& piNumScad, const QString& psScadValuta)
{
    try {
        Rate rate;
        if (!LeggiRateSalvate(contesto, piAnno, plNumRif, rate, psScadValuta)) return false;
        ptDateScad = rate.date;
        pdImporti = rate.importi;
        psPagTipi = rate.tipi;
        piNumScad = rate.numero;
        return true;
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        return false;
    }
}

void CreaScadenze(const ContestoAzienda& contesto, ArgCreaScadenze& a)
{
    Rate rate;
    QDate decorrenza;
    a.piNerr = 0;
    a.psErr.clear();
    // CalcScadenze works on a copy, so the caller's list stays as passed.
    QList<double> spese = a.pvSpeseScad;
    // Taxable part and VAT go in separately: 122 to pay with 22 of VAT gives 100 and 22, or 100
    // and 0 under split payment.
    CalcScadenze(contesto, UtilComuni::ConvData(a.pvDataDoc), a.pdTotPagare - a.pdTotIva,
                 a.pbSplitPaym ? 0.0 : a.pdTotIva, a.psPagamento, a.psGruppo, a.psMastro, a.psConto, a.piNumDec,
                 rate.date, rate.importi, rate.numero, a.piNerr, a.psErr, a.piTipoSpese, a.puPercSpese, spese,
                 a.puArrotSpese, a.psArrotSpese, a.pdSpeseMin, a.pdSpeseMax, decorrenza, a.pAnagrafiche);
    // The user has been told and no row is written, but nothing is thrown: a caller must look at
    // piNerr to learn of it.
    if (a.piNerr > 0) {
        MostraErroriCalcolo(a.psErr);
        return;
    }
    while (rate.tipi.size() <= rate.numero) rate.tipi.append(QString());
    // The padding above gives each computed instalment an empty type, without which ScriviRata
    // would index past the end of tipi. The result of the read is ignored on purpose: false just
    // means that the computed schedule stands.
    try {
        LeggiRateSalvate(contesto, a.piAnnoFat, a.plNumRifFat, rate, a.psScadValuta);
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        // Thrown again after the message, so that the caller does not take the schedule as
        // written.
        throw;
    }

    RecDat proprio;
    RecDat& rs = a.pRecDat ? *a.pRecDat : proprio;
    QString nome = a.pRecDat ? a.psNomeRs : QString();
    // The condition 1 = 0 selects no rows: the recordset serves only to add. A caller's recordset
    // already open under that name is used again.
    if (!a.pRecDat || !rs.Esiste(nome))
        nome = rs.Open(*contesto.db, contesto.connessione, nome,
                       QStringLiteral("Select * from ") + a.psTabScad + QStringLiteral(" where 1 = 0"), false,
                       RsAggiornabileAvanti);
    Transazione transazione(contesto);
    std::optional<Verso> verso;  // the same for every row: worked out at the first
    for (int i = 1; i <= rate.numero; ++i) {
        // Zero instalments are skipped without renumbering: 100, 0 and 50 give rows with Rata 1
        // and 3.
        if (rate.importi.value(i) == 0) continue;
        if (!verso) verso = VersoRata(contesto, a);
        ScriviRata(contesto, rs, nome, a, *verso, rate, i);
    }
    // Reached only when every row has been written; an exception in the loop bypasses it.
    transazione.Conferma();
}
