#include "engines/footer/sccalcpiedefat.h"
#include "engines/footer/utilpiede.h"
#include "frame/arith/confronta_importi.h"
#include "frame/arith/iva.h"
#include "frame/arith/percentuale_piede.h"
#include "frame/messages/msgcom.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

// Step "Calcola ritenuta d'acconto": the withholding tax, from a second
// calculation restricted to what is subject to it, and the pension-fund
// contribution of the expense rows marked as pension fund, which becomes a
// taxable expense unless the contribution is set as not taxable.

bool scCalcPiedeFat::RitenutaCassaPrev(double pdPercRitAcc)
{
    const double percentuale =
        pdPercRitAcc >= 0 ? pdPercRitAcc
                          : UtilComuni::ConvDouble(Valore(msRsTesta, osTabTesta + QStringLiteral(".PercRitAcc")));
    msPasso = QStringLiteral("Calcola ritenuta d'acconto");
    const bool conRitenuta = ConfrontaImporti(percentuale, 0.0, -8) == 1;
    if (conRitenuta) {
        CalcRitAcc(percentuale, mLavoro.miNumDec);
    } else {
        odRitAcc = odTotImpRitAcc = odTotImpRitAccEff = Currency();
    }
    ouPercCassaPrev = ouTotCassaPrev = Currency();
    if (UtilComuni::Vuoto(osTabSpese, TipoTesto)) return true;

    // The expense rows read by step "Lettura Spese", walked again from the first.
    if (mgRsPiede->NoRecords(msRsSpese)) return true;
    mgRsPiede->MoveFirst(msRsSpese);
    const QString s = osTabSpese + u'.';
    const bool ivati = Piede::Uguale(mLavoro.msPrezziIvati, QStringLiteral("S"));
    bool trovata = false;
    for (; !mgRsPiede->Eof(msRsSpese); mgRsPiede->MoveNext(msRsSpese)) {
        if (!Piede::Uguale(Valore(msRsSpese, s + QStringLiteral("CassaPrev")), QStringLiteral("S"))) continue;
        const QString conto = ContoSpesa();
        const Currency massimo = Arrotonda(Importo(msRsSpese, s + QStringLiteral("ImportoMax")));
        const Currency minimo = Arrotonda(Importo(msRsSpese, s + QStringLiteral("ImportoMin")));
        // Without withholding the base is still needed for the contribution.
        if (!conRitenuta && !trovata) CalcRitAcc(percentuale, mLavoro.miNumDec);
        trovata = true;

        Currency importo;
        if (Piede::Uguale(Valore(msRsSpese, QStringLiteral("Spese.TipoAddebito")), QStringLiteral("I"))) {
            // A fixed contribution stays fixed, taxable or not.
            if (AddebitoFisso(massimo, minimo)) importo = Arrotonda(Importo(msRsSpese, s + QStringLiteral("Importo")));
            ouPercCassaPrev = Importo(msRsSpese, QStringLiteral("Spese.Percentuale"));
        } else {
            const double percentualeRiga = UtilComuni::ConvDouble(Valore(msRsSpese, s + QStringLiteral("Percentuale")));
            ouPercCassaPrev = Currency::fromDouble(percentualeRiga);
            importo = Piede::Percentuale(odTotImpRitAcc, percentualeRiga, mLavoro.miNumDec);
            if (massimo > Currency() && importo > massimo) importo = massimo;
            if (minimo > Currency() && importo < minimo) importo = minimo;
            ogSpesePerc.ImpostaValore(RigaSpesa(), QVariant::fromValue(obCassaPrevNoImpon ? Currency() : importo));
        }
        ouTotCassaPrev += importo;
        osCassaPrevGruppo = Valore(msRsSpese, s + QStringLiteral("Gruppo")).toString();
        osCassaPrevMastro = Valore(msRsSpese, s + QStringLiteral("Mastro")).toString();
        osCassaPrevConto = Valore(msRsSpese, s + QStringLiteral("Conto")).toString();
        if (!obCassaPrevNoImpon) {
            scIva& riga = IvaSpesa();
            Piede::AssicuraConto(riga, conto, QString(), QString());
            Piede::Aggiungi(riga, &ImportiIva::odSValSpese, conto, QString(), QString(), importo);
            // With prices including VAT the contribution adds its own amount
            // with VAT: the expenses already spread over the lines exist only
            // with VAT, and recomputing every line from the amounts without
            // VAT would drop them.
            if (ivati) {
                const Currency conIva =
                    riga.obIvaEsente ? importo
                                     : importo + CalcolaIva(importo, riga.odAliquota.toDouble(), mLavoro.miNumDec);
                Piede::Aggiungi(riga, &ImportiIva::odSValIvSpese, conto, QString(), QString(), conIva);
            }
            SommaSpesa(Valore(msRsSpese, QStringLiteral("Spese.RifStampa")).toString(), importo);
        }
    }
    if (!trovata) return true;
    // A contribution whose VAT follows the goods is spread like the other
    // pooled expenses, so that no line "Da ripartire" reaches the callers.
    if (ogIve.obEsiste(Piede::ChiaveDaRipartire)) return RipartizioneIvaSpese();
    CalcIva(mLavoro.msPrezziIvati, mLavoro.miNumDec);
    return true;
}

void scCalcPiedeFat::CalcRitAcc(double pdPercRitAcc, int16_t piNumDec)
{
    scCalcPiedeFat soggetto(m_contesto);
    soggetto.osTabTesta = osTabTesta;
    soggetto.osTabDett = osTabDett;
    soggetto.osTabLiv = osTabLiv;
    soggetto.osTabSpese = osTabSpese;
    soggetto.obErrNoDett = obErrNoDett;
    // What this calculator has read once serves the second one as well: the
    // settings, the stamp-duty table, the column lists and the page, whose
    // rows of the document are the ones this calculation has just read.
    soggetto.mImpostazioni = mImpostazioni;
    soggetto.mTabellaBolli = mTabellaBolli;
    soggetto.mColonne = mColonne;
    soggetto.mPagina = mPagina;
    soggetto.CalcPiedeFat(miAnno, mlNumRif, true, -1);
    if (soggetto.oiNumErrori > 0) {
        RichiestaMsgCom richiesta;
        richiesta.psLabel = soggetto.osErrori + QStringLiteral("Totali ritenuta d'acconto non aggiornati");
        msgCom(richiesta);
        return;
    }
    odTotImpRitAcc = soggetto.odTotImponibile + soggetto.odTotEsente;
    odTotImpRitAccEff = odTotImpRitAcc;
    const double ritenuta = PercentualePiede(odTotImpRitAccEff, pdPercRitAcc, piNumDec);
    odRitAcc = Currency::fromDouble(UtilComuni::ArrotondaValore(ritenuta, QStringLiteral("A"), 1, -piNumDec));
}
