/*
 * Purges received invoices from the FatXml tables, by year and by the marks they carry. Esegui
 * confirms the years, checks ranges and fields, and then runs the statements of CascataRicevute,
 * limited by Filtro, in one transaction. It makes no test for documents in process and no orphan
 * check, and what varies between runs comes in through the selection.
 */
#include "jobs/purge/cancfatpass.h"

#include "frame/core/globali.h"
#include "jobs/purge/cascata.h"
#include "jobs/purge/controllicancellazione.h"
#include "jobs/purge/cornice.h"
#include "jobs/purge/filtro.h"
#include "jobs/purge/transazione.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

namespace {

const QString kTestata = QStringLiteral("FatXmlTest");

// The first two numbers are the from and to fields, the type says how to compare them, and the
// text is for a range in the wrong order.
const QList<Intervallo> kIntervalli{
    {10, 20, TipoData, QStringLiteral("Si prega di inserire le date di inserimento in ordine crescente")},
    {30, 40, TipoLungo, QStringLiteral("Si prega di inserire i numeri di inserimento in ordine crescente")},
    {50, 60, TipoData, QStringLiteral("Si prega di inserire le date fatture in ordine crescente")},
};

const CampiTipizzati kCampi{{10, 20, 50, 60}, {30, 40}};

// Adds the condition that a mark column of the header holds "S".
void Segnato(FiltroCancellazione& filtro, const QString& colonna)
{
    filtro.Aggiungi(kTestata, colonna, QStringLiteral("="), QStringLiteral("S"), TipoTesto);
}

FiltroCancellazione Filtro(const CancFatPass::Selezione& s, const AnniCancellazione& anni, Dialetto dialetto)
{
    FiltroCancellazione filtro(dialetto);
    filtro.Aggiungi(kTestata, QStringLiteral("XmlAnno"), QStringLiteral(">="), anni.da, TipoIntero);
    filtro.Aggiungi(kTestata, QStringLiteral("XmlAnno"), QStringLiteral("<="), anni.a, TipoIntero);
    // The two tests overlap on purpose of the value 3: 1 asks for Stampato, 2 for Contabilizzato,
    // 3 for both marks on the same invoice, and another value for neither.
    if (s.optCanc == 1 || s.optCanc == 3) Segnato(filtro, QStringLiteral("Stampato"));
    if (s.optCanc == 2 || s.optCanc == 3) Segnato(filtro, QStringLiteral("Contabilizzato"));
    filtro.AggiungiCampo(s, 5, kTestata, QStringLiteral("DGD_TipoDocumento"), QStringLiteral("="), TipoTesto);
    filtro.AggiungiCampo(s, 30, kTestata, QStringLiteral("XmlNumRif"), QStringLiteral(">="), TipoLungo);
    filtro.AggiungiCampo(s, 40, kTestata, QStringLiteral("XmlNumRif"), QStringLiteral("<="), TipoLungo);
    // Fields 50-60 and 10-20 both limit DataRicSdi, so an invoice must lie in both ranges: March
    // to April here and January to March there leave March.
    filtro.AggiungiCampo(s, 50, kTestata, QStringLiteral("DataRicSdi"), QStringLiteral(">="), TipoData);
    filtro.AggiungiCampo(s, 60, kTestata, QStringLiteral("DataRicSdi"), QStringLiteral("<="), TipoData);
    // The reference range narrows the selection too: a purge never deletes
    // more than the user asked for.
    filtro.AggiungiCampo(s, 10, kTestata, QStringLiteral("DataRicSdi"), QStringLiteral(">="), TipoData);
    filtro.AggiungiCampo(s, 20, kTestata, QStringLiteral("DataRicSdi"), QStringLiteral("<="), TipoData);
    return filtro;
}

// The four child tables hang directly on the header by number and year, with no level between
// them, so none needs the rows of another.
const Cascata& CascataRicevute()
{
    static const QList<Legame> legame = StesseColonne({QStringLiteral("XmlNumRif"), QStringLiteral("XmlAnno")});
    static const Cascata cascata(kTestata, {
        {QStringLiteral("FatXmlPag"), kTestata, legame},
        {QStringLiteral("FatXmlIva"), kTestata, legame},
        {QStringLiteral("FatXmlDatiGen"), kTestata, legame},
        {QStringLiteral("FatXmlDett"), kTestata, legame},
    });
    return cascata;
}

}  // namespace

EsitoCancellazione CancFatPass::Esegui(const Selezione& selezione, const EvidenziaCampoErrato& evidenzia)
{
    CorniceCancellazione cornice(QStringLiteral("Cancellazione tabella appoggio Fatture Passive"),
                                 QStringLiteral("Cancellazione Tabella Fatture Passive in corso"));
    try {
        // An empty result means that the run must not go on, so `anni` may be dereferenced only
        // after the test below.
        const auto anni = ControllaAnni(selezione, QStringLiteral("Confermi cancellazione delle fatture anche dell'anno corrente?"),
                                        QStringLiteral("Confermi cancellazione delle fatture?"));
        if (!anni) return EsitoCancellazione::Interrotta;
        // The fields are checked only when the ranges pass, as || stops at the first failure.
        if (!IntervalliCrescenti(selezione, kIntervalli) || !CampiValidi(selezione, kCampi, evidenzia))
            return EsitoCancellazione::Interrotta;
        cornice.Avvia();
        // The statements are made at this late point because the filter needs the confirmed years
        // and the dialect of the connection. As they share a transaction, a failure can't leave an
        // invoice with only some of its rows.
        EseguiInTransazione(CascataRicevute().Istruzioni(Filtro(selezione, *anni, ggDb->DialettoConn(gsNomeConn))));
        cornice.Termina();
        return EsitoCancellazione::Terminata;
    } catch (const ErroreRuntime& errore) {
        // Only ErroreRuntime ends here and becomes Errore; other exceptions reach the caller.
        cornice.Errore(errore);
        return EsitoCancellazione::Errore;
    }
}

