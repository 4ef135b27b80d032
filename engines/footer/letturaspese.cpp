#include "engines/footer/sccalcpiedefat.h"
#include "engines/footer/utilpiede.h"
#include "frame/arith/confronta_importi.h"
#include "frame/arith/sconti.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

// Step "Lettura Spese": each expense row valued as a percentage of the goods,
// by weight or as a fixed amount within its limits, booked on its own VAT
// line and expense account, or on the pooled line "Da ripartire" when its VAT
// follows the goods; a bill-stamp row only sets the stamp data. Then the
// payment-discount and VAT passes.

void scCalcPiedeFat::LetturaSpese(bool pbCalcRitAcc)
{
    msPasso = QStringLiteral("Lettura Spese");
    mLavoro.mbBolloDaSpesa = false;
    if (!UtilComuni::Vuoto(osTabSpese, TipoTesto)) {
        // The rows stay open for the pension-fund rows of the withholding step.
        msRsSpese = ApriParte(2);
        const QString s = osTabSpese + u'.';
        for (; !mgRsPiede->Eof(msRsSpese); mgRsPiede->MoveNext(msRsSpese)) {
            if (Piede::Uguale(Valore(msRsSpese, s + QStringLiteral("CassaPrev")), QStringLiteral("S"))) continue;
            if (pbCalcRitAcc
                && !Piede::Uguale(Valore(msRsSpese, s + QStringLiteral("SoggRitAcc")), QStringLiteral("S")))
                continue;
            if (Piede::Uguale(Valore(msRsSpese, s + QStringLiteral("TipoAddebito")), QStringLiteral("T"))) {
                if (Piede::Uguale(mLavoro.msTipoEffetto, QStringLiteral("3"))) BolloDaSpesa();
                continue;
            }
            const QString conto = ContoSpesa();
            scIva& riga = IvaSpesa();
            Piede::AssicuraConto(riga, conto, QString(), QString());

            const Currency massimo = Arrotonda(Importo(msRsSpese, s + QStringLiteral("ImportoMax")));
            const Currency minimo = Arrotonda(Importo(msRsSpese, s + QStringLiteral("ImportoMin")));
            const QVariant tipoAddebito = Valore(msRsSpese, QStringLiteral("Spese.TipoAddebito"));
            Currency importo;
            if (Piede::Uguale(tipoAddebito, QStringLiteral("P")) || Piede::Uguale(tipoAddebito, QStringLiteral("S"))) {
                if (Piede::Uguale(tipoAddebito, QStringLiteral("P")))
                    importo = Piede::Percentuale(
                        mLavoro.mdTotMerceNetta,
                        UtilComuni::ConvDouble(Valore(msRsSpese, s + QStringLiteral("Percentuale"))), mLavoro.miNumDec);
                else
                    importo = Piede::Moltiplica(
                        Importo(msRsSpese, s + QStringLiteral("Importo")),
                        UtilComuni::ConvDouble(Valore(msRsTesta, osTabTesta + QStringLiteral(".Peso"))),
                        mLavoro.miNumDec);
                if (massimo > Currency() && importo > massimo) importo = massimo;
                if (minimo > Currency() && importo < minimo) importo = minimo;
                ogSpesePerc.ImpostaValore(RigaSpesa(), QVariant::fromValue(importo));
            } else if (AddebitoFisso(massimo, minimo)) {
                importo = Arrotonda(Importo(msRsSpese, s + QStringLiteral("Importo")));
            }

            const bool soggettaSconto =
                !odScontoPag.isZero()
                && Piede::Uguale(Valore(msRsSpese, QStringLiteral("Spese.SoggScontoPagam")), QStringLiteral("S"));
            if (soggettaSconto && mbScoPagSuDett)
                importo = ApplicaSconto(importo, odScontoPag.toDouble(), mLavoro.miNumDec, 1);
            Piede::Aggiungi(
                riga, soggettaSconto && !mbScoPagSuDett ? &ImportiIva::odSValSpesePerSco : &ImportiIva::odSValSpese,
                conto, QString(), QString(), importo);
            SommaSpesa(Valore(msRsSpese, QStringLiteral("Spese.RifStampa")).toString(), importo);
        }
    }
    if (Piede::Uguale(mLavoro.msPrezziIvati, QStringLiteral("S"))) CalcIvSpese(mLavoro.miNumDec);
    if (!ogIve.obEsiste(Piede::ChiaveDaRipartire)) CalcScontoPag(mLavoro.msPrezziIvati, mLavoro.miNumDec);
    CalcIva(mLavoro.msPrezziIvati, mLavoro.miNumDec);
}

// The stamp of bills of exchange defined by an expense row of the document.
void scCalcPiedeFat::BolloDaSpesa()
{
    const QString s = osTabSpese + u'.';
    mLavoro.mbBolli = true;
    mLavoro.mbBolloDaSpesa = true;
    mLavoro.msIvaBollo = Valore(msRsSpese, s + QStringLiteral("Iva")).toString();
    osGruppoBol = Valore(msRsSpese, QStringLiteral("spese.gruppo")).toString();
    osMastroBol = Valore(msRsSpese, QStringLiteral("spese.Mastro")).toString();
    osContoBol = Valore(msRsSpese, QStringLiteral("spese.conto")).toString();
    mLavoro.msContoBollo = osGruppoBol + osMastroBol + osContoBol;
    mLavoro.mdPercBolloTratte =
        Currency::fromDouble(UtilComuni::ConvDouble(Valore(msRsSpese, s + QStringLiteral("Percentuale"))));
    mLavoro.mdArrotondBollo = Importo(msRsSpese, QStringLiteral("spese.ImportoLire"));
    mLavoro.msBolloSpesaSoggSco = Valore(msRsSpese, QStringLiteral("spese.SoggScontoPagam")).toString();
    mLavoro.msBolloSpesaSoggSco.replace(u'N', u'5');
    mLavoro.mdBolloSpesaMin = UtilComuni::ConvDouble(Valore(msRsSpese, QStringLiteral("spese.ImportoMin")));
    mLavoro.mdBolloSpesaMax = UtilComuni::ConvDouble(Valore(msRsSpese, QStringLiteral("spese.ImportoMax")));
}

// The expense account of the current expense row: group, ledger and account of the master.
QString scCalcPiedeFat::ContoSpesa() const
{
    return Valore(msRsSpese, QStringLiteral("spese.gruppo")).toString()
           + Valore(msRsSpese, QStringLiteral("spese.Mastro")).toString()
           + Valore(msRsSpese, QStringLiteral("spese.conto")).toString();
}

// The VAT line of the current expense row: its own VAT code, or the pooled
// line when the master spreads its VAT over the goods ("R").
scIva& scCalcPiedeFat::IvaSpesa()
{
    QString chiave;
    Piede::AttributiIva attributi = AttributiIvaRiga(msRsSpese, 2);
    if (Piede::Uguale(Valore(msRsSpese, QStringLiteral("Spese.AddebitoIva")), QStringLiteral("R"))) {
        chiave = Piede::ChiaveDaRipartire;
        attributi = Piede::AttributiDaRipartire(attributi.applBolloEse);
    } else {
        chiave = Valore(msRsSpese, osTabSpese + QStringLiteral(".Iva")).toString();
    }
    return Piede::AssicuraIva(ogIve, chiave, attributi);
}

// A fixed charge applies by the goods total against its limits: between
// them when both are set, up to a lone minimum, from a lone maximum, always
// without limits.
bool scCalcPiedeFat::AddebitoFisso(Currency pdMax, Currency pdMin) const
{
    const bool conMax = pdMax > Currency();
    const bool conMin = pdMin > Currency();
    if (conMax && conMin)
        return ConfrontaImporti(pdMin, mLavoro.mdTotMerceNetta, -8) <= 0
               && ConfrontaImporti(mLavoro.mdTotMerceNetta, pdMax, -8) <= 0;
    if (conMin) return ConfrontaImporti(mLavoro.mdTotMerceNetta, pdMin, -8) <= 0;
    if (conMax) return ConfrontaImporti(mLavoro.mdTotMerceNetta, pdMax, -8) >= 0;
    return true;
}

void scCalcPiedeFat::SommaSpesa(const QString& psRifStampa, Currency pdImporto)
{
    if (!ogSpese.Esiste(psRifStampa)) ogSpese.ImpostaValore(psRifStampa, QVariant::fromValue(Currency()));
    ogSpese.ImpostaValore(psRifStampa,
                          QVariant::fromValue(Currency::fromVariant(ogSpese.LeggiValore(psRifStampa)) + pdImporto));
    odTotSpese += pdImporto;
}

// The key of the current expense row in ogSpesePerc: its row number as text.
QString scCalcPiedeFat::RigaSpesa() const
{
    return QString::number(UtilComuni::ConvNumero(Valore(msRsSpese, osTabSpese + QStringLiteral(".Riga"))));
}
