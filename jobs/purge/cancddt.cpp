/*
 * Deletes DDTs and their dependent rows for a span of years, once the user has agreed and the form
 * has passed its checks. Esegui runs the steps in order: years, documents in process, ranges and
 * fields, orphan reports, and then the deletion in one transaction. Istruzioni builds the
 * statements from a common filter and one or two cascades, the second of which also looks at the
 * document type. Form fields are known by number, so a number must mean the same in the range
 * list, the type list and the filter.
 */
#include "jobs/purge/cancddt.h"

#include "frame/core/globali.h"
#include "jobs/purge/cascata.h"
#include "jobs/purge/cornice.h"
#include "jobs/purge/filtro.h"
#include "jobs/purge/transazione.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <utility>

namespace {

const QString kTestata = QStringLiteral("DdtTest");
const QString kTipi = QStringLiteral("FattDocumenti");

// Each entry holds the from and to fields, the type to compare them by and the message for a wrong
// order. The type matters: as text, "9" would come after "10".
const QList<Intervallo> kIntervalli{
    {10, 20, TipoData, QStringLiteral("Si prega di inserire le date di inserimento in ordine crescente")},
    {30, 40, TipoLungo, QStringLiteral("Si prega di inserire i numeri di inserimento in ordine crescente")},
    {50, 60, TipoData, QStringLiteral("Si prega di inserire le date di ddt in ordine crescente")},
    {70, 90, TipoTesto, QStringLiteral("Si prega di inserire i prefissi in ordine crescente")},
};
// Document numbers run in order only within one prefix.
const Intervallo kNumeriDocumento{80, 100, TipoLungo,
                                  QStringLiteral("Si prega di inserire i numeri documento in ordine crescente")};

// Dates first, then whole numbers. The prefixes 70 and 90 are text and have no format to check, so
// they are not listed.
const CampiTipizzati kCampi{{10, 20, 50, 60}, {30, 40, 80, 100}};

// Children stand before what they hang on: DdtMatr and DdtLiv reach a DDT through the DdtDett row
// with the same key, so that row must still exist when their turn comes. DdtTest is not in the
// list, as Cascata receives it separately.
QList<TabellaDocumento> TabelleDdt()
{
    const QString righe = QStringLiteral("DdtDett");
    const QList<Legame> perTestata = StesseColonne(ChiaveDocumento());
    const QList<Legame> perRiga = StesseColonne(ChiaveRiga());
    return {
        {QStringLiteral("DdtMatr"), righe, perRiga},
        {QStringLiteral("DdtLiv"), righe, perRiga},
        {righe, kTestata, perTestata},
        {QStringLiteral("DdtSpese"), kTestata, perTestata},
    };
}

// Built once and kept, since tables and links don't depend on the selection; the filter is what
// changes from run to run.
const Cascata& PrimoPassaggio()
{
    static const Cascata cascata(kTestata, TabelleDdt());
    return cascata;
}

// The second pass tests the document type of each DDT.
const Cascata& SecondoPassaggio()
{
    // The added link joins FattDocumenti on FattDocumento, so that the second pass can put a
    // condition on that table.
    static const Cascata cascata(kTestata, TabelleDdt(),
                                 {{kTipi, QStringLiteral("FattDocumento"), QStringLiteral("FattDocumento")}});
    return cascata;
}

// Two blank prefixes count as the same, and so do "a" and "A".
bool StessiPrefissi(const CancDdt::Selezione& s)
{
    return s.txt.value(70).compare(s.txt.value(90), Qt::CaseInsensitive) == 0;
}

// The filter of the ranges, before the state condition of the first pass.
FiltroCancellazione FiltroIntervalli(const CancDdt::Selezione& s, const AnniCancellazione& anni, Dialetto dialetto)
{
    // The years come from the confirmed `anni` and both ends are included: 2020 to 2021 takes both
    // years.
    FiltroCancellazione filtro(dialetto);
    filtro.Aggiungi(kTestata, QStringLiteral("Anno"), QStringLiteral(">="), anni.da, TipoIntero);
    filtro.Aggiungi(kTestata, QStringLiteral("Anno"), QStringLiteral("<="), anni.a, TipoIntero);
    filtro.AggiungiCampo(s, 10, kTestata, QStringLiteral("DataRif"), QStringLiteral(">="), TipoData);
    filtro.AggiungiCampo(s, 20, kTestata, QStringLiteral("DataRif"), QStringLiteral("<="), TipoData);
    filtro.AggiungiCampo(s, 30, kTestata, QStringLiteral("NumRif"), QStringLiteral(">="), TipoLungo);
    filtro.AggiungiCampo(s, 40, kTestata, QStringLiteral("NumRif"), QStringLiteral("<="), TipoLungo);
    filtro.AggiungiCampo(s, 50, kTestata, QStringLiteral("DataDoc"), QStringLiteral(">="), TipoData);
    filtro.AggiungiCampo(s, 60, kTestata, QStringLiteral("DataDoc"), QStringLiteral("<="), TipoData);
    filtro.AggiungiCampo(s, 70, kTestata, QStringLiteral("PreDoc"), QStringLiteral(">="), TipoTesto);
    filtro.AggiungiCampo(s, 90, kTestata, QStringLiteral("PreDoc"), QStringLiteral("<="), TipoTesto);
    filtro.AggiungiCampo(s, 80, kTestata, QStringLiteral("NumDoc"), QStringLiteral(">="), TipoLungo);
    filtro.AggiungiCampo(s, 100, kTestata, QStringLiteral("NumDoc"), QStringLiteral("<="), TipoLungo);
    return filtro;
}

// The statements of the run: the first pass and, when asked for, the second.
QStringList Istruzioni(const CancDdt::Selezione& s, const AnniCancellazione& anni, Dialetto dialetto)
{
    // Each pass extends its own copy of the range filter. On a shared one the state "E" of the
    // first would meet the "S" of the second, and no DDT can satisfy both.
    const FiltroCancellazione intervalli = FiltroIntervalli(s, anni, dialetto);
    FiltroCancellazione primo = intervalli;
    if (!s.cheTutti) primo.Aggiungi(kTestata, QStringLiteral("Stato"), QStringLiteral("="), QStringLiteral("E"), TipoTesto);
    QStringList istruzioni = PrimoPassaggio().Istruzioni(primo);
    // With cheTutti the first pass has no state condition and already covers what the second would
    // find.
    if (s.cheAncheQuelli && !s.cheTutti) {
        FiltroCancellazione secondo = intervalli;
        secondo.Aggiungi(kTestata, QStringLiteral("Stato"), QStringLiteral("="), QStringLiteral("S"), TipoTesto);
        secondo.Aggiungi(kTestata, QStringLiteral("DaFatturare"), QStringLiteral("<>"), QStringLiteral("S"), TipoTesto);
        secondo.AggiungiNullo(kTipi, QStringLiteral("MagCausaleRientro"));
        istruzioni += SecondoPassaggio().Istruzioni(secondo);
    }
    return istruzioni;
}

}  // namespace

CancDdt::CancDdt(FornitoreStampante stampante)
    : m_stampante(std::move(stampante))
{
}

// The frame is created outside the try block so that the handler can report through it. A refusal
// or a failed check returns Interrotta before Avvia(). An ErroreRuntime becomes Errore, while
// other exceptions go on to the caller.
EsitoCancellazione CancDdt::Esegui(const Selezione& selezione, const EvidenziaCampoErrato& evidenzia)
{
    CorniceCancellazione cornice(QStringLiteral("Cancellazione Ddt"), QStringLiteral("Cancellazione DDT in corso"));
    try {
        const auto anni = ControllaAnni(selezione, QStringLiteral("Confermi cancellazione dei Ddt anche dell'anno corrente?"),
                                        QStringLiteral("Confermi cancellazione dei Ddt?"));
        if (!anni) return EsitoCancellazione::Interrotta;
        // This test takes the confirmed years, so it has to follow ControllaAnni.
        if (DocumentiInElaborazione(*anni, QStringLiteral("D"),
                                    QStringLiteral("Ci sono dei Ddt in elaborazione\r\nImpossibile lanciare la cancellazione"))) {
            return EsitoCancellazione::Interrotta;
        }
        // A copy, because the number range joins the list only for equal prefixes: from A/500 to
        // A/20 is out of order, while from A/500 to B/20 the numbers are not compared.
        QList<Intervallo> intervalli = kIntervalli;
        if (StessiPrefissi(selezione)) intervalli.append(kNumeriDocumento);
        if (!IntervalliCrescenti(selezione, intervalli) || !CampiValidi(selezione, kCampi, evidenzia))
            return EsitoCancellazione::Interrotta;
        // No result is taken from these checks, so orphans alone don't stop the run. They come
        // before the deletion and report the data as it stood.
        for (const ControlloOrfani& controllo : ControlliOrfani()) EseguiControlloOrfani(controllo, m_stampante);
        cornice.Avvia();
        // Both passes go in as one list, so they take effect together or not at all.
        EseguiInTransazione(Istruzioni(selezione, *anni, ggDb->DialettoConn(gsNomeConn)));
        cornice.Termina();
        return EsitoCancellazione::Terminata;
    } catch (const ErroreRuntime& errore) {
        cornice.Errore(errore);
        return EsitoCancellazione::Errore;
    }
}

const QList<ControlloOrfani>& CancDdt::ControlliOrfani()
{
    const QStringList& testata = ChiaveDocumento();
    const QStringList& riga = ChiaveRiga();
    // Each entry gives the child table, its parent and the key they share, then the message, the
    // report title, and the caption and name of the column to show. DdtLiv and DdtMatr are checked
    // against DdtDett, in line with the links in TabelleDdt.
    static const QList<ControlloOrfani> controlli{
        {QStringLiteral("DdtDett"), kTestata, testata, QStringLiteral("Ci sono dei dettagli senza Testata"),
         QStringLiteral("Elenco dei dettagli DDT senza Testata"), QStringLiteral("Cod. articolo"),
         QStringLiteral("Articolo")},
        {QStringLiteral("DdtSpese"), kTestata, testata, QStringLiteral("Ci sono delle spese senza Testata"),
         QStringLiteral("Elenco delle spese senza Testata"), QStringLiteral("Cod. spesa"), QStringLiteral("Spesa")},
        {QStringLiteral("DdtLiv"), QStringLiteral("DdtDett"), riga,
         QStringLiteral("Ci sono delle righe di Livelli  senza il Dettaglio corrispondente"),
         QStringLiteral("Elenco delle righe di Livelli DDT senza il Dettaglio corrispondente"),
         QStringLiteral("Rig. Liv."), QStringLiteral("RigLiv")},
        {QStringLiteral("DdtMatr"), QStringLiteral("DdtDett"), riga,
         QStringLiteral("Ci sono delle matricole senza il Dettaglio corrispondente"),
         QStringLiteral("Elenco delle Matricole DDT senza il Dettaglio corrispondente"),
         QStringLiteral("Rig. Liv."), QStringLiteral("RigLiv")},
    };
    return controlli;
}
