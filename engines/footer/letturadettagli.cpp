/*
 * Turns the document's line rows into amounts on a tree of VAT line, counter-account and
 * cost-centre item. LetturaDettagli opens the rows through ApriParte, makes sure the branch for
 * each accepted row exists, books the rounded value there and passes goods rows to MerceSconti,
 * which spreads them over the discount levels of the same VAT line. The header step has to come
 * first, since it supplies the decimals, default account, payment discount and margin regime read
 * here. The net goods total left in mLavoro is the base for the percentages and limits of the
 * expense step.
 */
#include "engines/footer/sccalcpiedefat.h"
#include "engines/footer/utilpiede.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/iva.h"
#include "frame/arith/sconti.h"
#include "frame/arith/sconto_cascata.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

// Step "Lettura Dettagli Normali": every valued line of the document goes on
// the VAT line of its code, the counter-account of its revenue account and
// the item of its cost centre and accrual, as goods, gift or ordinary value;
// the goods also feed the totals by discount level.

namespace {

// An invalid or missing date becomes an empty string, so an accrual without an end date still
// gives a key made of its type and start date.
QString Data(const QVariant& valore)
{
    const QDate data = valore.toDate();
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

}  // namespace

// Returns false when the document has no rows, queuing an error just when obErrNoDett asks for it.
// With pbCalcRitAcc set, rows not marked "S" in SoggRitAcc are skipped; a document whose rows are
// all skipped still returns true.
bool scCalcPiedeFat::LetturaDettagli(bool pbCalcRitAcc)
{
    msPasso = QStringLiteral("Lettura Dettagli Normali");
    msRsDett = ApriParte(1);
    if (mgRsPiede->NoRecords(msRsDett)) {
        if (obErrNoDett)
            AccodaErrPiede(0, QStringLiteral("Documento senza dettagli: ") + QString::number(mlNumRif) + u' '
                                  + QString::number(miAnno));
        return false;
    }
    oiNumSconti = 0;
    const QString d = osTabDett + u'.';
    const QString l = osTabLiv + u'.';
    const bool conLivelli = mbGesTaglie && !UtilComuni::Vuoto(osTabLiv, TipoTesto);
    // The names built once: the recordset finds a name it was given before at once.
    const QString tipoRigaC = d + QStringLiteral("TipoRiga"), soggRitAccC = d + QStringLiteral("SoggRitAcc"),
                  omaggioC = d + QStringLiteral("Omaggio"), centroC = d + QStringLiteral("CentroDiCosto"),
                  compGiornMensC = d + QStringLiteral("CompGiornMens"), dataCompDaC = d + QStringLiteral("DataCompDa"),
                  dataCompAC = d + QStringLiteral("DataCompA"), ivaC = d + QStringLiteral("Iva"),
                  beneUsatoC = d + QStringLiteral("BeneUsato"), livello1C = l + QStringLiteral("Livello1"),
                  flScontoPagC = d + QStringLiteral("FlScontoPag"), qtaC = d + QStringLiteral("qta"),
                  scontoTotC = d + QStringLiteral("ScontoTot");
    // Index 0 is the line's own column and index 1 that of the level table; rigaLivello picks both
    // pairs, so total and unit value come from the same table.
    const QString valTotaleC[2] = {d + QStringLiteral("ValTotale"), l + QStringLiteral("ValTotale")};
    const QString valUnitarioC[2] = {d + QStringLiteral("ValUnitario"), l + QStringLiteral("ValUnitario")};
    for (; !mgRsPiede->Eof(msRsDett); mgRsPiede->MoveNext(msRsDett)) {
        const QVariant tipoRiga = Valore(msRsDett, tipoRigaC);
        if (!Piede::Uguale(tipoRiga, QStringLiteral("A")) && !Piede::Uguale(tipoRiga, QStringLiteral("M"))) continue;
        if (pbCalcRitAcc && !Piede::Uguale(Valore(msRsDett, soggRitAccC), QStringLiteral("S"))) continue;
        const QString omaggio = Valore(msRsDett, omaggioC).toString();
        if (Piede::Uguale(omaggio, QStringLiteral("I"))) obOmaSIvaPres = true;
        if (Piede::Uguale(omaggio, QStringLiteral("S"))) obOmaTotPres = true;

        QString conto = Valore(msRsDett, QStringLiteral("Conto")).toString();
        if (UtilComuni::Vuoto(conto, TipoTesto)) conto = mLavoro.msContoVenDef;
        const QString centro = Valore(msRsDett, centroC).toString();
        // Part of the item's key: type "G" from 01/01/2024 to 31/03/2024 gives
        // "G01/01/202431/03/2024". Without a type or a start date it stays empty, whatever the end
        // date.
        QString competenza;
        const QVariant tipoCompetenza = Valore(msRsDett, compGiornMensC);
        const QVariant competenzaDa = Valore(msRsDett, dataCompDaC);
        if (!UtilComuni::Vuoto(tipoCompetenza, TipoTesto) && !UtilComuni::Vuoto(competenzaDa, TipoData))
            competenza = tipoCompetenza.toString() + Data(competenzaDa) + Data(Valore(msRsDett, dataCompAC));
        QString chiave = Valore(msRsDett, ivaC).toString();
        const QString beneUsato = Valore(msRsDett, beneUsatoC).toString();
        // Under the margin regime the used-goods mark joins the key, so code "22" with mark "U" is
        // booked on "22~§U", apart from the plain "22" line.
        if (Piede::Uguale(msRegimeMargine, QStringLiteral("S")) && !UtilComuni::Vuoto(beneUsato, TipoTesto))
            chiave += QStringLiteral("~§") + beneUsato;

        const bool rigaLivello = conLivelli && !UtilComuni::Vuoto(Valore(msRsDett, livello1C), TipoTesto);
        const Currency valore = Arrotonda(Importo(msRsDett, valTotaleC[rigaLivello ? 1 : 0]));

        // The attributes are read from the first row that brings a new key; later rows with that
        // key add amounts to the line without reading them again.
        if (!ogIve.obEsiste(chiave)) Piede::AssicuraIva(ogIve, chiave, AttributiIvaRiga(msRsDett, 1));
        scIva& riga = ogIve.ogIva(chiave);
        Piede::AssicuraConto(riga, conto, centro, competenza);

        // With mbScoPagSuDett set, no row goes to the fields subject to the payment discount, even
        // when its own flag is "S".
        const bool perSconto = !odScontoPag.isZero()
                               && Piede::Uguale(Valore(msRsDett, flScontoPagC), QStringLiteral("S")) && !mbScoPagSuDett;
        if (Piede::Uguale(omaggio, QStringLiteral("I"))) {
            Piede::Aggiungi(riga, perSconto ? &ImportiIva::odSValOmaggioPerSco : &ImportiIva::odSValOmaggio, conto,
                            centro, competenza, valore);
        } else if (Piede::Uguale(omaggio, QStringLiteral("S"))) {
            Piede::Aggiungi(riga, &ImportiIva::odSValOmaggioT, conto, centro, competenza, valore);
        } else {
            Piede::Aggiungi(riga, perSconto ? &ImportiIva::odSValPerSco : &ImportiIva::odSVal, conto, centro,
                            competenza, valore);
            // Goods are a second total beside the ordinary value, not a share taken out of it: a
            // row marked "N" adds its value to both. Deposit items, when their handling is on,
            // stay out of the goods and so out of the base for expenses.
            const bool cauzione =
                mLavoro.mbGestVuotiCauz
                && Piede::Uguale(Valore(msRsDett, QStringLiteral("ArtCauzione")), QStringLiteral("S"));
            if (Piede::Uguale(omaggio, QStringLiteral("N")) && !cauzione) {
                Piede::Aggiungi(riga, &ImportiIva::odMerce, conto, centro, competenza, valore);
                MerceSconti(riga, Importo(msRsDett, valUnitarioC[rigaLivello ? 1 : 0]),
                            UtilComuni::ConvDouble(Valore(msRsDett, qtaC)), Valore(msRsDett, scontoTotC).toString());
            }
        }
    }

    const bool ivati = Piede::Uguale(mLavoro.msPrezziIvati, QStringLiteral("S"));
    mLavoro.mdTotMerceNetta = Currency();
    // Runs after the loop so that VAT is taken out once per VAT line, on its summed goods, and not
    // row by row with a rounding each time.
    for (const scIva& riga : ogIve.ocCollIva)
        mLavoro.mdTotMerceNetta +=
            ivati ? ScorporaIva(riga.odMerce, riga.odAliquota.toDouble(), mLavoro.miNumDec) : riga.odMerce;
    return true;
}

// The line's contribution to the goods by discount level: level 1 before any
// discount, level k after the first k-1 terms of the line's cascade (all of
// them for a line with fewer terms).
void scCalcPiedeFat::MerceSconti(scIva& riga, Currency valoreUnitario, double quantita, const QString& sconto)
{
    const double unitario = valoreUnitario.toDouble();
    const int arrotondaUnitario = gbArrUnitIntermedio ? 1 : 0;
    // The discount text of a level becomes one percentage, applied to the whole row. Without
    // intermediate rounding of the unit value, the result is rounded here to the document's
    // decimals.
    const auto importoLivello = [&](const QString& testo) {
        bool errore = false;
        const double percentuale = CalcScontoCascata(testo, errore, 0, 6);
        double importo = ImportoRigaScontato(unitario, quantita, percentuale, arrotondaUnitario, mLavoro.miNumDec);
        if (!gbArrUnitIntermedio)
            importo = UtilComuni::ArrotondaValore(importo, QStringLiteral("A"), 1, -mLavoro.miNumDec);
        return importo;
    };
    const auto aggiungi = [&](int16_t livello, double importo) {
        riga.odMerceSco(livello, riga.odMerceSco(livello) + importo);
    };

    if (!UtilComuni::Vuoto(sconto, TipoTesto) && sconto.trimmed() != u"0") {
        const QStringList termini = UtilComuni::Dividi(sconto, QStringLiteral("+"));
        const auto n = static_cast<int16_t>(termini.size());
        // A cascade of n terms needs n + 1 levels, level 1 being the undiscounted one. For 1 piece
        // at 100 with "10+5" the levels receive 100, 90 and 85.50.
        riga.PrepMerceSco(static_cast<int16_t>(n + 1));
        QString testo;
        for (int16_t j = 2; j <= riga.oiNumSconti; ++j) {
            // The line may hold more levels than this row has terms, left by an earlier row with a
            // longer cascade. Those further levels receive the fully discounted amount, so each
            // level covers this row too.
            if (j <= n + 1) {
                testo += termini[j - 2];
                aggiungi(j, importoLivello(testo));
                testo += u'+';
            } else {
                aggiungi(j, importoLivello(testo));
            }
        }
    } else {
        // An undiscounted row adds its full amount to the levels already there; on a line still
        // without levels it first prepares level 1.
        if (riga.oiNumSconti == 0) riga.PrepMerceSco(1);
        const double intero = UtilComuni::ArrotondaValore(
            ImportoRigaScontato(unitario, quantita, 0, 0, mLavoro.miNumDec), QStringLiteral("A"), 1, -mLavoro.miNumDec);
        for (int16_t j = 2; j <= riga.oiNumSconti; ++j) aggiungi(j, intero);
    }
    aggiungi(1, ImportoRigaScontato(unitario, quantita, 0, 0, mLavoro.miNumDec));
}
