/*
 * Lets the user choose which DDTs and invoices to reprice, checks the choice, and runs the
 * recalculation while showing the record in progress. The form has two blocks of fields with the
 * same layout, whose indices differ by 200, and the handlers find the fields by name and index.
 * Leaving a field checks it alone; Ok checks both blocks, asks for confirmation, collects the
 * fields into a selection and hands it to RicalcoloPrezzi. During the run a small adapter copies
 * the current position and discounts from the run object to the form.
 */
#include "jobs/repricing/dialogs/frmricalcprezddtfat.h"

#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/forms/campi.h"
#include "frame/forms/caricaform.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/forms.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/tastiera.h"
#include "frame/forms/twip.h"
#include "frame/forms/utilform.h"
#include "frame/lookup/decodifica_campo.h"
#include "frame/messages/msgcom.h"
#include "jobs/repricing/run/ricalcoloprezzi.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Offset of the document type box inside a block: index 100 for DDTs, 300 for invoices.
constexpr int kTipoDocumento = 100;
// These indices start above 500 so that the field checks and the selection, which stop below 500,
// leave the boxes out. Their order must match the list of texts in Avanza.
constexpr int kCaselleSconto[] = {510, 520, 530, 540, 550, 560};

// The progress box of the dialog, fed by the run once per record.
class AvanzamentoDialogo : public Avanzamento {
public:
    // Both the form and the run object are kept without ownership and must outlive this one.
    AvanzamentoDialogo(QWidget* form, const RicalcoloPrezzi& ricalcolo) : m_form(form), m_ricalcolo(ricalcolo) {}

    // The total is ignored, since the box shows a position and no percentage. The text goes to the
    // label next to "Tipo Documento:".
    void Inizia(long, const QString& testo) override
    {
        Testo(QStringLiteral("LabElem"), testo);
        if (auto* box = m_form->findChild<QWidget*>(QStringLiteral("PicInElab"))) box->show();
    }
    // Both arguments are ignored: the call is only a signal, and the values are read from the run
    // object, which must have updated its position before calling.
    void Avanza(long, const std::optional<QString>& = std::nullopt) override
    {
        const RicalcoloPrezzi::Posizione& p = m_ricalcolo.PosizioneCorrente();
        Testo(QStringLiteral("labAnno"), QString::number(p.anno));
        Testo(QStringLiteral("LabNum"), QString::number(p.numRif));
        Testo(QStringLiteral("LabRiga"), QString::number(p.rigDet));
        const RicalcoloPrezzi::Caselle& c = m_ricalcolo.CaselleSconto();
        // Paired by position with kCaselleSconto: entry 0 is s510 and goes to txt 510, entry 5 is
        // s560 and goes to txt 560.
        const QString* testi[] = {&c.s510, &c.s520, &c.s530, &c.s540, &c.s550, &c.s560};
        for (int i = 0; i < 6; ++i) {
            if (auto* casella = Elemento<QLineEdit>(m_form, QStringLiteral("txt"), kCaselleSconto[i]))
                casella->setText(*testi[i]);
        }
    }
    void Chiudi() override
    {
        if (auto* box = m_form->findChild<QWidget*>(QStringLiteral("PicInElab"))) box->hide();
    }

private:
    void Testo(const QString& nome, const QString& testo)
    {
        // A label that is not found is skipped, so a renamed label stops updating without any
        // error.
        if (auto* label = m_form->findChild<QLabel*>(nome)) label->setText(testo);
    }

    QWidget* m_form;
    const RicalcoloPrezzi& m_ricalcolo;
};

QLabel* Label(QWidget* genitore, const QString& nome, const QString& testo)
{
    auto* label = new QLabel(testo, genitore);
    label->setObjectName(nome);
    return label;
}

}  // namespace

// Builds all the controls in code. The object names given here are the keys by which the handlers
// and the progress adapter look the controls up later, so a name must be changed in both places.
FrmRicalcPrezDdtFat::FrmRicalcPrezDdtFat()
{
    setObjectName(NomeForm());
    setWindowTitle(QStringLiteral("Ricalcolo Prezzi DDT - Fatture"));
    auto* principale = new QVBoxLayout(this);
    const QString spiegazioni[] = {
        QStringLiteral("Questo programma effettua il Ricalcolo Prezzi in DDT e Fatture    non stampati "),
        QStringLiteral("Nelle testate di tutti i DDT/Fatture che soddisfano i criteri di selezione verrà messo il "
                       "codice listino del cliente o il listino di default"),
        QStringLiteral("Verranno inoltre ricalcolati gli sconti nelle righe di dettaglio")};
    for (int i = 0; i < 3; ++i) {
        QLabel* label = Label(this, NomeElemento(QStringLiteral("Label1"), i), spiegazioni[i]);
        label->setWordWrap(true);
        if (i == 0) {
            QFont carattere = label->font();
            carattere.setBold(true);
            label->setFont(carattere);
        }
        principale->addWidget(label);
    }

    // The base is added to each field offset: the first insertion number is txt 30 in the DDT
    // block and txt 230 in the invoice block.
    for (int base : {0, 200}) {
        auto* check = new QCheckBox(base == 0 ? QStringLiteral("DDT") : QStringLiteral("Fatture"), this);
        check->setObjectName(base == 0 ? QStringLiteral("CheDdt") : QStringLiteral("CheFatture"));
        (base == 0 ? m_ddt : m_fatture) = check;
        principale->addWidget(check);
        auto* cornice = new QGroupBox(base == 0 ? QStringLiteral("DDT") : QStringLiteral("Fatture"), this);
        cornice->setObjectName(NomeElemento(QStringLiteral("fra"), base == 0 ? 0 : 1));
        auto* griglia = new QGridLayout(cornice);
        Blocco(griglia, base);
        principale->addWidget(cornice);
    }

    auto* opzioni = new QHBoxLayout;
    m_soloDetVuoti = new QCheckBox(
        QStringLiteral("Aggiornare prezzo e sconto solo nelle righe di dettaglio con importo totale a 0"), this);
    m_soloDetVuoti->setObjectName(QStringLiteral("CheSoloDetVuoti"));
    opzioni->addWidget(m_soloDetVuoti);
    // The work fields of the discount step: they mirror the run's values and take no input.
    for (int indice : kCaselleSconto) {
        auto* casella = new QLineEdit(this);
        casella->setObjectName(NomeElemento(QStringLiteral("txt"), indice));
        // Read-only stops typing but not setText, so the run can still fill the box.
        casella->setReadOnly(true);
        casella->setFocusPolicy(Qt::NoFocus);
        casella->setVisible(false);
        opzioni->addWidget(casella);
    }
    opzioni->addStretch();
    principale->addLayout(opzioni);
    m_aggListino = new QCheckBox(QStringLiteral("Aggiorna listino"), this);
    m_aggListino->setObjectName(QStringLiteral("CheAggListino"));
    principale->addWidget(m_aggListino);

    QHBoxLayout* pulsanti = RigaPulsanti(this, {{QStringLiteral("comOk"), QStringLiteral("&Ok")},
                                                {QStringLiteral("ComAnnulla"), QStringLiteral("&Annulla")}});
    connect(findChild<QPushButton*>(QStringLiteral("comOk")), &QPushButton::clicked, this, [this] { comOk_Click(); });
    connect(findChild<QPushButton*>(QStringLiteral("ComAnnulla")), &QPushButton::clicked, this, [this] { Scarica(); });
    principale->addLayout(pulsanti);

    m_avviso = Label(this, QStringLiteral("LabAvviso"),
                     QStringLiteral("ATTENZIONE: PRIMA DI ESEGUIRE IL PROGRAMMA VERIFICARE CHE NESSUNO STIA "
                                    "ESEGUENDO DDT O FATTURE"));
    m_avviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_avviso->setAlignment(Qt::AlignCenter);
    principale->addWidget(m_avviso);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("PicInElab"));
    box->setFrameShape(QFrame::Box);
    auto* progresso = new QGridLayout(box);
    // The column span of -1 stretches the title to the right edge of the grid, over all the pairs
    // below it.
    progresso->addWidget(
        Label(box, QStringLiteral("LabEleInElab"), QStringLiteral("Elaborazione del Ricalcolo Prezzi:")), 0, 0, 1, -1);
    const struct {
        const char* titolo;
        const char* testo;
        const char* valore;
    } righe[] = {{"Label2", "Tipo Documento:", "LabElem"},
                 {"LabTAnno", "Anno:", "labAnno"},
                 {"LabTNum", "Numero:", "LabNum"},
                 {"LabTRiga", "Riga:", "LabRiga"}};
    // Each pair takes two columns of the same grid row: for i = 2 the caption "Numero:" goes to
    // column 4 and its value to column 5.
    for (int i = 0; i < 4; ++i) {
        progresso->addWidget(Label(box, QLatin1String(righe[i].titolo), QString::fromUtf8(righe[i].testo)), 1, 2 * i,
                             Qt::AlignRight);
        QLabel* valore = Label(box, QLatin1String(righe[i].valore), QString());
        valore->setMinimumWidth(PixelDaTwip(900));
        progresso->addWidget(valore, 1, 2 * i + 1);
    }
    box->hide();
    m_inElab = box;
    principale->addWidget(box);
}

// Adds a caption and its text box in two neighbouring columns, so callers advance the column by
// two. Both get the same index, and the width is given in twips.
QLineEdit* FrmRicalcPrezDdtFat::Campo(QGridLayout* griglia, int riga, int colonna, const QString& caption, int indice,
                                      int larghezza)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(NomeElemento(QStringLiteral("Label3"), indice));
    griglia->addWidget(label, riga, colonna, Qt::AlignRight | Qt::AlignVCenter);
    auto* casella = new QLineEdit(this);
    casella->setObjectName(NomeElemento(QStringLiteral("txt"), indice));
    casella->setFixedWidth(PixelDaTwip(larghezza));
    griglia->addWidget(casella, riga, colonna + 1, Qt::AlignLeft | Qt::AlignVCenter);
    return casella;
}

// Lays out one block of filters. The offsets used here are the ones that txt_LostFocus and
// ControllaBlocco test, so a field that gets another offset must be changed there as well.
void FrmRicalcPrezDdtFat::Blocco(QGridLayout* griglia, int base)
{
    Campo(griglia, 0, 0, QStringLiteral("Inserimento:  anno:"), base + 5, 600);
    Campo(griglia, 0, 2, QStringLiteral("data dal:"), base + 10, 1100);
    Campo(griglia, 0, 4, QStringLiteral("al:"), base + 20, 1100);
    Campo(griglia, 0, 6, QStringLiteral("Numero dal:"), base + 30, 800);
    Campo(griglia, 0, 8, QStringLiteral("al:"), base + 40, 800);

    QLineEdit* tipo = Campo(griglia, 1, 0, QStringLiteral("Tipo documento:"), base + kTipoDocumento, 600);
    auto* aiuto = new QPushButton(QStringLiteral("..."), this);
    aiuto->setObjectName(NomeElemento(QStringLiteral("ComHlp"), base + kTipoDocumento));
    // Keeps Enter from pressing the lookup button when the form is a dialog.
    aiuto->setAutoDefault(false);
    aiuto->setFixedWidth(PixelDaTwip(255));
    griglia->addWidget(aiuto, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    const int indice = base + kTipoDocumento;
    // A click is passed on as F2 in the type box, so mouse and keyboard take the same path. The
    // index is captured by value because the local variable is gone when the click comes.
    connect(aiuto, &QPushButton::clicked, this, [this, indice] { InoltraTasto(indice, TastoF2); });
    auto* descrizione = new QLabel(this);
    descrizione->setObjectName(NomeElemento(QStringLiteral("lab"), base + kTipoDocumento));
    descrizione->setFrameShape(QFrame::Box);
    griglia->addWidget(descrizione, 1, 3, 1, 5);
    const ContestoAzienda contesto = ContestoAzienda::Corrente();
    // The lookup of the DDT block accepts only types "B" that are not internal, the one of the
    // invoice block types "F". The condition is built once, with the form, for the company current
    // at that time.
    const QString filtro =
        base == 0 ? QStringLiteral(" Interno = 'N' and Tipo = ") + contesto.Lit(QStringLiteral("B"), TipoTesto)
                  : QStringLiteral(" Tipo = ") + contesto.Lit(QStringLiteral("F"), TipoTesto);
    constexpr int TastoF7 = 118;
    (base == 0 ? m_tipoDdt : m_tipoFatture) =
        CampoCodice{QStringLiteral("FattDocumento"), tipo, descrizione, filtro, TastoF7};

    Campo(griglia, 2, 0, QStringLiteral("Documento:  data dal:"), base + 50, 1100);
    Campo(griglia, 2, 2, QStringLiteral("al:"), base + 60, 1100);
    Campo(griglia, 2, 4, QStringLiteral("Prefisso:"), base + 70, 600);
    Campo(griglia, 2, 6, QStringLiteral("Numero dal:"), base + 80, 800);
    Campo(griglia, 2, 8, QStringLiteral("al:"), base + 90, 800);
}

QLineEdit* FrmRicalcPrezDdtFat::Casella(int indice) const
{
    return Elemento<QLineEdit>(this, QStringLiteral("txt"), indice);
}

void FrmRicalcPrezDdtFat::PassaA()
{
    ggMenuClient->AnnunciaForm(QStringLiteral("Ricalcolo Prezzi di Ddt-Fatture"), NomeForm(), osKeySec);
}

void FrmRicalcPrezDdtFat::Form_Load()
{
    HelpContextID = 36272;
    CaricaForm(*this);
    FineCaricaForm(*this);
    ImpostaLoadOk(1);
}

// Checks a field when the focus leaves it, by the kind of value its offset stands for.
void FrmRicalcPrezDdtFat::txt_LostFocus(int indice)
{
    JobForm::txt_LostFocus(indice);
    QLineEdit* casella = Casella(indice);
    // Indices from 500 up are the work boxes of the discounts, which hold output and need no
    // check.
    if (!casella || indice >= 500) return;
    // The remainder gives both blocks the same cases: 10 and 210 both give 10, a date, while 100
    // and 300 both give 100, the document type.
    switch (indice % 200) {
    case 5: UtilForm::ControllaNumero(casella, TipoIntero, QStringLiteral("#")); break;
    case 30:
    case 40:
    case 80:
    case 90: UtilForm::ControllaNumero(casella, TipoIntero); break;
    case 10:
    case 20:
    case 50:
    case 60: ControllaData(casella, SegnalaColore); break;
    case kTipoDocumento: (indice == kTipoDocumento ? m_tipoDdt : m_tipoFatture).Lasciato(true); break;
    default: break;
    }
}

void FrmRicalcPrezDdtFat::txt_KeyUp(int indice, int& codiceTasto, int shift)
{
    // Only the type boxes, 100 and 300, have a lookup that reacts to keys; for any other index
    // both tests fail.
    if (indice == kTipoDocumento) m_tipoDdt.TastoRilasciato(codiceTasto, shift);
    if (indice == 200 + kTipoDocumento) m_tipoFatture.TastoRilasciato(codiceTasto, shift);
}

// Shows the message first and moves the focus after it is answered. A negative index leaves the
// focus where it is.
void FrmRicalcPrezDdtFat::Avvisa(const QString& testo, int fuoco)
{
    msgCom({.psLabel = testo, .psCom1 = QStringLiteral("&Ok"), .piLargForm = 80, .piLatiForm = 600, .piComDefault = 1});
    if (fuoco >= 0) {
        if (QLineEdit* casella = Casella(fuoco)) casella->setFocus(Qt::OtherFocusReason);
    }
}

// Checks one block and stops at the first problem, so the user sees one message at a time. Tests
// with a precise message come before the general search for a marked field.
bool FrmRicalcPrezDdtFat::ControllaBlocco(int base)
{
    const auto testo = [this, base](int n) { return Casella(base + n)->text(); };
    // Only a result of 1 counts as out of order. The same comparison serves dates and numbers,
    // told apart by the type passed in.
    const auto decrescente = [&](int da, int a, int tipo) {
        return UtilComuni::ConfrontaDate(testo(da), testo(a), tipo) == 1;
    };
    const auto vuoto = [&](int n) { return UtilComuni::Vuoto(testo(n)); };
    // The test looks at the background colour and not at the text, so it depends on the field
    // having been checked and marked before.
    if (StessoColore(ColoreSfondo(Casella(base + 5)), glColErrore)) {
        Avvisa(QStringLiteral("Errore nel campo 'Anno'"), base + 5);
        return false;
    }
    if (decrescente(10, 20, TipoData)) {
        Avvisa(QStringLiteral("Si prega di inserire le date di inserimento in ordine crescente"));
        return false;
    }
    if (decrescente(30, 40, TipoLungo)) {
        Avvisa(QStringLiteral("Si prega di inserire i numeri di inserimento in ordine crescente"));
        return false;
    }
    // One bound is enough to require the year: "Numero dal" 10 with an empty year stops here and
    // puts the focus on txt 5, or txt 205 in the invoice block.
    if ((!vuoto(30) || !vuoto(40)) && vuoto(5)) {
        Avvisa(QStringLiteral("Inserire anche l'anno di riferimento"), base + 5);
        return false;
    }
    if (decrescente(50, 60, TipoData)) {
        Avvisa(QStringLiteral("Si prega di inserire le date di ddt in ordine crescente"));
        return false;
    }
    if (decrescente(80, 90, TipoLungo)) {
        Avvisa(QStringLiteral("Si prega di inserire i numeri documento in ordine crescente"));
        return false;
    }
    // A document date alone already requires the prefix, unlike an insertion date, which can be
    // given without the year.
    if ((!vuoto(50) || !vuoto(60) || !vuoto(80) || !vuoto(90)) && vuoto(70)) {
        Avvisa(QStringLiteral("Inserire anche il prefisso del documento"), base + 70);
        return false;
    }
    QString nome;
    int indice = -1;
    // The search gets the whole form and not the block, so a marked invoice field can already stop
    // the call made for the DDT block.
    if (UtilForm::CampoInErrore(this, glColErrore, nome, indice)) {
        // The index found is used for the focus only if the control is one of the txt boxes, since
        // Casella looks up no other name.
        const bool campo = nome.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0 && indice >= 0;
        Avvisa(QStringLiteral("Errore in un campo"), campo ? indice : -1);
        return false;
    }
    return true;
}

SelezioneRicalcolo FrmRicalcPrezDdtFat::Selezione() const
{
    SelezioneRicalcolo selezione;
    selezione.ddt = m_ddt->isChecked();
    selezione.fatture = m_fatture->isChecked();
    selezione.soloDetVuoti = m_soloDetVuoti->isChecked();
    selezione.aggListino = m_aggListino->isChecked();
    // The texts are stored under their full index, so one map holds both blocks: the prefix is
    // entry 70 for DDTs and 270 for invoices. The cast relies on the controls named txt being line
    // edits, as they are built above.
    for (QWidget* controllo : ControlliForm(this)) {
        if (NomeControllo(controllo) != QLatin1String("txt")) continue;
        const int indice = IndiceControllo(controllo);
        if (indice < 500) selezione.txt.insert(indice, static_cast<QLineEdit*>(controllo)->text());
    }
    return selezione;
}

void FrmRicalcPrezDdtFat::comOk_Click()
{
    if (!ControllaAziendaScrivibile()) return;
    // Has to come before the block checks, which take texts and error colours as they stand at
    // that moment.
    ControllaCampoConFuoco();
    // Both blocks are checked whatever the check boxes say: a reversed date range under invoices
    // also stops a run meant for DDTs only. If the first block fails, the second is not checked.
    if (!ControllaBlocco(0) || !ControllaBlocco(200)) return;
    // Only button 1, which is also the default, lets the run start.
    if (msgCom({.psLabel = QStringLiteral("Confermare ricalcolo dei prezzi"),
                .psCom1 = QStringLiteral("&Sì"),
                .pvCom2 = QStringLiteral("&No"),
                .piLargForm = 80,
                .piLatiForm = 600,
                .piComDefault = 1})
        != 1)
        return;
    Esegui();
}

// Runs the recalculation and returns when it has ended. The state of the form is changed before
// the run and put back after it, apart from the warning, which depends on the outcome.
void FrmRicalcPrezDdtFat::Esegui()
{
    auto* ok = findChild<QPushButton*>(QStringLiteral("comOk"));
    auto* annulla = findChild<QPushButton*>(QStringLiteral("ComAnnulla"));
    // With both buttons off, neither a second run nor the closing of the form can be started from
    // them while this one works.
    ok->setEnabled(false);
    annulla->setEnabled(false);
    Clessidra(true);
    m_avviso->hide();
    m_inElab->show();

    // Declared before the progress adapter, which keeps a reference to it, so it is also destroyed
    // after it.
    RicalcoloPrezzi ricalcolo(ContestoAzienda::Corrente());
    // The zone discount through the lookup decoder's "Zona".
    ricalcolo.ImpostaLetturaZona([](const QString& zona, double& sconto, double& scontoLire) {
        // The same variable goes in with the names of the wanted fields and is read back for their
        // values, so the order of the names decides which value is the percentage field and which
        // ScontoLire.
        QVariant campi = QStringList{QStringLiteral("Sconto"), QStringLiteral("ScontoLire")};
        DecodificaCampo(QStringLiteral("Zona"), zona, campi);
        const QVariantList valori = campi.toList();
        // Reading with value() gives an empty variant when the list is too short, where an index
        // would go out of range.
        sconto = UtilComuni::ConvDouble(valori.value(0));
        scontoLire = UtilComuni::ConvDouble(valori.value(1));
    });
    AvanzamentoDialogo avanzamento(this, ricalcolo);
    // The fields are read once, just before the run, which then works on that snapshot.
    const RicalcoloPrezzi::Esito esito = ricalcolo.Esegui(Selezione(), avanzamento);

    // Hides the box here as well, so it goes away even if the run ended without calling Chiudi.
    m_inElab->hide();
    // After an error the warning stays hidden until the next run is asked for.
    if (esito != RicalcoloPrezzi::Esito::Errore) m_avviso->show();
    Clessidra(false);
    ok->setEnabled(true);
    annulla->setEnabled(true);
}
