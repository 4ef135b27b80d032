/*
 * Shows a modal message with one to three buttons and returns the number of the one pressed.
 * msgCom makes a new dialog for each request, Form_Load adapts it, Disponi sizes and places its
 * parts, and exec runs until a button closes it. The click leaves its number as text in the hidden
 * txtComRit, which msgCom reads before deleting the dialog. Disponi computes the layout in twips
 * and converts to pixels as it applies it, while text is measured in pixels. A static pointer to
 * the current dialog lets msgCom turn down a request while another message is visible.
 */
#include "frame/dialogs/frmmsgcom.h"

#include "frame/dialogs/suona.h"
#include "frame/forms/aiuto_html.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/risvid.h"
#include "frame/forms/tasti.h"
#include "frame/forms/twip.h"
#include "frame/messages/titolo_applicazione.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

// Design measures, in twips.
constexpr int kLarghezzaForm = 5445;
constexpr int kAltezzaForm = 1350;
constexpr int kLarghezzaPulsante = 1515;
constexpr int kAltezzaPulsante = 435;
constexpr int kAltoEtichetta = 180;
constexpr int kAltoTesto = 120;
// Spacing of the layout, never scaled.
constexpr int kSopraPulsanti = 290;
constexpr int kSottoPulsanti = 150;
constexpr int kTraPulsanti = 400;

// Not an owner: the constructor sets it, the destructor clears it and msgCom deletes the dialog.
FrmMsgCom* s_istanza = nullptr;

double Twip(int pixel)
{
    return TwipDaPixel(pixel);
}

// The CR LF pair is replaced before the lone CR; the other way round, one Windows line break would
// count as two. An empty text still gives one line.
QStringList Righe(const QString& testo)
{
    QString t = testo;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

}  // namespace

FrmMsgCom* FrmMsgCom::Istanza()
{
    return s_istanza;
}

bool FrmMsgCom::Visibile()
{
    return s_istanza && s_istanza->isVisible();
}

FrmMsgCom::FrmMsgCom()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmMsgCom"));
    setWindowTitle(QStringLiteral("Richiesta Comando"));
    setModal(true);
    resize(PixelDaTwip(kLarghezzaForm), PixelDaTwip(kAltezzaForm));

    LabMessaggio = new QLabel(this);
    LabMessaggio->setObjectName(QStringLiteral("LabMessaggio"));
    LabMessaggio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabMessaggio->setTextFormat(Qt::PlainText);
    LabMessaggio->setGeometry(RettangoloTwip(120, kAltoEtichetta, kLarghezzaForm - 240, 255));

    txtMessaggio = new QPlainTextEdit(this);
    txtMessaggio->setObjectName(QStringLiteral("txtMessaggio"));
    txtMessaggio->setReadOnly(true);
    txtMessaggio->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtMessaggio->setGeometry(RettangoloTwip(0, kAltoTesto, kLarghezzaForm, 600));
    txtMessaggio->hide();

    // The starting text is not a number, so until a click replaces it msgCom reads it as 0.
    txtComRit = new QLineEdit(QStringLiteral("Text1"), this);
    txtComRit->setObjectName(QStringLiteral("txtComRit"));
    txtComRit->hide();

    ComEsegui.append(CreaPulsante(0, QStringLiteral("OK")));
    ComEsegui.first()->setGeometry(RettangoloTwip(1965, 720, kLarghezzaPulsante, kAltezzaPulsante));
    ComEsegui.first()->show();
    new FiltroTastiAnticipati(this);
    s_istanza = this;
}

FrmMsgCom::~FrmMsgCom()
{
    // Only the registered dialog clears the pointer, so a newer one stays registered.
    if (s_istanza == this) s_istanza = nullptr;
}

QPushButton* FrmMsgCom::CreaPulsante(int indice, const QString& caption)
{
    auto* pulsante = new QPushButton(caption, this);
    pulsante->setObjectName(NomeElemento(QStringLiteral("ComEsegui"), indice));
    pulsante->setAutoDefault(true);
    // Later buttons copy geometry and font from the first, so they must be made after it has been
    // adapted and widened. They stay hidden until Disponi places them.
    if (!ComEsegui.isEmpty()) {
        pulsante->setGeometry(ComEsegui.first()->geometry());
        pulsante->setFont(ComEsegui.first()->font());
        pulsante->hide();
    }
    connect(pulsante, &QPushButton::clicked, this, [this, indice] { ComEsegui_Click(indice); });
    return pulsante;
}

void FrmMsgCom::Form_Load()
{
    AdattaFormRisVid(this, false, gdRisVidMsgCom);
}

void FrmMsgCom::ComEsegui_Click(int indice)
{
    // Answers count from 1, which leaves 0 for no answer.
    txtComRit->setText(QString::number(indice + 1));
    accept();
}

void FrmMsgCom::keyPressEvent(QKeyEvent* evento)
{
    int codice = CodiceTasto(evento);
    MostraHelp(codice, StatoShift(evento->modifiers()), this, -1);
    QDialog::keyPressEvent(evento);
}

void FrmMsgCom::reject()
{
    // Does not close the dialog by itself: it clicks the cancel button, if there is one. Disponi
    // chooses the second button when there are exactly two, so Esc then answers 2.
    if (m_annulla >= 0) ComEsegui.at(m_annulla)->click();
}

void FrmMsgCom::Disponi(const RichiestaMsgCom& r)
{
    setWindowTitle(r.pvTitolo ? *r.pvTitolo : TitoloApplicazione());
    QPushButton* primo = ComEsegui.first();
    if (r.pvWidthCom) primo->resize(PixelDaTwip(*r.pvWidthCom), primo->height());
    // The buttons share one width: wide enough for the longest caption, so
    // that no caption is cut.
    int serve = 0;
    // The "&" of a mnemonic is not drawn, so it is left out of the measure; 16 pixels are added
    // for the edges. Captions of 70, 90 and 40 pixels ask for 106. The button is only ever widened
    // here.
    for (const QString& caption : {r.psCom1, r.pvCom2.value_or(QString()), r.pvCom3.value_or(QString())})
        serve = std::max(serve, primo->fontMetrics().horizontalAdvance(QString(caption).remove(u'&')) + 16);
    if (serve > primo->width()) primo->resize(serve, primo->height());
    const double larghezzaPulsante = Twip(primo->width());
    const double altezzaPulsante = Twip(primo->height());

    const QScreen* schermo = QGuiApplication::primaryScreen();
    const double larghezzaSchermo = Twip(schermo ? schermo->geometry().width() : 800);
    // piLargForm is a percentage of the screen width: 60 on a screen of 15000 twips gives 9000,
    // frame included.
    double esterna = static_cast<float>(larghezzaSchermo * r.piLargForm / 100.0);
    const double cornice = Twip(frameGeometry().width() - width());
    const double corniceAlta = Twip(frameGeometry().height() - height());
    double interna = esterna - cornice;

    primo->setText(r.psCom1);
    // The width the button row needs, counting one gap for each button: two of 1515 twips need 2 *
    // (1515 + 400) = 3830.
    double riga = larghezzaPulsante + kTraPulsanti;
    if (r.pvCom2) {
        ComEsegui.append(CreaPulsante(1, *r.pvCom2));
        riga += larghezzaPulsante + kTraPulsanti;
        // A third caption makes a button only when there is a second one.
        if (r.pvCom3) {
            ComEsegui.append(CreaPulsante(2, *r.pvCom3));
            riga += larghezzaPulsante + kTraPulsanti;
        }
    }
    const int n = static_cast<int>(ComEsegui.size());
    // With a third caption, neither a default nor a cancel button is chosen here.
    if (!r.pvCom3) {
        primo->setDefault(true);
        if (n == 2) m_annulla = 1;
    }

    // The font must be set before the label is measured below, or the sizes would be those of the
    // old font.
    if (r.pvFontSize) {
        for (QWidget* w : {static_cast<QWidget*>(LabMessaggio), static_cast<QWidget*>(txtMessaggio)}) {
            QFont f = w->font();
            f.setPointSizeF(*r.pvFontSize);
            w->setFont(f);
        }
    }

    // The label measures its text: the longest line, one line per line break.
    const QFontMetrics metrica(LabMessaggio->font());
    int larghezzaTesto = 0;
    const QStringList righe = Righe(r.psLabel);
    for (const QString& rr : righe) larghezzaTesto = std::max(larghezzaTesto, metrica.horizontalAdvance(rr));
    LabMessaggio->setWordWrap(false);
    LabMessaggio->setText(r.psLabel);
    double larghezzaEtichetta = Twip(larghezzaTesto + 2);
    double altezzaEtichetta = Twip(metrica.lineSpacing() * static_cast<int>(righe.size()) + 2);

    bool gapFisso = false;
    // Three cases. A button row wider than the text and its margins sets the width, with fixed
    // gaps. Text that fits shrinks the dialog around it: text 5000 plus margins 600 in 9000
    // available gives 5600. Longer text keeps the available width and wraps, and its height is
    // measured again.
    if (riga > larghezzaEtichetta + r.piLatiForm) {
        interna = riga;
        gapFisso = true;
    } else {
        const double d = larghezzaEtichetta + r.piLatiForm;
        if (d > interna) {
            LabMessaggio->setWordWrap(true);
            larghezzaEtichetta = interna;
            altezzaEtichetta = Twip(LabMessaggio->heightForWidth(PixelDaTwip(interna)) + 2);
        } else {
            interna = d;
        }
    }

    const double altoEtichetta = Twip(LabMessaggio->y());
    const double necessaria =
        corniceAlta + altoEtichetta + altezzaEtichetta + kSopraPulsanti + altezzaPulsante + kSottoPulsanti;
    double altoPulsanti = 0;
    double altezzaInterna = 0;
    // A message too tall for the usable height, or one with pbSempreTxt, goes into the scrolling
    // text box. The dialog then takes the whole usable height and the buttons are placed up from
    // its bottom edge.
    if (necessaria > AltezzaUtile() || r.pbSempreTxt) {
        altezzaInterna = AltezzaUtile() - corniceAlta;
        LabMessaggio->hide();
        txtMessaggio->show();
        altoPulsanti = altezzaInterna - altezzaPulsante - kSopraPulsanti;
        const double altoTesto = Twip(txtMessaggio->y());
        txtMessaggio->setGeometry(RettangoloTwip(0, altoTesto, interna, altoPulsanti - altoTesto - kSopraPulsanti));
        txtMessaggio->setPlainText(Righe(r.psLabel).join(QLatin1Char('\n')));
    } else {
        altoPulsanti = altoEtichetta + altezzaEtichetta + kSopraPulsanti;
        altezzaInterna = altoPulsanti + altezzaPulsante + kSottoPulsanti;
        LabMessaggio->setGeometry(RettangoloTwip(std::floor((interna - larghezzaEtichetta) / 2), altoEtichetta,
                                                 larghezzaEtichetta, altezzaEtichetta));
    }

    // The spare width is split evenly, half a gap before the first button. With 5600 twips and two
    // buttons of 1515 the gap is 1285, so they start at 642 and 3442.
    const double gap = gapFisso ? kTraPulsanti : std::floor((interna - n * larghezzaPulsante) / n);
    double sinistra = std::floor(gap / 2);
    for (QPushButton* p : ComEsegui) {
        p->setGeometry(RettangoloTwip(sinistra, altoPulsanti, larghezzaPulsante, altezzaPulsante));
        p->show();
        sinistra += larghezzaPulsante + gap;
    }
    setFixedSize(PixelDaTwip(interna), PixelDaTwip(altezzaInterna));

    if (r.pbSuona) Suona();
    // piComDefault counts from 1 and chooses the first focus; a number outside the buttons made
    // falls back to the first button.
    if (r.piComDefault >= 1 && r.piComDefault <= n) {
        m_primoFuoco = ComEsegui.at(r.piComDefault - 1);
        for (QPushButton* p : ComEsegui) {
            if (p != m_primoFuoco) setTabOrder(m_primoFuoco, p);
        }
    } else {
        m_primoFuoco = primo;
    }
}

void FrmMsgCom::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Disponi runs before the dialog is shown, so it only records the button and the focus is
    // given here.
    if (m_primoFuoco) m_primoFuoco->setFocus(Qt::TabFocusReason);
}

int FrmMsgCom::msgCom(const RichiestaMsgCom& richiesta)
{
    // A request made while a message is visible is not shown or queued: it returns 0 at once.
    if (Visibile()) return 0;
    FrmMsgCom* form = new FrmMsgCom();
    form->Form_Load();
    form->Disponi(richiesta);

    const QCursor* puntatore = QGuiApplication::overrideCursor();
    // An override cursor, such as a wait cursor, would also cover the dialog. An arrow is pushed
    // over it and popped afterwards, which brings the caller's cursor back; push and pop must stay
    // paired.
    const bool freccia = puntatore && puntatore->shape() != Qt::ArrowCursor;
    if (freccia) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    form->exec();
    if (freccia) QGuiApplication::restoreOverrideCursor();

    bool ok = false;
    // Read before the delete, because the field is a child of the dialog and goes with it.
    const int risultato = form->txtComRit->text().toInt(&ok);
    delete form;
    return ok ? risultato : 0;
}
