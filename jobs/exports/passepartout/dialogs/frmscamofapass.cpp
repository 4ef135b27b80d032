/*
 * Builds the Passepartout export dialog on top of FrmEsportazione and starts its run. The
 * constructor adds the customer options and the creation date under numbered object names, by
 * which the later steps find the controls again. Esegui checks the folder, gathers the choices
 * into a SelezionePassepartout, runs EsportazionePassepartout under a progress window and shows
 * the outcome.
 */
#include "jobs/exports/passepartout/dialogs/frmscamofapass.h"

#include "frame/core/globali.h"
#include "frame/forms/campi.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/forms.h"
#include "frame/forms/frminelab.h"
#include "frame/forms/twip.h"
#include "frame/messages/msgerrori.h"
#include "jobs/exports/passepartout/run/esportazionepassepartout.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamentofinestra.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Indexes among the form's `txt` boxes: the creation date is added here, while the folder box
// comes from the base dialog.
constexpr int kCreazione = 45;
constexpr int kCartella = 50;
const QString Titolo = QStringLiteral(
    "Preparazione files dei movimenti contabili di Fatture e Clienti, per l'importazione da PassePartout");

void ControlliPassepartout(FrmEsportazione& form, QVBoxLayout* area)
{
    auto* cornice = new QGroupBox(QStringLiteral("Anagrafiche clienti da trasferire"), &form);
    cornice->setObjectName(QStringLiteral("Frame1"));
    auto* opzioni = new QVBoxLayout(cornice);
    const QStringList captions = {QStringLiteral("Tutti i clienti"),
                                  QStringLiteral("Solo quelli nelle fatture da trasferire"), QStringLiteral("Nessuno")};
    // A button's position is its value: Anagrafiche casts the checked index to
    // AnagrafichePassepartout, so the captions must keep that enumeration's order. Index 1, only
    // the customers in the invoices, starts out chosen.
    for (int indice = 0; indice < captions.size(); ++indice) {
        auto* opzione = new QRadioButton(captions[indice], cornice);
        opzione->setObjectName(NomeElemento(QStringLiteral("OptAnaTrasf"), indice));
        opzione->setChecked(indice == 1);
        opzioni->addWidget(opzione);
    }
    auto* creazione = new QHBoxLayout;
    creazione->addWidget(new QLabel(QStringLiteral("Data Creazione cliente da:"), &form));
    auto* data = new QLineEdit(&form);
    data->setObjectName(NomeElemento(QStringLiteral("txt"), kCreazione));
    data->setFixedWidth(PixelDaTwip(1215));
    creazione->addWidget(data);
    creazione->addStretch();
    opzioni->addLayout(creazione);
    auto* nota = new QLabel(QStringLiteral("NOTA: Nomi file fissi. Scegliere la cartella"), &form);
    // Red through the palette: a style sheet would drop the dialog's scaled font.
    QPalette rosso = nota->palette();
    rosso.setColor(QPalette::WindowText, Qt::red);
    nota->setPalette(rosso);
    opzioni->addWidget(nota);
    area->addWidget(cornice);
}

// Falls back to SoloFatture when no button is checked.
AnagrafichePassepartout Anagrafiche(const QWidget& form)
{
    for (int indice = 0; indice < 3; ++indice) {
        if (Elemento<QRadioButton>(&form, QStringLiteral("OptAnaTrasf"), indice)->isChecked())
            return static_cast<AnagrafichePassepartout>(indice);
    }
    return AnagrafichePassepartout::SoloFatture;
}

}  // namespace

FrmScaMoFaPass::FrmScaMoFaPass()
    : FrmEsportazione({.caption = Titolo,
                       .nomeForm = QStringLiteral("frmScaMoFaPass"),
                       .helpContext = 31871,
                       .descrizione = Titolo,
                       .limitiFacoltativi = true,
                       .sezioneIni = QStringLiteral("Scarico Mov Pn Fat PassePartout"),
                       .chiaveIni = QStringLiteral("NomeFile"),
                       .cartella = true})
{
    ControlliPassepartout(*this, AreaAggiuntiva());
}

void FrmScaMoFaPass::txt_LostFocus(int indice)
{
    FrmEsportazione::txt_LostFocus(indice);
    if (indice == kCreazione) ControllaData(Casella(kCreazione), SegnalaColore);
}

QList<int> FrmScaMoFaPass::DateAggiuntive() const
{
    return {kCreazione};
}

void FrmScaMoFaPass::Esegui()
{
    QLineEdit* cartella = Casella(kCartella);
    // Nothing is collected or run until the box names an existing directory.
    if (cartella->text().trimmed().isEmpty() || !QFileInfo(cartella->text().trimmed()).isDir()) {
        Messaggio(QStringLiteral("Si prega di inserire la cartella del file"));
        cartella->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The folder gets its separator; one typed as "\" is kept.
    if (!cartella->text().endsWith(u'/') && !cartella->text().endsWith(u'\\'))
        cartella->setText(cartella->text() + u'/');

    SelezionePassepartout selezione;
    selezione.estrazione = Selezione();
    selezione.anagrafiche = Anagrafiche(*this);
    const QString creazione = Casella(kCreazione)->text();
    // Left unset when the box is empty: an invalid date makes the run add no condition on the
    // opening date.
    if (!UtilComuni::Vuoto(creazione)) selezione.creazioneDa = UtilComuni::ConvData(creazione);
    QString percorso = cartella->text();
    if (percorso.endsWith(u'\\')) percorso = percorso.chopped(1) + u'/';
    selezione.cartella = percorso;
    selezione.idAzienda = ggMenuClient->LeggiPar(QStringLiteral("IdAzienda"), QString()).toString();
    selezione.ragDdt = ggMenuClient->LeggiPar(QStringLiteral("Fat.RagDDT"), QString()).toString();
    // Without a path the result must be empty, not the password part alone, because the run tests
    // dbMenu for emptiness to decide whether to join Comuni.
    selezione.dbMenu = gsPathDbMenu.isEmpty() ? QString() : gsPathDbMenu + gsPwdDbMenu;

    // Declared before `run`, which is given a reference to it, so it is destroyed after it.
    AvanzamentoFinestra avanzamento(frmInElab());
    EsportazionePassepartout run(ContestoAzienda::Corrente(), avanzamento);
    std::optional<QString> fine;
    Clessidra(true);
    try {
        fine = run.Esegui(selezione);
    } catch (const ErroreRuntime& errore) {
        // The progress window and the hourglass go before the message is shown. The dialog stays
        // open, and ContestoErrore tells which record was in hand.
        avanzamento.Chiudi();
        Clessidra(false);
        MsgErrfrm(errore, QString(), run.ContestoErrore());
        return;
    }
    Clessidra(false);
    // No value means there were no invoices, which the run has already announced; the dialog stays
    // open for another choice.
    if (!fine) {
        Messaggio(QStringLiteral("Elaborazione terminata"));
        return;
    }
    Messaggio(*fine);
    Scarica();
}
