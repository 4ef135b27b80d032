/*
 * Deletes invoices together with the rows that hang on them. Esegui gives EseguiPassi the texts,
 * the checks and a callback; called with the years, the callback has Filtro turn the dialog's
 * fields into conditions and CascataFatture turn those into an ordered list of DELETE statements.
 * The cascade and the checks are built once and shared between runs, while the filter is made anew
 * at each call.
 */
#include "jobs/purge/run/cancfat.h"

#include "frame/core/famigliadocumento.h"
#include "jobs/purge/run/eseguicancellazione.h"
#include "platform/util/utilcomuni.h"

namespace {

// kTestataFatture copies a member of this constant, so the two must keep this order.
const FamigliaDocumento kFatture = FamigliaDocumento::Fatture();
const QString kTestataFatture = kFatture.Testata;

// Field 70 has no partner and so no range to check; fields 80 and 100 are compared whatever the
// prefix.
const QList<Intervallo> kIntervalliFatture{
    {10, 20, TipoData, QStringLiteral("Si prega di inserire le date di inserimento in ordine crescente")},
    {30, 40, TipoLungo, QStringLiteral("Si prega di inserire i numeri di inserimento in ordine crescente")},
    {50, 60, TipoData, QStringLiteral("Si prega di inserire le date fatture in ordine crescente")},
    {80, 100, TipoLungo, QStringLiteral("Si prega di inserire i numeri documento in ordine crescente")},
};

const CampiTipizzati kCampiFatture{{10, 20, 50, 60}, {30, 40, 80, 100}};

}  // namespace

EsitoCancellazione CancFat::Esegui(const Selezione& selezione, const EvidenziaCampoErrato& evidenzia)
{
    // The callback holds a reference to selezione, which must therefore stay alive until
    // EseguiPassi returns.
    const PassiCancellazione passi{
        .titolo = QStringLiteral("Cancellazione Fatture"),
        .testo = QStringLiteral("Cancellazione Fatture in corso"),
        .domandaAnnoCorrente = QStringLiteral("Confermi cancellazione delle fatture anche dell'anno corrente?"),
        .domanda = QStringLiteral("Confermi cancellazione delle fatture?"),
        .tipoLock = QStringLiteral("F"),
        .messaggioLock = QStringLiteral("Ci sono delle fatture in elaborazione\r\n"
                                        "Impossibile lanciare la cancellazione fatture"),
        .intervalli = kIntervalliFatture,
        .campi = kCampiFatture,
        .controlliOrfani = ControlliOrfani(),
        .istruzioni =
            [&selezione](const AnniCancellazione& anni, const ContestoAzienda& contesto, const Verifiche& verifiche) {
                return CascataFatture().Istruzioni(Filtro(selezione, anni, contesto), verifiche);
            },
        .cascata = &CascataFatture(),
    };
    return EseguiPassi(passi, selezione, evidenzia);
}

const CampiTipizzati& CancFat::Campi()
{
    return kCampiFatture;
}

// Starts from the years and narrows the selection with each field filled in, since the conditions
// are joined by "and". The conditions added here name the header table, which is why the cascade
// of the invoices needs no join.
FiltroCancellazione CancFat::Filtro(const Selezione& s, const AnniCancellazione& anni, const ContestoAzienda& contesto)
{
    FiltroCancellazione filtro(contesto);
    filtro.AggiungiAnni(kTestataFatture, QStringLiteral("Anno"), anni);
    // Just the value 1 restricts the state; with another value invoices of every state are
    // selected.
    if (s.optCanc == 1)
        filtro.Aggiungi(kTestataFatture, QStringLiteral("Stato"), QStringLiteral("="), QStringLiteral("C"), TipoTesto);
    filtro.AggiungiCampo(s, 5, kTestataFatture, QStringLiteral("FattDocumento"), QStringLiteral("="), TipoTesto);
    filtro.AggiungiRiferimenti(s, kTestataFatture);
    // A lower bound without an upper one: "B" in field 70 leaves out prefix "A" but selects both
    // "B" and "C".
    filtro.AggiungiCampo(s, 70, kTestataFatture, QStringLiteral("PreDoc"), QStringLiteral(">="), TipoTesto);
    filtro.AggiungiCampo(s, 80, kTestataFatture, QStringLiteral("NumDoc"), QStringLiteral(">="), TipoLungo);
    filtro.AggiungiCampo(s, 100, kTestataFatture, QStringLiteral("NumDoc"), QStringLiteral("<="), TipoLungo);
    return filtro;
}

const Cascata& CancFat::CascataFatture()
{
    // These statics are filled at the first call from kFatture, so the function must not be called
    // while the globals of another file are being initialised: kFatture might not exist yet.
    static const QString& righe = kFatture.Dettagli;
    static const QList<Legame> perTestata = StesseColonne(ChiaveDocumento());
    static const QList<Legame> perRiga = StesseColonne(ChiaveRiga());
    // The three tables linked by perRiga must stand before the rows they hang on, and a new child
    // of the rows belongs there too. FatAccum names its keys differently, so its links are written
    // out: its FatAnno is matched with the Anno of the header.
    static const Cascata cascata(kTestataFatture, {
                                                      {kFatture.DettagliFe, righe, perRiga},
                                                      {kFatture.TestataFe, kTestataFatture, perTestata},
                                                      {QStringLiteral("FatScadenze"), kTestataFatture, perTestata},
                                                      {kFatture.Livelli, righe, perRiga},
                                                      {kFatture.Matricole, righe, perRiga},
                                                      {righe, kTestataFatture, perTestata},
                                                      {kFatture.Spese, kTestataFatture, perTestata},
                                                      {QStringLiteral("FatAccum"),
                                                       kTestataFatture,
                                                       {{QStringLiteral("FatAnno"), QStringLiteral("Anno")},
                                                        {QStringLiteral("FatNumRif"), QStringLiteral("NumRif")}}},
                                                  });
    return cascata;
}

const QList<ControlloOrfani>& CancFat::ControlliOrfani()
{
    static const QList<ControlloOrfani> controlli =
        ControlliFamiglia(kFatture, QStringLiteral("Fatture"),
                          QStringLiteral("Ci sono delle Matricole senza il Dettaglio corrispondente"));
    return controlli;
}
