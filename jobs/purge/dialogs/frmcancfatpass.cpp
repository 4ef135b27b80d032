/*
 * Lays out the purge dialog for received electronic invoices and, on Ok, passes its selection to
 * CancFatPass. The common base checks the fields and collects them; this class adds the document
 * type and a four-way choice by state.
 */
#include "jobs/purge/dialogs/frmcancfatpass.h"

#include "frame/core/contestoazienda.h"
#include "jobs/purge/dialogs/avanzamentocancellazione.h"
#include "jobs/purge/run/cancfatpass.h"
#include "platform/util/utilcomuni.h"

#include <QGridLayout>

FrmCancFatPass::FrmCancFatPass()
    : FrmCancellazione(QStringLiteral("Cancellazione Fatture Passive"), 31155, CancFatPass::Campi())
{
    auto* g = new QGridLayout(this);
    Intestazione(g, QStringLiteral("Questo programma effettua la cancellazione delle Fatture Elettroniche Passive "
                                   "caricate sulla tabella di appoggio "));
    Campo(g, 1, 0, 1, QStringLiteral("Anno da:"), 110, 855);
    Campo(g, 1, 2, 7, QStringLiteral("a:"), 112, 855);
    // An unknown code is only decoded here and does not open the lookup, unlike in the invoice
    // dialog.
    TipoDocumento(g, 2, 2, QStringLiteral("Decodifiche"),
                  QStringLiteral("TipoTab = ") + ContestoAzienda::Corrente().Lit(QStringLiteral("FETipDoc"), TipoTesto),
                  true);
    Campo(g, 3, 0, 6, QStringLiteral("Riferimento:  data dal:"), 10, 1215);
    Campo(g, 3, 2, 5, QStringLiteral("al:"), 20, 1215);
    Campo(g, 3, 4, 4, QStringLiteral("Numero dal:"), 30, 915);
    Campo(g, 3, 7, 11, QStringLiteral("al:"), 40, 915);
    Campo(g, 4, 0, 9, QStringLiteral("Data ricevuta SDI:  data dal:"), 50, 1215);
    Campo(g, 4, 2, 13, QStringLiteral("al:"), 60, 1215);
    // The option index, 0 to 3, reaches the run as optCanc. The preselected 3 is the narrowest
    // choice, invoices both printed and posted.
    OpzioniCancello(
        g, 5,
        {QStringLiteral("Tutte le fatture"), QStringLiteral("Le fatture stampate"),
         QStringLiteral("Le fatture contabilizzate"), QStringLiteral("Le fatture stampate e contabilizzate")},
        3);
    Pulsanti(g, 6);
    PulsanteAiuto(g, 2);
}

void FrmCancFatPass::comOk_Click()
{
    CancFatPass::Selezione selezione;
    static_cast<SelezioneCancellazione&>(selezione) = Selezione();
    selezione.optCanc = OpzioneScelta();
    AvanzamentoCancellazione avanzamento;
    // A default-constructed StampaOrfani is passed, where the other two dialogs supply the
    // function for the default printer.
    Concludi(
        CancFatPass(ContestoAzienda::Corrente(), avanzamento, StampaOrfani()).Esegui(selezione, [this](int indice) {
            EvidenziaErrato(indice);
        }));
}
