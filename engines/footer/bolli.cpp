/*
 * Charges the stamps of a document and books their sum. CalcoloBolli first settles whether stamps
 * are exempt, then passes each amount to AddebitaBollo, which raises the document, exempt and
 * stamp totals; bills whose stamp comes from an expense row go through BolliScadenze to the same
 * place. The accumulated odTotBolli is finally added to the stamp's VAT line and account. Totals
 * are added to and not reset here, so a repeated run needs them restored first.
 */
#include "engines/footer/sccalcpiedefat.h"
#include "engines/footer/tabellabolli.h"
#include "engines/footer/utilpiede.h"
#include "frame/arith/confronta_importi.h"
#include "platform/util/utilcomuni.h"

// Step "Calcolo Bolli": the stamp on exempt documents above the threshold,
// the stamps per instalment of bills of exchange and bank receipts, and the
// stamp duty booked on its VAT line and account.

void scCalcPiedeFat::CalcoloBolli(const std::optional<QVariant>& pvAddBolli)
{
    const QString tipoIva =
        ogIve.obEsiste(mLavoro.msIvaBollo) ? ogIve.osTipoIva(mLavoro.msIvaBollo) : TabellaDeiBolli().iva.tipoIva;
    obBolliEsenti = Piede::Esente(tipoIva);
    msPasso = QStringLiteral("Calcolo Bolli");
    // pvAddBolli is dereferenced without a check, so it must hold a value whenever
    // mbAddBolliMancante is false.
    const QVariant flag =
        mLavoro.mbAddBolliMancante ? Valore(msRsTesta, osTabTesta + QStringLiteral(".Bolli")) : *pvAddBolli;
    const bool bolli = Piede::Uguale(flag, QStringLiteral("S"));
    const QVariant segno = Valore(msRsTesta, QStringLiteral("FattDocumenti.Segno"));

    // Both comparisons are strict: an exempt total exactly equal to mdMaxNoBollo bears no stamp.
    if (bolli && odTotEsenteAppBol > Currency() && odTotEsenteAppBol > mLavoro.mdMaxNoBollo
        && !Piede::Uguale(Piede::ParametroDitta(m_contesto, QStringLiteral("Fat.Onlus")), QStringLiteral("S"))) {
        const Currency bollo =
            Piede::Uguale(segno, QStringLiteral("-")) ? -mLavoro.mdBolloEsente : mLavoro.mdBolloEsente;
        AddebitaBollo(bollo);
    }

    if (Piede::Uguale(segno, QStringLiteral("+")) && bolli
        && Piede::Uguale(Valore(msRsTesta, QStringLiteral("PagTipi.AddBolli")), QStringLiteral("S"))) {
        // Read after the exempt stamp was charged, so that stamp is already inside odTotFattura
        // and counts in the instalment average.
        Currency netto = odTotFattura - odAbbuono - odAcconto - odTotOmaggi - odRitAcc;
        if (obCassaPrevNoImpon) netto -= ouTotCassaPrev;
        int rate = UtilComuni::ConvIntero(Valore(msRsTesta, QStringLiteral("Pagamenti.NumScad")), true);
        // Zero instalments count as one, which also keeps the divisions below defined.
        if (rate == 0) rate = 1;
        if (Piede::Uguale(mLavoro.msTipoEffetto, QStringLiteral("3")) && mLavoro.mbBolloDaSpesa) {
            BolliScadenze(netto);
        } else if (Piede::Uguale(mLavoro.msTipoEffetto, QStringLiteral("3"))) {
            const double media = netto.toDouble() / rate;
            // The rate is applied per thousand of the average instalment: 3000 over 3 instalments
            // at 12 gives 12 * 1000 / 1000 = 12 each, 36 in all.
            Currency bollo = Currency::fromDouble(mLavoro.mdPercBolloTratte.toDouble() * media / 1000);
            // Without a rounding step the stamp is rounded up to the currency's decimals.
            bollo = mLavoro.mdArrotondBollo.isZero()
                        ? UtilComuni::ArrotondaValore(bollo, QStringLiteral("S"), 1, -mLavoro.miNumDec)
                        : UtilComuni::ArrotondaValore(bollo, QStringLiteral("S"), mLavoro.mdArrotondBollo.toDouble());
            if (bollo < mLavoro.mdBolloRB[1]) bollo = mLavoro.mdBolloRB[1];
            AddebitaBollo(bollo * rate);
        } else if (Piede::Uguale(mLavoro.msTipoEffetto, QStringLiteral("1"))) {
            const double media = netto.toDouble() / rate;
            size_t scaglione = 4;
            for (size_t i = 0; i < 5; ++i) {
                // The first bracket that covers the average plus its own stamp wins: with limit
                // 100 and stamp 2, an average of 98 fits and 98.01 moves on. When none fits, the
                // last bracket, index 4, stays chosen.
                if (mLavoro.mdScaglioneRB[i].toDouble() >= media + mLavoro.mdBolloRB[i].toDouble()) {
                    scaglione = i;
                    break;
                }
            }
            AddebitaBollo(mLavoro.mdBolloRB[scaglione] * rate);
        }
    }

    if (ConfrontaImporti(odTotBolli, Currency(), -8) != 0) {
        // A VAT line created here takes the exemption already used for the totals, so both agree.
        if (!ogIve.obEsiste(mLavoro.msIvaBollo)) {
            Piede::AttributiIva attributi = TabellaDeiBolli().iva;
            attributi.esente = obBolliEsenti;
            Piede::AssicuraIva(ogIve, mLavoro.msIvaBollo, attributi);
        }
        scIva& riga = ogIve.ogIva(mLavoro.msIvaBollo);
        Piede::AssicuraConto(riga, mLavoro.msContoBollo, QString(), QString());
        Piede::Aggiungi(riga, &ImportiIva::odSVal, mLavoro.msContoBollo, QString(), QString(), odTotBolli);
        Piede::Aggiungi(riga, &ImportiIva::odImpon, mLavoro.msContoBollo, QString(), QString(), odTotBolli);
        riga.obIvaBolli = true;
    }
}

// A stamp adds to the stamp total and to the document total, and to the
// exempt total when the stamp's VAT code is exempt.
void scCalcPiedeFat::AddebitaBollo(Currency bollo)
{
    // obBolliEsenti must be set before the first call; a negative stamp lowers the same totals.
    odTotFattura += bollo;
    if (obBolliEsenti) odTotEsente += bollo;
    odTotBolli += bollo;
}
