/*
 * Purges invoices by handing EseguiCancellazione the texts, the checks and a callback, instead of
 * running the steps here. The callback joins the two halves: Filtro turns the selection and the
 * years into conditions on FatTest, and CascataFatture turns that filter into statements for the
 * invoice tables. The form's field numbers must agree between kIntervalli, kCampi and Filtro.
 */
#include "jobs/purge/cancfat.h"

#include "jobs/purge/eseguicancellazione.h"
#include "platform/util/utilcomuni.h"

#include <utility>

namespace {

const QString kTestata = QStringLiteral("FatTest");

// All four ranges are passed on each run, the document numbers included, whatever the prefix is.
const QList<Intervallo> kIntervalli{
    {10, 20, TipoData, QStringLiteral("Si prega di inserire le date di inserimento in ordine crescente")},
    {30, 40, TipoLungo, QStringLiteral("Si prega di inserire i numeri di inserimento in ordine crescente")},
    {50, 60, TipoData, QStringLiteral("Si prega di inserire le date fatture in ordine crescente")},
    {80, 100, TipoLungo, QStringLiteral("Si prega di inserire i numeri documento in ordine crescente")},
};

// Dates, then whole numbers: the same eight fields as in kIntervalli. Filtro uses fields 5 and 70
// as text, so they are not listed.
const CampiTipizzati kCampi{{10, 20, 50, 60}, {30, 40, 80, 100}};

}  // namespace

CancFat::CancFat(FornitoreStampante stampante)
    : m_stampante(std::move(stampante))
{
}

EsitoCancellazione CancFat::Esegui(const Selezione& selezione, const EvidenziaCampoErrato& evidenzia)
{
    // The initialisers must stay in the order in which the members are declared, as C++ requires.
    const PassiCancellazione passi{
        .titolo = QStringLiteral("Cancellazione Fatture"),
        .testo = QStringLiteral("Cancellazione Fatture in corso"),
        .domandaAnnoCorrente = QStringLiteral("Confermi cancellazione delle fatture anche dell'anno corrente?"),
        .domanda = QStringLiteral("Confermi cancellazione delle fatture?"),
        .tipoLock = QStringLiteral("F"),
        .messaggioLock = QStringLiteral("Ci sono delle fatture in elaborazione\r\n"
                                        "Impossibile lanciare la cancellazione fatture"),
        .intervalli = kIntervalli,
        .campi = kCampi,
        .controlliOrfani = ControlliOrfani(),
        .istruzioni = [&selezione](const AnniCancellazione& anni, Dialetto dialetto) {
            // The years are a parameter because they are not known yet when the callback is made.
            // The selection is captured by reference, so the callback must not be used after this
            // call has returned.
            return CascataFatture().Istruzioni(Filtro(selezione, anni, dialetto));
        },
    };
    return EseguiCancellazione(passi, selezione, evidenzia, m_stampante);
}

const CampiTipizzati& CancFat::Campi()
{
    return kCampi;
}

FiltroCancellazione CancFat::Filtro(const Selezione& s, const AnniCancellazione& anni, Dialetto dialetto)
{
    FiltroCancellazione filtro(dialetto);
    filtro.AggiungiAnni(kTestata, QStringLiteral("Anno"), anni);
    // With optCanc 1 only invoices in state "C" qualify; another value adds no condition on the
    // state.
    if (s.optCanc == 1) filtro.Aggiungi(kTestata, QStringLiteral("Stato"), QStringLiteral("="), QStringLiteral("C"), TipoTesto);
    filtro.AggiungiCampo(s, 5, kTestata, QStringLiteral("FattDocumento"), QStringLiteral("="), TipoTesto);
    filtro.AggiungiRiferimenti(s, kTestata);
    filtro.AggiungiCampo(s, 70, kTestata, QStringLiteral("PreDoc"), QStringLiteral(">="), TipoTesto);
    filtro.AggiungiCampo(s, 80, kTestata, QStringLiteral("NumDoc"), QStringLiteral(">="), TipoLungo);
    filtro.AggiungiCampo(s, 100, kTestata, QStringLiteral("NumDoc"), QStringLiteral("<="), TipoLungo);
    return filtro;
}

const Cascata& CancFat::CascataFatture()
{
    static const QString righe = QStringLiteral("FatDett");
    static const QList<Legame> perTestata = StesseColonne(ChiaveDocumento());
    static const QList<Legame> perRiga = StesseColonne(ChiaveRiga());
    // FatDetFe, FatLiv and FatMatr hang on FatDett and stand before it, because their links need
    // its rows; the others hang on the header. FatAccum has its own names for the key columns
    // (FatNumRif for NumRif, FatAnno for Anno), so its link is written out instead of coming from
    // StesseColonne.
    static const Cascata cascata(kTestata, {
        {QStringLiteral("FatDetFe"), righe, perRiga},
        {QStringLiteral("FatTestFe"), kTestata, perTestata},
        {QStringLiteral("FatScadenze"), kTestata, perTestata},
        {QStringLiteral("FatLiv"), righe, perRiga},
        {QStringLiteral("FatMatr"), righe, perRiga},
        {righe, kTestata, perTestata},
        {QStringLiteral("FatSpese"), kTestata, perTestata},
        {QStringLiteral("FatAccum"), kTestata,
         {{QStringLiteral("FatNumRif"), QStringLiteral("NumRif")}, {QStringLiteral("FatAnno"), QStringLiteral("Anno")}}},
    });
    return cascata;
}

const QList<ControlloOrfani>& CancFat::ControlliOrfani()
{
    // The table names go by position, header first, so swapping two would check the wrong pair.
    // FatDetFe, FatTestFe, FatScadenze and FatAccum are in the cascade but not named here.
    static const QList<ControlloOrfani> controlli = ControlliFamiglia(
        {kTestata, QStringLiteral("FatDett"), QStringLiteral("FatSpese"), QStringLiteral("FatLiv"), QStringLiteral("FatMatr")},
        QStringLiteral("Fatture"), QStringLiteral("Ci sono delle Matricole senza il Dettaglio corrispondente"));
    return controlli;
}
