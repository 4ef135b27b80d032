/*
 * Decides whether a stock lot is open ("A") or closed ("C") from its balances in the warehouses it
 * moved through, and writes that state to Lotti. AggLottiDocRipr works out the operation and the
 * warehouses from a document header and hands over to AggStatoLottiDoc, which reads the document's
 * lots from two tables and drops those with the same quantity in both. ChiudiRiapriLotto then
 * computes the state of each lot left, and ChiusoLotto stores it. Quantities serve only to find
 * the changed lots: on this path no document quantity is added to the balances.
 */
#include "engines/stock/datimag.h"
#include "engines/stock/lotti.h"
#include "frame/arith/confronta_importi.h"
#include "frame/messages/msgerrori.h"

using namespace Mag;

namespace {

IdentitaLotto IdentitaDi(const Riga& riga)
{
    // The braces fill IdentitaLotto by position, so this order must follow its fields. All six
    // values make the identity: the same Lotto under another article or account is another lot.
    return {Txt(riga, QStringLiteral("Articolo")),     Txt(riga, QStringLiteral("GruppoCliFor")),
            Txt(riga, QStringLiteral("MastroCliFor")), Txt(riga, QStringLiteral("ContoCliFor")),
            Txt(riga, QStringLiteral("Lotto")),        Int(riga, QStringLiteral("NrProgLotto"))};
}

// The text starts with And, so the query it is added to must already have a Where.
QString CondizioneLotto(const ContestoAzienda& contesto, const IdentitaLotto& lotto, const QString& tabella)
{
    // One arg call replaces all the markers in a single pass. With chained calls, a lot code that
    // holds "%2" would itself be taken for a marker.
    return QStringLiteral(
               " And %1.Lotto = %2 And %1.NrProgLotto = %3 And %1.Articolo = %4 And %1.GruppoCliFor = %5"
               " And %1.MastroCliFor = %6 And %1.ContoCliFor = %7")
        .arg(tabella, contesto.Lit(lotto.lotto, TipoTesto), contesto.Lit(lotto.nrProg, TipoIntero),
             contesto.Lit(lotto.articolo, TipoTesto), contesto.Lit(lotto.gruppo, TipoTesto),
             contesto.Lit(lotto.mastro, TipoTesto), contesto.Lit(lotto.conto, TipoTesto));
}

// Every warehouse in which the lot moved: movements by their causal's sides,
// DDTs by their source and, through transfer rows, their destination.
QString SqlMagazziniLotto(const ContestoAzienda& contesto, const IdentitaLotto& lotto)
{
    QStringList select;
    for (const char* tabella : {"MovMagRintraccia", "MovMagRintracciaApp"}) {
        const QString t = QLatin1String(tabella);
        // Each side is tested on its own: a causal with 'M' in both Prov and Dest gives two
        // warehouses, one with 'M' in neither gives none.
        for (const auto& [colonna, lato] : {std::pair{"MagazzinoProv", "Prov"}, std::pair{"MagazzinoDest", "Dest"}}) {
            select << QStringLiteral(
                          "Select MovMagTes.%1 as Magazzino FROM (MovMagTes INNER JOIN %2 ON MovMagTes.NumReg = "
                          "%2.NumReg AND MovMagTes.Anno = %2.Anno) INNER JOIN MagCausali ON MovMagTes.MagCausale = "
                          "MagCausali.MagCausale WHERE MagCausali.%3 = 'M'")
                              .arg(QLatin1String(colonna), t, QLatin1String(lato))
                          + CondizioneLotto(contesto, lotto, t);
        }
    }
    for (const char* tabella : {"DdtRintraccia", "DdtRintracciaApp"}) {
        const QString t = QLatin1String(tabella);
        // The test 1 = 1 is there only to give CondizioneLotto a Where to follow.
        const QString base = QStringLiteral(
                                 " FROM (DdtTest INNER JOIN %1 ON DdtTest.NumRif = %1.NumReg AND DdtTest.Anno = "
                                 "%1.Anno) WHERE 1 = 1")
                                 .arg(t)
                             + CondizioneLotto(contesto, lotto, t);
        select << QStringLiteral("Select DdtTest.MagazzProv as Magazzino") + base;
        // TipOpe is read from the lot row, not from the header, so one DDT can give its
        // destination for one lot and not for another.
        select << QStringLiteral("Select DdtTest.MagazzDest as Magazzino") + base
                      + QStringLiteral(" And %1.TipOpe = 'I'").arg(t);
    }
    // Union drops repeated rows, so a warehouse found by several selects comes once.
    // ChiudiRiapriLotto relies on it: a repeated warehouse would have its balance counted twice in
    // the totals.
    return select.join(QStringLiteral(" UNION "));
}

}  // namespace

void NuovoLottoMod(const IdentitaLotto& lotto, double qta, const QString& chiave, CollezioneLotti& collezione)
{
    collezione.append({lotto, qta, chiave});
}

// Adds the document's lots to the collection, which is not emptied first. Rows of the same lot
// become one element: quantities 3 and 2 give a single 5. After false the error has been shown and
// the collection must not be taken for the document's content.
bool LeggiLottiDoc(const ContestoAzienda& contesto, CollezioneLotti& collezione, int piAnno, long plNumReg,
                   const QString& psTabella)
{
    try {
        const QList<Riga> righe =
            LeggiRighe(contesto, QStringLiteral("Select * from ") + psTabella + QStringLiteral(" Where ")
                                     + ChiaveMov(contesto, piAnno, plNumReg));
        for (const Riga& riga : righe) {
            const IdentitaLotto lotto = IdentitaDi(riga);
            QString chiave = QStringLiteral("0");
            bool trovato = false;
            for (scLottiMod& elemento : collezione) {
                if (elemento.lotto == lotto) {
                    elemento.odQta += Num(riga, QStringLiteral("Qta"));
                    trovato = true;
                    break;
                }
                // A lot that is not found leaves this loop with the key of the last element plus
                // one: after keys 0 and 1 comes 2. In an empty collection the key stays 0.
                chiave = QString::number(elemento.osKey.toLong() + 1);
            }
            if (!trovato) NuovoLottoMod(lotto, Num(riga, QStringLiteral("Qta")), chiave, collezione);
        }
        return true;
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        return false;
    }
}

// Keeps only the lots that differ between the two collections, each of them once. With old A 5, B
// 3, C 2 and new A 5, B 4, D 1, the old collection ends with B and C and the new one with D. It
// needs each lot at most once per collection, as LeggiLottiDoc builds them from an empty one.
void ConfrontaLotti(CollezioneLotti& vecchi, CollezioneLotti& nuovi)
{
    for (qsizetype i = 0; i < vecchi.size();) {
        bool rimosso = false;
        for (qsizetype j = 0; j < nuovi.size(); ++j) {
            if (!(nuovi[j].lotto == vecchi[i].lotto)) continue;
            if (ConfrontaImporti(vecchi[i].odQta, nuovi[j].odQta, -8) == 0) {
                vecchi.removeAt(i);
                rimosso = true;
            }
            // The new entry goes even when the quantities differ, because the old one already
            // stands for the lot. The loop must stop here, since the removal has shifted the
            // elements after j.
            nuovi.removeAt(j);
            break;
        }
        // After a removal the next lot has moved into position i, so the index must not advance.
        if (!rimosso) ++i;
    }
}

// A lot whose Chiuso is 'F' keeps that mark, whatever state ChiudiRiapriLotto has worked out.
void ChiusoLotto(const ContestoAzienda& contesto, const IdentitaLotto& lotto, const QString& psChiuso)
{
    Esegui(contesto, QStringLiteral("Update Lotti Set Chiuso = ") + contesto.Lit(psChiuso, TipoTesto)
                         + QStringLiteral(" Where Articolo = ") + contesto.Lit(lotto.articolo, TipoTesto)
                         + QStringLiteral(" And GruppoCliFor = ") + contesto.Lit(lotto.gruppo, TipoTesto)
                         + QStringLiteral(" And MastroCliFor = ") + contesto.Lit(lotto.mastro, TipoTesto)
                         + QStringLiteral(" And ContoCliFor = ") + contesto.Lit(lotto.conto, TipoTesto)
                         + QStringLiteral(" And Lotto = ") + contesto.Lit(lotto.lotto, TipoTesto)
                         + QStringLiteral(" And NrProgLotto = ") + contesto.Lit(lotto.nrProg, TipoIntero)
                         + QStringLiteral(" And Chiuso <> 'F'"));
}

// Returns "A" if some warehouse has stock left or the lot has no recorded warehouse, "C"
// otherwise, and an empty string if a balance could not be computed. The operation is "C" for a
// load, "S" for an unload and "I" for both. With pbAggiorna false the state is only returned, not
// stored.
QString ChiudiRiapriLotto(const ContestoAzienda& contesto, const QString& psTipOpe, const QString& psMagScarico,
                          const QString& psMagCarico, const IdentitaLotto& lotto, int piAnno, long plNumReg,
                          long plRigLiv, const QString& psFileEscl, double pdQtaDoc, const QString& psTipoDoc,
                          bool pbAggiorna, SaldiLotto* totali)
{
    // Slots 1 and 2 hold the load and unload warehouses still to be examined. The loop below
    // empties a slot once it has met that warehouse, and what is left is examined after it.
    QString elenco[3] = {QString(), psMagCarico, psMagScarico};
    const bool carica = Uguale(psTipOpe, "C") || Uguale(psTipOpe, "I");
    const bool scarica = Uguale(psTipOpe, "S") || Uguale(psTipOpe, "I");
    SaldiLotto somma;
    bool nienteGiacenza = true;
    // False when the balance of the warehouse could not be computed.
    auto esamina = [&](const QString& magazzino, bool latoCarico, bool latoScarico) {
        SaldiLotto saldi;
        if (!SaldoLotto(contesto, magazzino, lotto, saldi, psFileEscl, piAnno, plNumReg, plRigLiv, psTipoDoc))
            return false;
        double b = saldi.saldo;
        // The document quantity always moves the balance, while psFileEscl picks the partial total
        // that follows it. With a balance of 10, an unload of 4 and "d", the balance becomes 6 and
        // scaricoDdt grows by 4.
        if (latoCarico) {
            b += pdQtaDoc;
            if (Uguale(psFileEscl, "m") || Uguale(psFileEscl, "ma")) saldi.caricoMov += pdQtaDoc;
            if (Uguale(psFileEscl, "d") || Uguale(psFileEscl, "da")) saldi.caricoDdt += pdQtaDoc;
        }
        if (latoScarico) {
            b -= pdQtaDoc;
            if (Uguale(psFileEscl, "m") || Uguale(psFileEscl, "ma")) saldi.scaricoMov += pdQtaDoc;
            if (Uguale(psFileEscl, "d") || Uguale(psFileEscl, "da")) saldi.scaricoDdt += pdQtaDoc;
            if (Uguale(psFileEscl, "f") || Uguale(psFileEscl, "fa")) saldi.scaricoFat += pdQtaDoc;
        }
        saldi.saldo = b;
        somma += saldi;
        // One warehouse with stock is enough to keep the lot open. Stock is not netted between
        // warehouses: balances of 5 and -5 leave it open although they sum to 0.
        if (ConfrontaImporti(b, 0.0, -8) == 1) nienteGiacenza = false;
        return true;
    };
    const QList<Riga> magazzini = LeggiRighe(contesto, SqlMagazziniLotto(contesto, lotto));
    // Without recorded warehouses there is nothing to show that the lot is used up, so it stays
    // open.
    if (magazzini.isEmpty()) nienteGiacenza = false;
    for (const Riga& riga : magazzini) {
        const QString w = Txt(riga, QStringLiteral("Magazzino"));
        const bool latoCarico = carica && Uguale(w, psMagCarico);
        const bool latoScarico = scarica && Uguale(w, psMagScarico);
        // Leaving here skips both the totals and the update: a state drawn from only some of the
        // warehouses could close a lot that still has stock elsewhere.
        if (!esamina(w, latoCarico, latoScarico)) return QString();
        if (latoCarico) elenco[1].clear();
        if (latoScarico) elenco[2].clear();
    }
    // A warehouse the lot has not yet moved through is missing from the query, but the document
    // quantity may be about to enter or leave it.
    if (!UtilComuni::Vuoto(elenco[1]) && carica && !esamina(elenco[1], true, false)) return QString();
    if (!UtilComuni::Vuoto(elenco[2]) && scarica && !esamina(elenco[2], false, true)) return QString();
    if (totali) *totali = somma;
    const QString stato = nienteGiacenza ? QStringLiteral("C") : QStringLiteral("A");
    if (pbAggiorna) ChiusoLotto(contesto, lotto, stato);
    return stato;
}

// Returns -1 if the lots could not be read, otherwise the number of lots left without a computed
// state, so 0 means that none failed. A lot that fails does not stop the others.
int AggStatoLottiDoc(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTabLotti,
                     const QString& psTabLottiApp, const QString& psTipOpe, const QString& psMagScarico,
                     const QString& psMagCarico, const QString& psTipoDoc)
{
    CollezioneLotti vecchi;
    CollezioneLotti nuovi;
    if (!LeggiLottiDoc(contesto, vecchi, piAnno, plNumReg, psTabLotti)
        || !LeggiLottiDoc(contesto, nuovi, piAnno, plNumReg, psTabLottiApp))
        return -1;
    ConfrontaLotti(vecchi, nuovi);
    int nonDecisi = 0;
    for (const CollezioneLotti* collezione : {&vecchi, &nuovi}) {
        for (const scLottiMod& elemento : *collezione) {
            // The empty file code and the zero quantity leave each balance as SaldoLotto gives it.
            // Only the identity of the element is used here, not its quantity.
            if (ChiudiRiapriLotto(contesto, psTipOpe, psMagScarico, psMagCarico, elemento.lotto, piAnno, plNumReg, -1,
                                  QString(), 0, psTipoDoc, true)
                    .isEmpty())
                ++nonDecisi;
        }
    }
    return nonDecisi;
}

// Takes the operation and the warehouses from the document header instead of from the caller. It
// returns 0 also when there is nothing to do, otherwise the result of AggStatoLottiDoc.
int AggLottiDocRipr(const ContestoAzienda& contesto, int piAnno, long plNumRif, const QString& psTabTesta,
                    const QString& psTabLotti, const QString& psTabLottiApp, const QString& psTipoDoc,
                    const QString& psCausaliNoMovCar)
{
    const QString& h = psTabTesta;
    // The left joins keep the header row even when its document type or causal is missing. The
    // causal fields are then null, and the tests below decide on them.
    const auto testata = LeggiRiga(
        contesto,
        QStringLiteral(
            "Select %1.MagazzProv, %1.MagazzDest, %1.GruppoCli, %1.MastroCli, %1.ContoCli, MagCausali.*, "
            "FattDocumenti.Interno FROM (%1 LEFT JOIN FattDocumenti ON %1.FattDocumento = FattDocumenti.FattDocumento)"
            " LEFT JOIN MagCausali ON FattDocumenti.MagCausale = MagCausali.MagCausale Where %1.Anno = %2 And "
            "%1.NumRif = %3")
            .arg(h, contesto.Lit(piAnno, TipoIntero), contesto.Lit(static_cast<qlonglong>(plNumRif), TipoLungo)));
    if (!testata) return 0;
    const Riga& t = *testata;
    const QString tipoMov = Txt(t, QStringLiteral("TipoMov"));
    const QString tipOpe = TipoOpeLotto(tipoMov, Txt(t, QStringLiteral("CarScar")), Txt(t, QStringLiteral("Segno")),
                                        Txt(t, QStringLiteral("MagCausale")), psCausaliNoMovCar);
    if (UtilComuni::Vuoto(tipOpe) || Uguale(tipoMov, "V")) return 0;
    // An internal document has a warehouse as its counterpart, any other the account as group,
    // master and account joined by dashes, for example "C-10-25".
    const QString controparte = Uguale(Txt(t, QStringLiteral("Interno")), "S")
                                    ? Txt(t, QStringLiteral("MagazzDest"))
                                    : Txt(t, QStringLiteral("GruppoCli")) + u'-' + Txt(t, QStringLiteral("MastroCli"))
                                          + u'-' + Txt(t, QStringLiteral("ContoCli"));
    const LuoghiLotto luoghi =
        ContoProdLotto(contesto, tipOpe, Txt(t, QStringLiteral("Prov")), Txt(t, QStringLiteral("Dest")),
                       Txt(t, QStringLiteral("MagazzProv")), controparte);
    return AggStatoLottiDoc(contesto, piAnno, plNumRif, psTabLotti, psTabLottiApp, tipOpe, luoghi.magScarico,
                            luoghi.magCarico, psTipoDoc);
}
