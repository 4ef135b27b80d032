/*
 * Provides the common machinery of the purge dialogs: it builds the numbered controls, checks them
 * as the focus leaves, and gathers their texts for a run. Controls are found again by name and
 * index, so the numbers given while building are the same ones the checks, the selection and the
 * error callback use. Ok passes through the common checks before the derived comOk_Click, which
 * starts the run and hands its outcome to Concludi. A derived constructor must create both year
 * boxes, because loading the form writes to them without a test.
 */
#include "jobs/purge/dialogs/frmcancellazione.h"

#include "frame/core/globali.h"
#include "frame/forms/campi.h"
#include "frame/forms/caricaform.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/tasti.h"
#include "frame/forms/twip.h"
#include "frame/forms/utilform.h"
#include "frame/messages/msgcom.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// Indices in the txt array with special treatment here; derived dialogs must use the same numbers
// for these fields.
constexpr int kAnnoDa = 110;
constexpr int kAnnoA = 112;
constexpr int kTipoDoc = 5;

}  // namespace

FrmCancellazione::FrmCancellazione(const QString& caption, long helpContext, CampiTipizzati campi,
                                   QString titoloAnnuncio)
    : m_helpContext(helpContext), m_campi(std::move(campi)), m_titoloAnnuncio(std::move(titoloAnnuncio))
{
    setWindowTitle(caption);
}

void FrmCancellazione::PassaA()
{
    ggMenuClient->AnnunciaForm(m_titoloAnnuncio.isEmpty() ? windowTitle() : m_titoloAnnuncio, NomeForm(), osKeySec);
}

QLabel* FrmCancellazione::Etichetta(QGridLayout* griglia, int riga, int colonna, int etichetta, const QString& caption)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(NomeElemento(QStringLiteral("Label1"), etichetta));
    griglia->addWidget(label, riga, colonna, Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A caption takes the given column and pushes the box one to the right; an empty caption creates
// no label. Column 4 with a caption therefore puts the box in column 5.
QLineEdit* FrmCancellazione::Campo(QGridLayout* griglia, int riga, int colonna, int etichetta, const QString& caption,
                                   int indice, int larghezza)
{
    if (!caption.isEmpty()) Etichetta(griglia, riga, colonna++, etichetta, caption);
    auto* casella = new QLineEdit(this);
    casella->setObjectName(NomeElemento(QStringLiteral("txt"), indice));
    casella->setFixedWidth(PixelDaTwip(larghezza));
    griglia->addWidget(casella, riga, colonna, Qt::AlignLeft | Qt::AlignVCenter);
    return casella;
}

QLineEdit* FrmCancellazione::Casella(int indice) const
{
    return Elemento<QLineEdit>(this, QStringLiteral("txt"), indice);
}

void FrmCancellazione::Intestazione(QGridLayout* griglia, const QString& testo)
{
    auto* label = new QLabel(testo, this);
    label->setObjectName(NomeElemento(QStringLiteral("Label1"), 0));
    label->setWordWrap(true);
    QFont carattere = label->font();
    carattere.setBold(true);
    carattere.setPointSizeF(13.5);
    label->setFont(carattere);
    label->setAlignment(Qt::AlignCenter);
    griglia->addWidget(label, 0, 0, 1, -1);
}

void FrmCancellazione::Pulsanti(QGridLayout* griglia, int riga)
{
    QHBoxLayout* pulsanti = RigaPulsanti(this, {{QStringLiteral("comOk"), QStringLiteral("&Ok")},
                                                {QStringLiteral("ComAnnulla"), QStringLiteral("&Annulla")}});
    // The order matters: a company that cannot be written stops everything first, then the field
    // still holding the focus is checked, and the years are tested last, just before the derived
    // run starts.
    connect(findChild<QPushButton*>(QStringLiteral("comOk")), &QPushButton::clicked, this, [this] {
        if (!ControllaAziendaScrivibile()) return;
        ControllaCampoConFuoco();
        if (AnniNumerici()) comOk_Click();
    });
    connect(findChild<QPushButton*>(QStringLiteral("ComAnnulla")), &QPushButton::clicked, this, [this] { Scarica(); });
    griglia->addLayout(pulsanti, riga, 0, 1, -1);
}

void FrmCancellazione::TipoDocumento(QGridLayout* griglia, int riga, int etichetta, const QString& identificativo,
                                     const QString& filtro, bool soloDecodifica)
{
    QLineEdit* codice = Campo(griglia, riga, 0, etichetta, QStringLiteral("Tipo doc.:"), kTipoDoc, 855);
    auto* descrizione = new QLabel(this);
    descrizione->setObjectName(NomeElemento(QStringLiteral("lab"), kTipoDoc));
    descrizione->setFrameShape(QFrame::Box);
    griglia->addWidget(descrizione, riga, 3, 1, 4);
    auto* suggerimento = new QLabel(QStringLiteral("(Sbiancare per cancellare TUTTE le fatture)"), this);
    suggerimento->setObjectName(QStringLiteral("Label2"));
    griglia->addWidget(suggerimento, riga, 7, 1, 3);
    constexpr int TastoF7 = 118;
    // Setting the code box here also switches on the document type handling: the load, focus and
    // key handlers test this pointer, so a dialog that never calls TipoDocumento skips them.
    m_tipoDoc = {identificativo, codice, descrizione, filtro, TastoF7};
    m_tipoDocSoloDecodifica = soloDecodifica;
}

void FrmCancellazione::PulsanteAiuto(QGridLayout* griglia, int riga)
{
    auto* aiuto = new QPushButton(QStringLiteral("..."), this);
    aiuto->setObjectName(NomeElemento(QStringLiteral("ComHlp"), kTipoDoc));
    aiuto->setAutoDefault(false);
    aiuto->setFixedWidth(PixelDaTwip(255));
    griglia->addWidget(aiuto, riga, 2, Qt::AlignLeft | Qt::AlignVCenter);
    // The button acts as F2 typed in the document type field, so both ways of opening the lookup
    // share one path.
    connect(aiuto, &QPushButton::clicked, this, [this] { InoltraTasto(kTipoDoc, TastoF2); });
}

// The position in `captions` becomes the option's index, which OpzioneScelta returns and the run
// receives as its choice; reordering the captions changes what each choice means. Sharing the
// frame as parent makes the buttons exclude each other.
void FrmCancellazione::OpzioniCancello(QGridLayout* griglia, int riga, const QStringList& captions, int selezionata)
{
    auto* cornice = new QGroupBox(QStringLiteral("Cancello "), this);
    auto* opzioni = new QVBoxLayout(cornice);
    for (int indice = 0; indice < captions.size(); ++indice) {
        auto* opzione = new QRadioButton(captions[indice], cornice);
        opzione->setObjectName(NomeElemento(QStringLiteral("OptCanc"), indice));
        opzione->setChecked(indice == selezionata);
        opzioni->addWidget(opzione);
    }
    griglia->addWidget(cornice, riga, 1, 1, 5);
}

// Returns -1 when no option is checked or the dialog has none.
int FrmCancellazione::OpzioneScelta() const
{
    for (QWidget* controllo : ControlliForm(this)) {
        auto* opzione = qobject_cast<QRadioButton*>(controllo);
        if (opzione && NomeControllo(opzione) == QLatin1String("OptCanc") && opzione->isChecked())
            return IndiceControllo(opzione);
    }
    return -1;
}

void FrmCancellazione::Form_Load()
{
    HelpContextID = m_helpContext;
    CaricaForm(*this);
    // A working date in 2024 gives 2023 in both boxes.
    const QString anno = QString::number(gtDataLavoro.year() - 1);
    Casella(kAnnoDa)->setText(anno);
    Casella(kAnnoA)->setText(anno);
    // Runs after the common defaults so that a derived dialog can replace them, and before the
    // decode below so that a document type it sets gets its description.
    ValoriIniziali();
    if (m_tipoDoc.codice) txt_LostFocus(kTipoDoc);
    FineCaricaForm(*this);
    ImpostaLoadOk(1);
}

// After the base handling, applies the checks registered for this index in m_campi, then the fixed
// ones for the years and the document type.
void FrmCancellazione::txt_LostFocus(int indice)
{
    JobForm::txt_LostFocus(indice);
    QLineEdit* casella = Casella(indice);
    if (!casella) return;
    if (m_campi.date.contains(indice)) ControllaData(casella, SegnalaColore);
    if (m_campi.numeri.contains(indice)) UtilForm::ControllaNumero(casella, TipoLungo, QStringLiteral("#"));
    if (indice == kAnnoDa || indice == kAnnoA) UtilForm::ControllaNumero(casella, TipoIntero, QStringLiteral("#"));
    // An empty end year takes the start year: 2020 and a blank become 2020 to 2020. Only leaving
    // the end year does this.
    if (indice == kAnnoA && casella->text().isEmpty()) casella->setText(Casella(kAnnoDa)->text());
    if (indice == kTipoDoc && m_tipoDoc.codice) m_tipoDoc.Lasciato(m_tipoDocSoloDecodifica);
}

void FrmCancellazione::txt_KeyUp(int indice, int& codiceTasto, int shift)
{
    if (indice == kTipoDoc && m_tipoDoc.codice) m_tipoDoc.TastoRilasciato(codiceTasto, shift);
}

SelezioneCancellazione FrmCancellazione::Selezione() const
{
    SelezioneCancellazione selezione;
    selezione.annoLavoro = gtDataLavoro.year();
    for (QWidget* controllo : ControlliForm(this)) {
        // The cast relies on the name: only line edits may be called txt in these dialogs.
        if (NomeControllo(controllo) == QLatin1String("txt"))
            selezione.txt.insert(IndiceControllo(controllo), static_cast<QLineEdit*>(controllo)->text());
    }
    QString nome;
    int indice = -1;
    // Only a txt field can be passed on as the field in error; when the control found has another
    // name, campoInErrore keeps its default.
    if (UtilForm::CampoInErrore(this, glColErrore, nome, indice)
        && nome.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
        selezione.campoInErrore = indice;
    return selezione;
}

// Also serves as the callback for a field the run refuses; an index without a box is ignored.
void FrmCancellazione::EvidenziaErrato(int indice)
{
    QLineEdit* casella = Casella(indice);
    if (!casella) return;
    ImpostaColoreSfondo(casella, glColErrore);
    casella->setFocus(Qt::OtherFocusReason);
}

// Stops at the first wrong year, so one message appears at a time and the start year is reported
// before the end year.
bool FrmCancellazione::AnniNumerici()
{
    for (int indice : {kAnnoDa, kAnnoA}) {
        QLineEdit* casella = Casella(indice);
        if (!casella || UtilForm::ControllaNumero(casella, TipoIntero, QStringLiteral("#"))) continue;
        EvidenziaErrato(indice);
        msgCom({.psLabel = QStringLiteral("Numero Errato: inserire un numero intero"),
                .pbSuona = gbSuona,
                .pvFontSize = 12});
        // Closing the message box must not leave the focus on its button.
        casella->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// With another outcome the dialog stays open and keeps its values, so the user can correct them
// and try again.
void FrmCancellazione::Concludi(EsitoCancellazione esito)
{
    if (esito == EsitoCancellazione::Terminata) Scarica();
}
