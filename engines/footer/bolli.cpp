#include "engines/footer/sccalcpiedefat.h"

#include "engines/footer/utilpiede.h"
#include "frame/arith/confronta_importi.h"
#include "engines/footer/tabellabolli.h"
#include "platform/util/utilcomuni.h"

// Step "Calcolo Bolli": the stamp on exempt documents above the threshold,
// the stamps per instalment of bills of exchange and bank receipts, and the
// stamp duty booked on its VAT line and account.

void scCalcPiedeFat::CalcoloBolli(const std::optional<QVariant>& pvAddBolli)
{
    const QString tipoIva = ogIve.obEsiste(msIvaBollo) ? ogIve.osTipoIva(msIvaBollo) : TabellaDeiBolli().iva.tipoIva;
    obBolliEsenti = Piede::Esente(tipoIva);
    msPasso = QStringLiteral("Calcolo Bolli");
    const QVariant flag = mbAddBolliMancante ? Valore(msRsTesta, osTabTesta + QStringLiteral(".Bolli")) : *pvAddBolli;
    const bool bolli = Piede::Uguale(flag, QStringLiteral("S"));
    const QVariant segno = Valore(msRsTesta, QStringLiteral("FattDocumenti.Segno"));

    if (bolli && odTotEsenteAppBol > Currency() && odTotEsenteAppBol > mdMaxNoBollo &&
        !Piede::Uguale(Piede::ParametroDitta(QStringLiteral("Fat.Onlus")), QStringLiteral("S"))) {
        const Currency bollo = Piede::Uguale(segno, QStringLiteral("-")) ? -mdBolloEsente : mdBolloEsente;
        AddebitaBollo(bollo);
    }

    if (Piede::Uguale(segno, QStringLiteral("+")) && bolli &&
        Piede::Uguale(Valore(msRsTesta, QStringLiteral("PagTipi.AddBolli")), QStringLiteral("S"))) {
        Currency netto = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
        if (obCassaPrevNoImpon) netto -= ouTotCassaPrev;
        int rate = UtilComuni::ConvIntero(Valore(msRsTesta, QStringLiteral("Pagamenti.NumScad")), true);
        if (rate == 0) rate = 1;
        if (Piede::Uguale(msTipoEffetto, QStringLiteral("3")) && mbBolloDaSpesa) {
            BolliScadenze(netto);
        } else if (Piede::Uguale(msTipoEffetto, QStringLiteral("3"))) {
            const double media = netto.toDouble() / rate;
            Currency bollo = Currency::fromDouble(mdPercBolloTratte.toDouble() * media / 1000);
            // Without a rounding step the stamp is rounded up to the currency's decimals.
            bollo = mdArrotondBollo.isZero()
                        ? UtilComuni::ArrotondaValore(bollo, QStringLiteral("S"), 1, -miNumDec)
                        : UtilComuni::ArrotondaValore(bollo, QStringLiteral("S"), mdArrotondBollo.toDouble());
            if (bollo < mdBolloRB[1]) bollo = mdBolloRB[1];
            AddebitaBollo(bollo * rate);
        } else if (Piede::Uguale(msTipoEffetto, QStringLiteral("1"))) {
            const double media = netto.toDouble() / rate;
            size_t scaglione = 4;
            for (size_t i = 0; i < 5; ++i) {
                if (mdScaglioneRB[i].toDouble() >= media + mdBolloRB[i].toDouble()) {
                    scaglione = i;
                    break;
                }
            }
            AddebitaBollo(mdBolloRB[scaglione] * rate);
        }
    }

    if (ConfrontaImporti(odTotBolli, Currency(), -8) != 0) {
        if (!ogIve.obEsiste(msIvaBollo)) {
            Piede::AttributiIva attributi = TabellaDeiBolli().iva;
            attributi.esente = obBolliEsenti;
            Piede::AssicuraIva(ogIve, msIvaBollo, attributi);
        }
        scIva& riga = ogIve.ogIva(msIvaBollo);
        Piede::AssicuraConto(riga, msContoBollo, QString(), QString());
        Piede::Aggiungi(riga, &ImportiIva::odSVal, msContoBollo, QString(), QString(), odTotBolli);
        Piede::Aggiungi(riga, &ImportiIva::odImpon, msContoBollo, QString(), QString(), odTotBolli);
        riga.obIvaBolli = true;
    }
}

// A stamp adds to the stamp total and to the document total, and to the
// exempt total when the stamp's VAT code is exempt.
void scCalcPiedeFat::AddebitaBollo(Currency bollo)
{
    odTotFattura += bollo;
    if (obBolliEsenti) odTotEsente += bollo;
    odTotBolli += bollo;
}
