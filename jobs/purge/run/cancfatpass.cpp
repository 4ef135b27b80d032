/*
 * Deletes received invoices from FatXmlTest and its four child tables. Esegui passes the texts,
 * the range checks and a callback to EseguiPassi; the callback builds the filter from the years,
 * the state option and the fields, and the cascade turns it into DELETE statements. Filter and
 * cascade must agree on the header's name and on its key, XmlAnno and XmlNumRif.
 */
#include "jobs/purge/run/cancfatpass.h"

#include "jobs/purge/run/cascata.h"
#include "jobs/purge/run/eseguicancellazione.h"
#include "jobs/purge/run/filtro.h"
#include "platform/util/utilcomuni.h"

namespace {

const QString kTestataPassive = QStringLiteral("FatXmlTest");

const QList<Intervallo> kIntervalliPassive{
    {10, 20, TipoData, QStringLiteral("Si prega di inserire le date di inserimento in ordine crescente")},
    {30, 40, TipoLungo, QStringLiteral("Si prega di inserire i numeri di inserimento in ordine crescente")},
    {50, 60, TipoData, QStringLiteral("Si prega di inserire le date fatture in ordine crescente")},
};

// Fields 10, 20, 50 and 60 must hold dates, 30 and 40 whole numbers.
const CampiTipizzati kCampiPassive{{10, 20, 50, 60}, {30, 40}};

// Adds the condition that a flag column of the header holds "S"; a header with another value, or
// with none, is left out.
void Segnato(FiltroCancellazione& filtro, const QString& colonna)
{
    filtro.Aggiungi(kTestataPassive, colonna, QStringLiteral("="), QStringLiteral("S"), TipoTesto);
}

FiltroCancellazione Filtro(const CancFatPass::Selezione& s, const AnniCancellazione& anni,
                           const ContestoAzienda& contesto)
{
    FiltroCancellazione filtro(contesto);
    filtro.AggiungiAnni(kTestataPassive, QStringLiteral("XmlAnno"), anni);
    // The value 3 passes both tests, and as conditions are joined by "and" the invoice must then
    // carry both flags; 0 passes neither and leaves the state free.
    if (s.optCanc == 1 || s.optCanc == 3) Segnato(filtro, QStringLiteral("Stampato"));
    if (s.optCanc == 2 || s.optCanc == 3) Segnato(filtro, QStringLiteral("Contabilizzato"));
    filtro.AggiungiCampo(s, 5, kTestataPassive, QStringLiteral("DGD_TipoDocumento"), QStringLiteral("="), TipoTesto);
    filtro.AggiungiCampo(s, 30, kTestataPassive, QStringLiteral("XmlNumRif"), QStringLiteral(">="), TipoLungo);
    filtro.AggiungiCampo(s, 40, kTestataPassive, QStringLiteral("XmlNumRif"), QStringLiteral("<="), TipoLungo);
    filtro.AggiungiCampo(s, 50, kTestataPassive, QStringLiteral("DataRicSdi"), QStringLiteral(">="), TipoData);
    filtro.AggiungiCampo(s, 60, kTestataPassive, QStringLiteral("DataRicSdi"), QStringLiteral("<="), TipoData);
    // The reference range narrows the selection too: a purge never deletes
    // more than the user asked for.
    filtro.AggiungiCampo(s, 10, kTestataPassive, QStringLiteral("DataRicSdi"), QStringLiteral(">="), TipoData);
    // Both pairs of dates test DataRicSdi, so the selection is their overlap: 1 to 31 March in
    // 50/60 and 15 March to 15 April in 10/20 select 15 to 31 March. Ranges that do not meet
    // select nothing.
    filtro.AggiungiCampo(s, 20, kTestataPassive, QStringLiteral("DataRicSdi"), QStringLiteral("<="), TipoData);
    return filtro;
}

// The four tables hang directly on the header by the same two columns, so their order among
// themselves does not matter. A table hanging on one of them would have to be listed before it.
const Cascata& CascataRicevute()
{
    static const QList<Legame> legame = StesseColonne({QStringLiteral("XmlAnno"), QStringLiteral("XmlNumRif")});
    static const Cascata cascata(kTestataPassive, {
                                                      {QStringLiteral("FatXmlPag"), kTestataPassive, legame},
                                                      {QStringLiteral("FatXmlIva"), kTestataPassive, legame},
                                                      {QStringLiteral("FatXmlDatiGen"), kTestataPassive, legame},
                                                      {QStringLiteral("FatXmlDett"), kTestataPassive, legame},
                                                  });
    return cascata;
}

}  // namespace

EsitoCancellazione CancFatPass::Esegui(const Selezione& selezione, const EvidenziaCampoErrato& evidenzia)
{
    // No lock type and no orphan-row checks are set here: they keep their defaults, and this purge
    // neither looks at the journal nor asks about orphans. The callback refers to selezione, so
    // passi must not outlive the call.
    const PassiCancellazione passi{
        .titolo = QStringLiteral("Cancellazione tabella appoggio Fatture Passive"),
        .testo = QStringLiteral("Cancellazione Tabella Fatture Passive in corso"),
        .domandaAnnoCorrente = QStringLiteral("Confermi cancellazione delle fatture anche dell'anno corrente?"),
        .domanda = QStringLiteral("Confermi cancellazione delle fatture?"),
        .intervalli = kIntervalliPassive,
        .campi = kCampiPassive,
        .istruzioni =
            [&selezione](const AnniCancellazione& anni, const ContestoAzienda& contesto, const Verifiche& verifiche) {
                return CascataRicevute().Istruzioni(Filtro(selezione, anni, contesto), verifiche);
            },
        .cascata = &CascataRicevute(),
    };
    return EseguiPassi(passi, selezione, evidenzia);
}

const CampiTipizzati& CancFatPass::Campi()
{
    return kCampiPassive;
}
