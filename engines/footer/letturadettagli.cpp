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

QString Data(const QVariant& valore)
{
    const QDate data = valore.toDate();
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

}  // namespace

bool scCalcPiedeFat::LetturaDettagli(bool pbCalcRitAcc)
{
    msPasso = QStringLiteral("Lettura Dettagli Normali");
    QString sql;
    SqlDettagli(sql, mLavoro.mbGestVuotiCauz);
    msRsDett = Apri(sql);
    if (mgRsPiede->NoRecords(msRsDett)) {
        if (obErrNoDett)
            AccodaErrPiede(0, QStringLiteral("Documento senza dettagli: ") + QString::number(mlNumRif) + u' ' +
                                  QString::number(miAnno));
        return false;
    }
    oiNumSconti = 0;
    const QString d = osTabDett + u'.';
    const QString l = osTabLiv + u'.';
    const bool conLivelli = mbGesTaglie && !UtilComuni::Vuoto(osTabLiv, TipoTesto);
    for (; !mgRsPiede->Eof(msRsDett); mgRsPiede->MoveNext(msRsDett)) {
        const QVariant tipoRiga = Valore(msRsDett, d + QStringLiteral("TipoRiga"));
        if (!Piede::Uguale(tipoRiga, QStringLiteral("A")) && !Piede::Uguale(tipoRiga, QStringLiteral("M"))) continue;
        if (pbCalcRitAcc && !Piede::Uguale(Valore(msRsDett, d + QStringLiteral("SoggRitAcc")), QStringLiteral("S")))
            continue;
        const QString omaggio = Valore(msRsDett, d + QStringLiteral("Omaggio")).toString();
        if (Piede::Uguale(omaggio, QStringLiteral("I"))) obOmaSIvaPres = true;
        if (Piede::Uguale(omaggio, QStringLiteral("S"))) obOmaTotPres = true;

        QString conto = Valore(msRsDett, QStringLiteral("Conto")).toString();
        if (UtilComuni::Vuoto(conto, TipoTesto)) conto = mLavoro.msContoVenDef;
        const QString centro = Valore(msRsDett, d + QStringLiteral("CentroDiCosto")).toString();
        QString competenza;
        const QVariant tipoCompetenza = Valore(msRsDett, d + QStringLiteral("CompGiornMens"));
        const QVariant competenzaDa = Valore(msRsDett, d + QStringLiteral("DataCompDa"));
        if (!UtilComuni::Vuoto(tipoCompetenza, TipoTesto) && !UtilComuni::Vuoto(competenzaDa, TipoData))
            competenza = tipoCompetenza.toString() + Data(competenzaDa) +
                         Data(Valore(msRsDett, d + QStringLiteral("DataCompA")));
        QString chiave = Valore(msRsDett, d + QStringLiteral("Iva")).toString();
        const QString beneUsato = Valore(msRsDett, d + QStringLiteral("BeneUsato")).toString();
        if (Piede::Uguale(msRegimeMargine, QStringLiteral("S")) && !UtilComuni::Vuoto(beneUsato, TipoTesto))
            chiave += QStringLiteral("~§") + beneUsato;

        const bool rigaLivello =
            conLivelli && !UtilComuni::Vuoto(Valore(msRsDett, l + QStringLiteral("Livello1")), TipoTesto);
        const QString origine = rigaLivello ? l : d;
        const Currency valore = Arrotonda(Importo(msRsDett, origine + QStringLiteral("ValTotale")));

        if (!ogIve.obEsiste(chiave)) Piede::AssicuraIva(ogIve, chiave, Piede::LeggiAttributiIva(*mgRsPiede, msRsDett));
        scIva& riga = ogIve.ogIva(chiave);
        Piede::AssicuraConto(riga, conto, centro, competenza);

        const bool perSconto =
            !odScontoPag.isZero() &&
            Piede::Uguale(Valore(msRsDett, d + QStringLiteral("FlScontoPag")), QStringLiteral("S")) && !mbScoPagSuDett;
        if (Piede::Uguale(omaggio, QStringLiteral("I"))) {
            Piede::Aggiungi(riga, perSconto ? &ImportiIva::odSValOmaggioPerSco : &ImportiIva::odSValOmaggio, conto,
                            centro, competenza, valore);
        } else if (Piede::Uguale(omaggio, QStringLiteral("S"))) {
            Piede::Aggiungi(riga, &ImportiIva::odSValOmaggioT, conto, centro, competenza, valore);
        } else {
            Piede::Aggiungi(riga, perSconto ? &ImportiIva::odSValPerSco : &ImportiIva::odSVal, conto, centro,
                            competenza, valore);
            const bool cauzione = mLavoro.mbGestVuotiCauz &&
                                  Piede::Uguale(Valore(msRsDett, QStringLiteral("ArtCauzione")), QStringLiteral("S"));
            if (Piede::Uguale(omaggio, QStringLiteral("N")) && !cauzione) {
                Piede::Aggiungi(riga, &ImportiIva::odMerce, conto, centro, competenza, valore);
                MerceSconti(riga, Importo(msRsDett, origine + QStringLiteral("ValUnitario")),
                            UtilComuni::ConvDouble(Valore(msRsDett, d + QStringLiteral("qta"))),
                            Valore(msRsDett, d + QStringLiteral("ScontoTot")).toString());
            }
        }
    }

    const bool ivati = Piede::Uguale(mLavoro.msPrezziIvati, QStringLiteral("S"));
    mLavoro.mdTotMerceNetta = Currency();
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
        riga.PrepMerceSco(static_cast<int16_t>(n + 1));
        QString testo;
        for (int16_t j = 2; j <= riga.oiNumSconti; ++j) {
            if (j <= n + 1) {
                testo += termini[j - 2];
                aggiungi(j, importoLivello(testo));
                testo += u'+';
            } else {
                aggiungi(j, importoLivello(testo));
            }
        }
    } else {
        if (riga.oiNumSconti == 0) riga.PrepMerceSco(1);
        const double intero = UtilComuni::ArrotondaValore(
            ImportoRigaScontato(unitario, quantita, 0, 0, mLavoro.miNumDec), QStringLiteral("A"), 1, -mLavoro.miNumDec);
        for (int16_t j = 2; j <= riga.oiNumSconti; ++j) aggiungi(j, intero);
    }
    aggiungi(1, ImportoRigaScontato(unitario, quantita, 0, 0, mLavoro.miNumDec));
}
