/*
 * Lays out the DDT purge dialog and, on Ok, turns its fields into a selection for CancDdt. The
 * base class supplies the field checks and the common part of the selection; this class adds the
 * two check boxes. The run reports a refused field through a callback, and its outcome decides
 * whether the dialog closes.
 */
#include "jobs/purge/dialogs/frmcancddt.h"

#include "frame/core/contestoazienda.h"
#include "frame/forms/controlli.h"
#include "jobs/purge/dialogs/avanzamentocancellazione.h"
#include "jobs/purge/dialogs/stampaelenco.h"
#include "jobs/purge/run/cancddt.h"

#include <QCheckBox>
#include <QGridLayout>

FrmCancDdt::FrmCancDdt()
    : FrmCancellazione(QStringLiteral("Cancellazione DDT"), 31100, CancDdt::Campi(),
                       QStringLiteral("Cancellazione DDT"))
{
    auto* g = new QGridLayout(this);
    Intestazione(g, QStringLiteral("Questo programma effettua la cancellazione dei DDT"));
    Campo(g, 1, 0, 1, QStringLiteral("Anno Da:"), 110, 855);
    Campo(g, 1, 2, 2, QStringLiteral("a:"), 112, 855);
    Campo(g, 2, 0, 3, QStringLiteral("Inserimento:  data dal:"), 10, 1215);
    Campo(g, 2, 2, 4, QStringLiteral("al:"), 20, 1215);
    Campo(g, 2, 4, 5, QStringLiteral("Numero dal:"), 30, 915);
    Campo(g, 2, 7, 6, QStringLiteral("al:"), 40, 915);
    Campo(g, 3, 0, 7, QStringLiteral("Documento:  data dal:"), 50, 1215);
    Campo(g, 3, 2, 8, QStringLiteral("al:"), 60, 1215);
    Campo(g, 3, 4, 9, QStringLiteral("Pref/Numero dal:"), 70, 375);
    // With no caption the box takes the given column itself: prefix 70 lands in column 5, after
    // its label in column 4, and number 80 follows in column 6.
    Campo(g, 3, 6, 0, QString(), 80, 915);
    Campo(g, 3, 7, 10, QStringLiteral("al:"), 90, 375);
    Campo(g, 3, 9, 0, QString(), 100, 915);
    for (const auto& [riga, nome, caption] :
         {std::tuple{4, "CheTutti", "Cancello anche i Ddt non fatturati"},
          std::tuple{5, "CheAncheQuelli", "Cancello anche i Ddt da non fatturare"}}) {
        auto* casella = new QCheckBox(QString::fromUtf8(caption), this);
        // comOk_Click finds the boxes by these names and uses the result unchecked, so both places
        // must change together.
        casella->setObjectName(QString::fromLatin1(nome));
        g->addWidget(casella, riga, 1, 1, 6);
    }
    Pulsanti(g, 6);
}

void FrmCancDdt::comOk_Click()
{
    CancDdt::Selezione selezione;
    // Fills only the base part of the selection; the two flags are set separately below.
    static_cast<SelezioneCancellazione&>(selezione) = Selezione();
    selezione.cheTutti = findChild<QCheckBox*>(QStringLiteral("CheTutti"))->isChecked();
    selezione.cheAncheQuelli = findChild<QCheckBox*>(QStringLiteral("CheAncheQuelli"))->isChecked();
    AvanzamentoCancellazione avanzamento;
    Concludi(CancDdt(ContestoAzienda::Corrente(), avanzamento, StampaSullaStampantePredefinita)
                 .Esegui(selezione, [this](int indice) { EvidenziaErrato(indice); }));
}
