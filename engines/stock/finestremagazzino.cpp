/*
 * Keeps one program-wide pointer to the installed windows and, while it is null, answers with a
 * built-in set that turns error reports into messages.
 */
#include "engines/stock/finestremagazzino.h"

#include "frame/messages/msgcom.h"

namespace {

class FinestreNulle : public FinestreMagazzino {
public:
    void MostraErrAggMov(const DatiErrAggMov& dati) override { MostraErrAggMovComeMessaggio(dati); }
    void ApriCreaDiba() override {}
    void ArticoloCreaDiba(const QString&, const QString&) override {}
    void ChiudiCreaDiba() override {}
};

// Not owned: nothing here deletes it, so the installer keeps the object alive until it installs
// another or null.
FinestreMagazzino* g_installate = nullptr;

}  // namespace

FinestreMagazzino& Finestre()
{
    static FinestreNulle nulle;
    return g_installate ? *g_installate : nulle;
}

void ImpostaFinestreMagazzino(FinestreMagazzino* finestre)
{
    g_installate = finestre;
}

void MostraErrAggMovComeMessaggio(const DatiErrAggMov& dati)
{
    // Caption i labels dati.valori[i], so order and count must match that array.
    static const char* const didascalie[15] = {
        "Movimento Numero:", "Del:",           "Causale:",       "Unità da:", "Unità a:", "Listino:",
        "Moneta:",           "Cambio:",        "Articolo",       "Quantità",  "Prezzo",   "Importo",
        "Qta agg magaz.",    "Prezzo In Lire", "Prezzo in Euro",
    };
    QString testo = dati.titolo;
    for (int i = 0; i < 15; ++i) {
        // An empty value drops its caption too: with only valori[8] = "X", the single line between
        // title and error text is "Articolo X".
        if (dati.valori[i].isEmpty()) continue;
        testo += QStringLiteral("\r\n") + QString::fromUtf8(didascalie[i]) + u' ' + dati.valori[i];
    }
    testo += QStringLiteral("\r\n") + dati.testo;
    msgCom({.psLabel = testo, .psCom1 = QStringLiteral("Prosegui"), .pvTitolo = dati.titolo, .pbSempreTxt = true});
}
