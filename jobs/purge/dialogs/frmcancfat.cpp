/*
 * Lays out the invoice purge dialog and, on Ok, passes its selection to CancFat. It adds to the
 * common base a document type with lookup, whose starting value is read from a stored parameter,
 * and a choice of which invoices to delete. Orphan lists from the run go to the default printer.
 */
#include "jobs/purge/dialogs/frmcancfat.h"

#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "jobs/purge/dialogs/avanzamentocancellazione.h"
#include "jobs/purge/dialogs/stampaelenco.h"
#include "jobs/purge/run/cancfat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

#include <QGridLayout>
#include <QLineEdit>

FrmCancFat::FrmCancFat() : FrmCancellazione(QStringLiteral("Cancellazione Fatture"), 31150, CancFat::Campi())
{
    auto* g = new QGridLayout(this);
    Intestazione(g, QStringLiteral("Questo programma effettua la cancellazione delle Fatture"));
    Campo(g, 1, 0, 1, QStringLiteral("Anno da:"), 110, 855);
    Campo(g, 1, 2, 2, QStringLiteral("a:"), 112, 855);
    // The lookup is limited to types marked F, and an unknown code opens it by itself.
    TipoDocumento(g, 2, 3, QStringLiteral("FattDocumento"),
                  QStringLiteral("tipo=") + ContestoAzienda::Corrente().Lit(QStringLiteral("F"), TipoTesto), false);
    Campo(g, 3, 0, 4, QStringLiteral("Inserimento:  data dal:"), 10, 1215);
    Campo(g, 3, 2, 5, QStringLiteral("al:"), 20, 1215);
    Campo(g, 3, 4, 6, QStringLiteral("Numero dal:"), 30, 915);
    Campo(g, 3, 7, 7, QStringLiteral("al:"), 40, 915);
    Campo(g, 4, 0, 8, QStringLiteral("Documento:  data dal:"), 50, 1215);
    Campo(g, 4, 2, 9, QStringLiteral("al:"), 60, 1215);
    Campo(g, 4, 4, 10, QStringLiteral("Pref/Numero dal:"), 70, 375);
    Campo(g, 4, 6, 0, QString(), 80, 915);
    Campo(g, 4, 7, 11, QStringLiteral("al:"), 100, 915);
    // Index 1, posted invoices only, is preselected, so deleting every invoice takes a deliberate
    // choice.
    OpzioniCancello(g, 5, {QStringLiteral("Tutte le fatture"), QStringLiteral("Le fatture contabilizzate")}, 1);
    Pulsanti(g, 6);
    PulsanteAiuto(g, 2);
}

void FrmCancFat::ValoriIniziali()
{
    // Only the code is written here; Form_Load decodes it right afterwards.
    Casella(5)->setText(ggMenuClient->LeggiPar(QStringLiteral("Fat.DocFatt"), QString()).toString());
}

void FrmCancFat::comOk_Click()
{
    CancFat::Selezione selezione;
    static_cast<SelezioneCancellazione&>(selezione) = Selezione();
    // 0 for all invoices, 1 for the posted ones, following the order of the captions.
    selezione.optCanc = OpzioneScelta();
    AvanzamentoCancellazione avanzamento;
    Concludi(CancFat(ContestoAzienda::Corrente(), avanzamento, StampaSullaStampantePredefinita)
                 .Esegui(selezione, [this](int indice) { EvidenziaErrato(indice); }));
}
