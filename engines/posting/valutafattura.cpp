// The currency of an invoice's entry: its footer converted into the
// accounting currency, the footer and currency the registration is made in,
// and the charges per instalment of that footer.

#include "engines/ledger/convpiedevaluta.h"
#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "platform/util/utilcomuni.h"

void scContabFat::ValutaFattura(FatturaInCorso& f)
{
    f.destinazione = std::make_unique<scCalcPiedeFat>(m_contesto);
    f.convertito = f.destinazione.get();
    f.diffCambi = 0;
    ConvPiedeValuta(m_contesto, *f.documento, f.convertito, f.moneta, f.cambio,
                    Testo(QStringLiteral("Monete.Operatore")), f.diffCambi);
    f.inValuta = Uguale(f.campi.InValuta, u"S");
    f.piedeReg = f.inValuta ? f.documento : f.convertito;
    f.monetaReg = f.inValuta ? f.moneta : gsMonetaDitta;
    f.cambioReg = f.inValuta ? f.cambio : 1.0;
    f.decimali = f.inValuta ? UtilComuni::ConvIntero(Campo(QStringLiteral("Monete.NumDec"))) : giDecImportiDitta;
    f.operatore = f.inValuta ? Testo(QStringLiteral("Monete.Operatore")) : QString();
}

void scContabFat::SpeseRateFattura(FatturaInCorso& f)
{
    const int numeroSpese = f.piedeReg->oiSpeseScadNum();
    if (numeroSpese < 1) return;
    f.tipoSpese = 2;
    f.speseScad = QList<double>(numeroSpese + 1, 0.0);
    for (int i = 1; i <= numeroSpese; ++i) f.speseScad[i] = f.piedeReg->odSpeseScad(static_cast<int16_t>(i));
}
