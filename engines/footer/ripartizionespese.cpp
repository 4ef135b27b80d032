#include "engines/footer/sccalcpiedefat.h"
#include "engines/footer/utilpiede.h"
#include "frame/arith/esatta.h"
#include "frame/arith/iva.h"
#include "platform/util/utilcomuni.h"

#include <functional>
#include <initializer_list>

// Step "Ripartizione IVA spese": the expenses pooled on the line "Da
// ripartire" move onto the document's real VAT lines in proportion to their
// taxable amounts (all onto the first line when every real line is exempt),
// and the pooled line goes. The last line that takes a share takes what the
// rounded shares leave, so that the pool is distributed to the cent.

namespace {

using Quota = std::function<Currency(Currency)>;

// Moves the fields of every counter-account of the pool, and of its item
// without centre and accrual, onto the same account of the line.
void RiportaConti(const scIva& pool, scIva& riga, std::initializer_list<Currency ImportiIva::*> campi,
                  const Quota& quota)
{
    for (const scControP& conto : pool.ocCollControPte) {
        Piede::AssicuraConto(riga, conto.osConto, QString(), QString());
        for (Currency ImportiIva::*campo : campi) {
            riga.ImportoCP(campo, conto.osConto, true, QString(), QString()) += quota(conto.*campo);
            riga.ImportoCP(campo, conto.osConto, false, QString(), QString()) +=
                quota(conto.ogCdcComp(QString(), QString()).*campo);
        }
    }
}

}  // namespace

bool scCalcPiedeFat::RipartizioneIvaSpese()
{
    msPasso = QStringLiteral("Ripartizione IVA spese");
    obFattEsente = true;
    bool righeReali = false;
    QString primaIva;
    Currency totale;
    for (const scIva& riga : ogIve.ocCollIva) {
        if (riga.osIva == Piede::ChiaveDaRipartire) continue;
        if (!riga.obIvaEsente) obFattEsente = false;
        if (primaIva.isEmpty()) primaIva = riga.osIva;
        righeReali = true;
        totale += riga.odImpon;
    }
    if (!ogIve.obEsiste(Piede::ChiaveDaRipartire)) return true;
    if (!righeReali) {
        AccodaErrPiede(0, QStringLiteral("Spese da ripartire sull'IVA delle righe, ma il doc. ")
                              + QString::number(mlNumRif) + u' ' + QString::number(miAnno)
                              + QStringLiteral(" non ha righe valorizzate"));
        return false;
    }
    const scIva& pool = ogIve.ogIva(Piede::ChiaveDaRipartire);
    if (obFattEsente)
        AccorpaSpese(pool, ogIve.ogIva(primaIva));
    else
        DistribuisciSpese(pool, totale);
    ogIve.ocCollIva.Rimuovi(Piede::ChiaveDaRipartire);
    CalcScontoPag(mLavoro.msPrezziIvati, mLavoro.miNumDec);
    CalcIva(mLavoro.msPrezziIvati, mLavoro.miNumDec);
    return true;
}

// Every real line is exempt: the whole pool goes to the first one, at line
// level and on the expense accounts, in both the plain and the VAT-inclusive
// amounts (which are equal on an exempt line).
void scCalcPiedeFat::AccorpaSpese(const scIva& pool, scIva& prima)
{
    const Quota intera = [this](Currency importo) { return Arrotonda(importo); };
    const bool ivati = Piede::Uguale(mLavoro.msPrezziIvati, QStringLiteral("S"));
    prima.odSVal += intera(pool.odSVal);
    prima.odSValPerSco += intera(pool.odSValPerSco);
    prima.odSValSpese += intera(pool.odSValSpese);
    prima.odSValSpesePerSco += intera(pool.odSValSpesePerSco);
    prima.odSValIvSpese += intera(pool.odSValIvSpese);
    prima.odSValIvSpesePerSco += intera(pool.odSValIvSpesePerSco);
    prima.odSpeseRipart += ivati ? intera(pool.odSValIvSpese) + intera(pool.odSValIvSpesePerSco)
                                 : intera(pool.odSValSpese) + intera(pool.odSValSpesePerSco);
    RiportaConti(pool, prima,
                 {&ImportiIva::odSVal, &ImportiIva::odSValPerSco, &ImportiIva::odSValSpese,
                  &ImportiIva::odSValSpesePerSco, &ImportiIva::odSValIvSpese, &ImportiIva::odSValIvSpesePerSco},
                 intera);
}

// Shares by incidence: each non-exempt real line's share of the document's
// taxable amount, in percent to three decimals, the last one lifted so that
// they add up to 100.
void scCalcPiedeFat::DistribuisciSpese(const scIva& pool, Currency totale)
{
    Currency somma;
    Currency primaDellUltima;
    scIva* ultima = nullptr;
    for (scIva& riga : ogIve.ocCollIva) {
        if (riga.osIva == Piede::ChiaveDaRipartire || riga.obIvaEsente) continue;
        const double quoziente = UtilComuni::Quoziente((riga.odImpon * 100).toDouble(), totale.toDouble());
        riga.odIncid = Currency::fromDouble(UtilComuni::ArrotondaValore(quoziente, QStringLiteral("A"), 1, -3));
        primaDellUltima = somma;
        somma += riga.odIncid;
        ultima = &riga;
    }
    if (ultima && Currency::fromInt(100) - somma >= Currency::fromRaw(1))
        ultima->odIncid = Currency::fromInt(100) - primaDellUltima;

    std::vector<scIva*> riceventi;
    for (scIva& riga : ogIve.ocCollIva)
        if (riga.osIva != Piede::ChiaveDaRipartire && riga.odIncid > Currency()) riceventi.push_back(&riga);

    const auto parte = [this](Currency importo, Currency incidenza) {
        const Currency prodotto = importo * incidenza;
        return Esatta::Come<Currency>(Esatta::Arrotondato(Esatta::DivisoPotenza(Esatta::Da(prodotto), 2),
                                                          mLavoro.miNumDec, Esatta::Modo::Vicino));
    };
    const bool ivati = Piede::Uguale(mLavoro.msPrezziIvati, QStringLiteral("S"));
    for (size_t i = 0; i < riceventi.size(); ++i) {
        scIva& riga = *riceventi[i];
        const Quota quota = [&, i](Currency importo) {
            if (i + 1 < riceventi.size()) return parte(importo, riga.odIncid);
            Currency resto = importo;
            for (size_t j = 0; j < i; ++j) resto -= parte(importo, riceventi[j]->odIncid);
            return resto;
        };
        const double aliquota = riga.odAliquota.toDouble();
        const auto conIva = [&](Currency importo) {
            return riga.obIvaEsente ? importo : importo + CalcolaIva(importo, aliquota, mLavoro.miNumDec);
        };
        riga.odSVal += quota(pool.odSVal);
        riga.odSValPerSco += quota(pool.odSValPerSco);
        if (!ivati) {
            Currency importo = quota(pool.odSValSpese);
            riga.odSValSpese += importo;
            riga.odSpeseRipart += importo;
            importo = quota(pool.odSValSpesePerSco);
            riga.odSValSpesePerSco += importo;
            riga.odSpeseRipart += importo;
            RiportaConti(pool, riga,
                         {&ImportiIva::odSVal, &ImportiIva::odSValPerSco, &ImportiIva::odSValSpese,
                          &ImportiIva::odSValSpesePerSco},
                         quota);
        } else {
            Currency importo = quota(pool.odSValIvSpese);
            riga.odSpeseRipart += importo;
            riga.odSValIvSpese += conIva(importo);
            importo = conIva(quota(pool.odSValIvSpesePerSco));
            riga.odSValIvSpesePerSco += importo;
            riga.odSpeseRipart += importo;
            RiportaConti(pool, riga,
                         {&ImportiIva::odSVal, &ImportiIva::odSValPerSco, &ImportiIva::odSValIvSpese,
                          &ImportiIva::odSValIvSpesePerSco},
                         quota);
        }
    }
}
