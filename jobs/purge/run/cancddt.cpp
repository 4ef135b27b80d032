/*
 * Deletes DDTs by turning the dialog's fields into filters and the filters into cascades of DELETE
 * statements. Esegui packs the texts, the checks and a callback into a PassiCancellazione for
 * EseguiPassi; the callback calls Istruzioni, which builds the filter of the ranges once and
 * copies it for each pass. The statements of the second pass are appended to those of the first,
 * so both are returned as one list.
 */
#include "jobs/purge/run/cancddt.h"

#include "frame/core/famigliadocumento.h"
#include "jobs/purge/run/cascata.h"
#include "jobs/purge/run/eseguicancellazione.h"
#include "jobs/purge/run/filtro.h"
#include "platform/util/utilcomuni.h"

namespace {

// Must stay above kTestataDdt, which reads Testata from it: the constants of a file are
// initialised in the order of their declaration.
const FamigliaDocumento kDdt = FamigliaDocumento::Ddt();
const QString kTestataDdt = kDdt.Testata;
const QString kTipi = QStringLiteral("FattDocumenti");

const QList<Intervallo> kIntervalliDdt{
    {10, 20, TipoData, QStringLiteral("Si prega di inserire le date di inserimento in ordine crescente")},
    {30, 40, TipoLungo, QStringLiteral("Si prega di inserire i numeri di inserimento in ordine crescente")},
    {50, 60, TipoData, QStringLiteral("Si prega di inserire le date di ddt in ordine crescente")},
    {70, 90, TipoTesto, QStringLiteral("Si prega di inserire i prefissi in ordine crescente")},
};
// Document numbers run in order only within one prefix.
const Intervallo kNumeriDocumento{80, 100, TipoLungo,
                                  QStringLiteral("Si prega di inserire i numeri documento in ordine crescente")};

// Dates in the first list, whole numbers in the second; the prefixes 70 and 90 are free text and
// stand in neither.
const CampiTipizzati kCampiDdt{{10, 20, 50, 60}, {30, 40, 80, 100}};

// Serial numbers and level rows reach the header through the detail rows, so they must be listed
// before Dettagli: once those rows are gone, nothing ties them to a header.
QList<TabellaDocumento> TabelleDdt()
{
    const QList<Legame> perTestata = StesseColonne(ChiaveDocumento());
    const QList<Legame> perRiga = StesseColonne(ChiaveRiga());
    return {
        {kDdt.Matricole, kDdt.Dettagli, perRiga},
        {kDdt.Livelli, kDdt.Dettagli, perRiga},
        {kDdt.Dettagli, kTestataDdt, perTestata},
        {kDdt.Spese, kTestataDdt, perTestata},
    };
}

const Cascata& PrimoPassaggio()
{
    // Static because Esegui stores its address in the PassiCancellazione.
    static const Cascata cascata(kTestataDdt, TabelleDdt());
    return cascata;
}

// The second pass tests the document type of each DDT.
const Cascata& SecondoPassaggio()
{
    // The join matches FattDocumento in the two tables, so that a filter may also hold conditions
    // on columns of FattDocumenti.
    static const Cascata cascata(kTestataDdt, TabelleDdt(),
                                 {{kTipi, QStringLiteral("FattDocumento"), QStringLiteral("FattDocumento")}});
    return cascata;
}

bool StessiPrefissi(const CancDdt::Selezione& s)
{
    // Two blank prefixes compare equal, so the document numbers are also checked when no prefix is
    // entered; "a" and "A" count as one prefix.
    return s.txt.value(70).compare(s.txt.value(90), Qt::CaseInsensitive) == 0;
}

// The filter of the ranges, before the state condition of the first pass.
FiltroCancellazione FiltroIntervalli(const CancDdt::Selezione& s, const AnniCancellazione& anni,
                                     const ContestoAzienda& contesto)
{
    FiltroCancellazione filtro(contesto);
    filtro.AggiungiAnni(kTestataDdt, QStringLiteral("Anno"), anni);
    filtro.AggiungiRiferimenti(s, kTestataDdt);
    filtro.AggiungiCampo(s, 70, kTestataDdt, QStringLiteral("PreDoc"), QStringLiteral(">="), TipoTesto);
    filtro.AggiungiCampo(s, 90, kTestataDdt, QStringLiteral("PreDoc"), QStringLiteral("<="), TipoTesto);
    filtro.AggiungiCampo(s, 80, kTestataDdt, QStringLiteral("NumDoc"), QStringLiteral(">="), TipoLungo);
    filtro.AggiungiCampo(s, 100, kTestataDdt, QStringLiteral("NumDoc"), QStringLiteral("<="), TipoLungo);
    return filtro;
}

// The statements of the run: the first pass and, when asked for, the second.
QStringList Istruzioni(const CancDdt::Selezione& s, const AnniCancellazione& anni, const ContestoAzienda& contesto,
                       const Verifiche& verifiche)
{
    const FiltroCancellazione intervalli = FiltroIntervalli(s, anni, contesto);
    // A copy, so that the state condition of this pass does not reach the second one.
    FiltroCancellazione primo = intervalli;
    if (!s.cheTutti)
        primo.Aggiungi(kTestataDdt, QStringLiteral("Stato"), QStringLiteral("="), QStringLiteral("E"), TipoTesto);
    QStringList istruzioni = PrimoPassaggio().Istruzioni(primo, verifiche);
    // With cheTutti the first pass has no state condition and already takes every DDT of the
    // ranges.
    if (s.cheAncheQuelli && !s.cheTutti) {
        FiltroCancellazione secondo = intervalli;
        secondo.Aggiungi(kTestataDdt, QStringLiteral("Stato"), QStringLiteral("="), QStringLiteral("S"), TipoTesto);
        secondo.Aggiungi(kTestataDdt, QStringLiteral("DaFatturare"), QStringLiteral("<>"), QStringLiteral("S"),
                         TipoTesto);
        // This test ends up inside the EXISTS on FattDocumenti, so a DDT whose type has no row
        // there is not selected.
        secondo.AggiungiNullo(kTipi, QStringLiteral("MagCausaleRientro"));
        istruzioni += SecondoPassaggio().Istruzioni(secondo, verifiche);
    }
    return istruzioni;
}

}  // namespace

EsitoCancellazione CancDdt::Esegui(const Selezione& selezione, const EvidenziaCampoErrato& evidenzia)
{
    QList<Intervallo> intervalli = kIntervalliDdt;
    // With prefixes A to B, numbers from 50 to 10 are accepted; with A to A the same numbers stop
    // the run.
    if (StessiPrefissi(selezione)) intervalli.append(kNumeriDocumento);
    // The callback refers to selezione without copying it, so passi must not outlive this call.
    const PassiCancellazione passi{
        .titolo = QStringLiteral("Cancellazione Ddt"),
        .testo = QStringLiteral("Cancellazione DDT in corso"),
        .domandaAnnoCorrente = QStringLiteral("Confermi cancellazione dei Ddt anche dell'anno corrente?"),
        .domanda = QStringLiteral("Confermi cancellazione dei Ddt?"),
        .tipoLock = QStringLiteral("D"),
        .messaggioLock = QStringLiteral("Ci sono dei Ddt in elaborazione\r\nImpossibile lanciare la cancellazione"),
        .intervalli = intervalli,
        .campi = kCampiDdt,
        .controlliOrfani = ControlliOrfani(),
        .istruzioni = [&selezione](
                          const AnniCancellazione& anni, const ContestoAzienda& contesto,
                          const Verifiche& verifiche) { return Istruzioni(selezione, anni, contesto, verifiche); },
        .cascata = &PrimoPassaggio(),
    };
    return EseguiPassi(passi, selezione, evidenzia);
}

const CampiTipizzati& CancDdt::Campi()
{
    return kCampiDdt;
}

const QList<ControlloOrfani>& CancDdt::ControlliOrfani()
{
    static const QList<ControlloOrfani> controlli = ControlliFamiglia(
        kDdt, QStringLiteral("DDT"), QStringLiteral("Ci sono delle matricole senza il Dettaglio corrispondente"));
    return controlli;
}
