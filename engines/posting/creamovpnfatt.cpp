/*
 * Writes the transit registration of one invoice: header, VAT rows, customer row and balancing
 * rows, then the linked registrations for gifts, advances, allowances, withholding, collection and
 * commissions. A set-up step first gathers accounts, causals, sign and references from the current
 * invoice record and the parameters into an Impianto, which the writing steps then share. Some
 * rows are held back in m_righeRinviate and sent at the end, before the commit. A runtime error
 * becomes a line in the caller's error text and a raised count instead of reaching the caller.
 */
#include "engines/footer/sccalcpiedefat.h"
#include "engines/posting/impianto.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/anno_contabile.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "platform/data/scritturarinviata.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <memory>
#include <optional>

namespace {

// Errors this engine raises itself.
constexpr long ErrAnnoContabile = 1001;
constexpr long ErrContoIva = 1002;

// A document number as text with the "#" format: the whole number when it is
// one (no value and 0 give an empty text), otherwise the text as it stands.
QString NumeroTesto(const QVariant& valore)
{
    // "12" and "12.0" both give "12", "0" gives an empty text, and "12/B" is not a number and
    // comes back unchanged.
    const QString testo = valore.toString().trimmed();
    bool numero = false;
    const double n = testo.toDouble(&numero);
    if (!numero) return testo;
    const qlonglong intero = qRound64(n);
    return intero == 0 ? QString() : QString::number(intero);
}

// The description on one line: the run joins the error lines of several
// invoices, and a driver's text may hold line breaks of its own.
QString UnaRiga(QString testo)
{
    // The pair is replaced first, so that a CR LF becomes one space and not two.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    testo.replace(u'\n', u' ');
    testo.replace(u'\r', u' ');
    return testo;
}

}  // namespace

// With pbTranEsterna the rows belong to the caller's transaction: nothing is confirmed or rolled
// back here, and a rise in piNerr is the caller's sign that the registration is incomplete.
void scContabFat::CreaMovPnFatt(scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal, const QString& psCausale,
                                const QString& psInValuta, const QString& psMoneta, double pdCambio,
                                const QString& psMonetaVal, double pdCambioVal, double pdDiffCambi,
                                const QString& psIvaGruppo, const QString& psIvaMastro, const QString& psIvaConto,
                                QString& psErr, int& piNerr, bool& pbMancaCausRitAtt, bool& pbMancaContoRitAtt,
                                const QString& psNotaVar, bool& pbSplitPaym, bool pbTranEsterna, int32_t* plNumRegPrinc)
{
    pbMancaContoRitAtt = false;
    pbMancaCausRitAtt = false;
    // Declared outside the try block so that the catch can end it.
    std::unique_ptr<Transazione> transazione;
    // Noted before anything is opened, because the closing at the end must touch the recordsets
    // only if this call opened them.
    const bool apreTransito = m_rsTes.isEmpty();  // else the run keeps the transit recordsets open
    // Starts from an empty queue, so rows of an earlier invoice cannot be sent with this one.
    m_righeRinviate.clear();
    try {
        // Set-up comes first because it supplies the accounting year that the number is taken for,
        // and because it can refuse the invoice before the transaction is opened.
        Impianto m;
        Imposta(m, pgPiede, psCausale, psIvaGruppo, psNotaVar);
        m.numReg =
            ProssimoNumero(m_contesto, m.anno, QStringLiteral("MovPnTesFatt"), QStringLiteral("NumReg"), false, true);
        if (apreTransito) ApriTransito();
        if (!pbTranEsterna) transazione = std::make_unique<Transazione>(m_contesto);

        ScriviTestata(m, psCausale, psInValuta, psMoneta, pdCambio, psNotaVar, pbSplitPaym);
        // Handed over as soon as the header is written; a later failure leaves it set, so it does
        // not prove success.
        if (plNumRegPrinc) *plNumRegPrinc = static_cast<int32_t>(m.numReg);
        ScriviRigheIva(m, pgPiede, pgPiedeVal);
        ScriviRigaCliente(m, pgPiede, pgPiedeVal, pdCambio);
        // A detail invoice balances the customer row with a single counterpart row; any other
        // needs revenue, VAT account and exchange difference rows.
        if (m.dettaglio) {
            ScriviRigaCliCorr(m, pgPiede, pgPiedeVal, pdCambio);
        } else {
            ScriviRigheRicavi(m, pgPiede, pgPiedeVal, pdCambio);
            ScriviRigheIvaConto(m, pgPiede, pgPiedeVal, psIvaGruppo, psIvaMastro, psIvaConto, pbSplitPaym, pdCambio);
            ScriviRigaDiffCambi(m, pdDiffCambi, psInValuta, pdCambio);
        }
        ScriviRegCliente(m, m.omaggi, pgPiede.odTotOmaggi, pgPiedeVal.odTotOmaggi, psMonetaVal, pdCambioVal);
        ScriviRegCliente(m, m.anticipi, pgPiede.odAcconto, pgPiedeVal.odAcconto, psMonetaVal, pdCambioVal);
        ScriviRegCliente(m, m.abbuoni, pgPiede.odAbbuono, pgPiedeVal.odAbbuono, psMonetaVal, pdCambioVal);
        ScriviRitenuta(m, pgPiede, pgPiedeVal, psMonetaVal, pdCambioVal, pbMancaCausRitAtt, pbMancaContoRitAtt);
        ScriviIncasso(m, pgPiede, pgPiedeVal, psMonetaVal, pdCambioVal, pbSplitPaym);
        ScriviCommissioni(m, pgPiede, pgPiedeVal);
        // The held-back rows must go before the commit: a refusal here is then caught below and
        // undoes the whole registration.
        ScriviRigheRinviate();

        if (transazione) transazione->Conferma();
    } catch (const ErroreRuntime& errore) {
        // Appended, not assigned: psErr may already carry the lines of other invoices.
        psErr += QStringLiteral("(creaMovpnFatt) Err. n°") + QString::number(UtilComuni::NumeroErrore(errore.numero()))
                 + QStringLiteral(" : ") + UnaRiga(errore.descrizione());
        // Rows not yet sent are dropped, and resetting the unconfirmed transaction rolls back
        // those already written. With an external transaction the reset has nothing to do.
        m_righeRinviate.clear();
        transazione.reset();
        ++piNerr;
    }
    if (apreTransito) ChiudiTransito();
}

// Fills the Impianto from the record the invoice recordset stands on. It writes nothing to the
// database, and its two refusals are raised as errors that CreaMovPnFatt turns into message text.
void scContabFat::Imposta(Impianto& m, scCalcPiedeFat& pgPiede, const QString& psCausale, const QString& psIvaGruppo,
                          const QString& psNotaVar)
{
    m.dettaglio = Uguale(Testo(QStringLiteral("FatTest.FattAccomp")), u"D");
    const QDate dataDoc = UtilComuni::ConvData(Campo(QStringLiteral("FatTest.DataDoc")));
    // The call also fills m.anno, so it has to come before any use of the year; a year of 0 is
    // refused even if the result says open.
    if (AnnoContabile(dataDoc, m.anno) != AnnoContabileAperto || m.anno == 0)
        throw ErroreRuntime(ErrAnnoContabile,
                            QStringLiteral("La data della fattura %1 non è in un anno contabile aperto")
                                .arg(dataDoc.toString(QStringLiteral("dd/MM/yyyy"))),
                            QStringLiteral("CreaMovPnFatt"));
    m.gruppoCli = Testo(QStringLiteral("FatTest.GruppoCli"));
    m.mastroCli = Testo(QStringLiteral("FatTest.MastroCli"));
    m.contoCli = Testo(QStringLiteral("FatTest.ContoCli"));
    m.positivo = Uguale(Testo(QStringLiteral("fattdocumenti.segno")), u"+");
    // Any sign other than "+" counts as negative and gives -1.
    m.fattoreSegno = m.positivo ? 1 : -1;

    m.protocollo.pre = Testo(QStringLiteral("PreDoc"));
    m.protocollo.numero = UtilComuni::ConvNumero(Campo(QStringLiteral("NumDoc")));
    m.protocollo.num = NumeroTesto(Campo(QStringLiteral("NumDoc")));
    m.protocollo.data = UtilComuni::ConvData(Campo(QStringLiteral("DataDoc")));
    // The document reference equals the protocol unless this is a variation note and copying is
    // switched on. The original's date, number and prefix must then all be present: with one
    // missing, none is taken, so the two references are never mixed.
    m.documento = m.protocollo;
    if (Uguale(psNotaVar, u"S") && m_copiaOrigInDoc
        && !UtilComuni::Vuoto(CampoNull(QStringLiteral("DataDocOrig")), TipoData)
        && !UtilComuni::Vuoto(CampoNull(QStringLiteral("NumDocOrig")))
        && !Testo(QStringLiteral("PreDocOrig")).isEmpty()) {
        m.documento.pre = Testo(QStringLiteral("PreDocOrig"));
        m.documento.num = NumeroTesto(Campo(QStringLiteral("NumDocOrig")));
        m.documento.data = UtilComuni::ConvData(Campo(QStringLiteral("DataDocOrig")));
    }
    m.dataReg = dataDoc;
    m.blackList = CampoNull(QStringLiteral("PianoConti.BlackList"));
    m.annoFat = Campo(QStringLiteral("FatTest.Anno"));
    m.numRifFat = Campo(QStringLiteral("FatTest.NumRif"));

    m.gruppoArr = Parametro(u"CauCon.GruppoArr");
    m.mastroArr = Parametro(u"CauCon.MastroArr");
    m.contoArr = Parametro(u"CauCon.ContoArr");
    // Without a causal the fields keep their starting values: no currency setting and main sign
    // "D".
    const auto leggiCausale = [this](ContoCausale& c) {
        if (c.causale.isEmpty()) return;
        const QVariantList v = CampiDellaCausale(c.causale, {QStringLiteral("InValuta"), QStringLiteral("SegnoPrinc")});
        c.inValuta = v[0].toString();
        c.segnoPrinc = v[1].toString();
    };
    const auto contoCausale = [&](const char16_t* gruppo, const char16_t* mastro, const char16_t* conto,
                                  const char16_t* causale) {
        ContoCausale c{Parametro(gruppo),  Parametro(mastro), Parametro(conto),
                       Parametro(causale), QString(),         QStringLiteral("D")};
        leggiCausale(c);
        return c;
    };
    m.omaggi =
        contoCausale(u"CauCon.GruppoOmaggi", u"CauCon.MastroOmaggi", u"CauCon.ContoOmaggi", u"CauCon.CausOmaggi");
    m.anticipi = contoCausale(u"CauCon.GruppoAnt", u"CauCon.MastroAnt", u"CauCon.ContoAnt", u"CauCon.CausAnticipi");
    m.abbuoni =
        contoCausale(u"CauCon.GruppoAbbPass", u"CauCon.MastroAbbPass", u"CauCon.ContoAbbPass", u"CauCon.CausAnticipi");
    m.incasso = {Testo(QStringLiteral("PagTipi.Gruppo")),
                 Testo(QStringLiteral("PagTipi.Mastro")),
                 Testo(QStringLiteral("PagTipi.Conto")),
                 Testo(QStringLiteral("PagTipi.Causale")),
                 QString(),
                 QStringLiteral("D")};
    // An empty account replaces all three parts together, so a group from the payment type is not
    // combined with an account from the parameters.
    if (m.incasso.conto.isEmpty()) {
        m.incasso.gruppo = Parametro(u"CauCon.GruppoCassaCont");
        m.incasso.mastro = Parametro(u"CauCon.MastroCassaCont");
        m.incasso.conto = Parametro(u"CauCon.ContoCassaCont");
    }
    // The causal falls back on its own, whatever the account did, and before the read below, which
    // needs the final code.
    if (m.incasso.causale.isEmpty()) m.incasso.causale = Parametro(u"CauCon.CausIncasso");
    leggiCausale(m.incasso);

    const QVariantList causale =
        CampiDellaCausale(psCausale, {QStringLiteral("Trasportatori"), QStringLiteral("CausRit")});
    m.trasportatori = causale[0].toString();
    m.causRit = causale[1].toString();

    // Without a VAT account the VAT of the invoice would have no row and the
    // registration would not balance: the invoice is refused before anything is written.
    if (!m.dettaglio && !pgPiede.odTotIva.isZero() && psIvaGruppo.isEmpty())
        throw ErroreRuntime(
            ErrContoIva,
            QStringLiteral("Manca il conto IVA vendite della causale %1: indicarlo nella causale o nei "
                           "conti comuni (CauCon.GruppoIvaVen, CauCon.MastroIvaVen, CauCon.ContoIvaVen)")
                .arg(psCausale),
            QStringLiteral("CreaMovPnFatt"));
}
