#include "jobs/purge/cancfat.h"

#include "frame/core/globali.h"
#include "jobs/purge/cornice.h"
#include "jobs/purge/transazione.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <utility>

namespace {

const QString kTestata = QStringLiteral("FatTest");

const QList<Intervallo> kIntervalli{
    {10, 20, TipoData, QStringLiteral("Si prega di inserire le date di inserimento in ordine crescente")},
    {30, 40, TipoLungo, QStringLiteral("Si prega di inserire i numeri di inserimento in ordine crescente")},
    {50, 60, TipoData, QStringLiteral("Si prega di inserire le date fatture in ordine crescente")},
    {80, 100, TipoLungo, QStringLiteral("Si prega di inserire i numeri documento in ordine crescente")},
};

const CampiTipizzati kCampi{{10, 20, 50, 60}, {30, 40, 80, 100}};

}  // namespace

CancFat::CancFat(FornitoreStampante stampante)
    : m_stampante(std::move(stampante))
{
}

EsitoCancellazione CancFat::Esegui(const Selezione& selezione, const EvidenziaCampoErrato& evidenzia)
{
    CorniceCancellazione cornice(QStringLiteral("Cancellazione Fatture"), QStringLiteral("Cancellazione Fatture in corso"));
    try {
        const auto anni = ControllaAnni(selezione, QStringLiteral("Confermi cancellazione delle fatture anche dell'anno corrente?"),
                                        QStringLiteral("Confermi cancellazione delle fatture?"));
        if (!anni) return EsitoCancellazione::Interrotta;
        if (DocumentiInElaborazione(*anni, QStringLiteral("F"),
                                    QStringLiteral("Ci sono delle fatture in elaborazione\r\n"
                                                   "Impossibile lanciare la cancellazione fatture"))) {
            return EsitoCancellazione::Interrotta;
        }
        if (!IntervalliCrescenti(selezione, kIntervalli) || !CampiValidi(selezione, kCampi, evidenzia))
            return EsitoCancellazione::Interrotta;
        for (const ControlloOrfani& controllo : ControlliOrfani()) EseguiControlloOrfani(controllo, m_stampante);
        cornice.Avvia();
        EseguiInTransazione(CascataFatture().Istruzioni(Filtro(selezione, *anni, ggDb->DialettoConn(gsNomeConn))));
        cornice.Termina();
        return EsitoCancellazione::Terminata;
    } catch (const ErroreRuntime& errore) {
        cornice.Errore(errore);
        return EsitoCancellazione::Errore;
    }
}

FiltroCancellazione CancFat::Filtro(const Selezione& s, const AnniCancellazione& anni, Dialetto dialetto)
{
    FiltroCancellazione filtro(dialetto);
    filtro.Aggiungi(kTestata, QStringLiteral("Anno"), QStringLiteral(">="), anni.da, TipoIntero);
    filtro.Aggiungi(kTestata, QStringLiteral("Anno"), QStringLiteral("<="), anni.a, TipoIntero);
    if (s.optCanc == 1) filtro.Aggiungi(kTestata, QStringLiteral("Stato"), QStringLiteral("="), QStringLiteral("C"), TipoTesto);
    filtro.AggiungiCampo(s, 5, kTestata, QStringLiteral("FattDocumento"), QStringLiteral("="), TipoTesto);
    filtro.AggiungiCampo(s, 10, kTestata, QStringLiteral("DataRif"), QStringLiteral(">="), TipoData);
    filtro.AggiungiCampo(s, 20, kTestata, QStringLiteral("DataRif"), QStringLiteral("<="), TipoData);
    filtro.AggiungiCampo(s, 30, kTestata, QStringLiteral("NumRif"), QStringLiteral(">="), TipoLungo);
    filtro.AggiungiCampo(s, 40, kTestata, QStringLiteral("NumRif"), QStringLiteral("<="), TipoLungo);
    filtro.AggiungiCampo(s, 50, kTestata, QStringLiteral("DataDoc"), QStringLiteral(">="), TipoData);
    filtro.AggiungiCampo(s, 60, kTestata, QStringLiteral("DataDoc"), QStringLiteral("<="), TipoData);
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
    const QStringList& testata = ChiaveDocumento();
    const QStringList& riga = ChiaveRiga();
    static const QList<ControlloOrfani> controlli{
        {QStringLiteral("FatDett"), kTestata, testata, QStringLiteral("Ci sono dei dettagli senza Testata"),
         QStringLiteral("Elenco dei dettagli Fatture senza Testata"), QStringLiteral("Cod. articolo"),
         QStringLiteral("Articolo")},
        {QStringLiteral("FatSpese"), kTestata, testata, QStringLiteral("Ci sono delle spese senza Testata"),
         QStringLiteral("Elenco delle spese senza Testata"), QStringLiteral("Cod. spesa"), QStringLiteral("Spesa")},
        {QStringLiteral("FatLiv"), QStringLiteral("FatDett"), riga,
         QStringLiteral("Ci sono delle righe di Livelli  senza il Dettaglio corrispondente"),
         QStringLiteral("Elenco delle righe di Livelli Fatture senza il Dettaglio corrispondente"),
         QStringLiteral("Rig. Liv."), QStringLiteral("RigLiv")},
        {QStringLiteral("FatMatr"), QStringLiteral("FatDett"), riga,
         QStringLiteral("Ci sono delle Matricole senza il Dettaglio corrispondente"),
         QStringLiteral("Elenco delle Matricole Fatture senza il Dettaglio corrispondente"),
         QStringLiteral("Rig. Liv."), QStringLiteral("RigLiv")},
    };
    return controlli;
}
