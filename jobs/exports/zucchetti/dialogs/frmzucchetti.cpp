/*
 * Adds to the shared export dialog the choice of customers, the shipment fields and, for AGO
 * Infinity, the application code, then turns them into the settings of one run. The constructor
 * builds the widgets under indexed object names, by which the later methods find them again.
 * ControllaAggiuntivi refuses empty fields, while Esegui converts the shipment number and has
 * EsportazioneZucchetti judge its range before starting the run. The two concrete dialogs pass
 * their own texts, file names and format to the shared constructor.
 */
#include "jobs/exports/zucchetti/dialogs/frmzucchetti.h"

#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "frame/forms/campi.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/twip.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The index becomes part of the field's object name, so the constructor and the later lookups must
// use the same constant.
constexpr int kNumeroSpedizione = 80;
constexpr int kDataSpedizione = 90;
constexpr int kAppReg = 95;

using Formato = ImpostazioniZucchetti::Formato;

QRadioButton* Opzione(const QWidget* form, int indice)
{
    return Elemento<QRadioButton>(form, QStringLiteral("OptAnaTrasf"), indice);
}

}  // namespace

// The format is kept because txt(95) exists only for AGO Infinity: code that reads that field must
// test m_formato first.
FrmZucchetti::FrmZucchetti(Impostazioni impostazioni, Formato formato)
    : FrmEsportazione(std::move(impostazioni)), m_formato(formato)
{
    auto* frame = new QGroupBox(QStringLiteral("Anagrafiche clienti da trasferire"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* opzioni = new QHBoxLayout(frame);
    const QString testi[] = {QStringLiteral("Tutti i clienti"),
                             QStringLiteral("Solo quelli nelle fatture da trasferire")};
    // The position in `testi` becomes the index of the button, and Esegui reads index 0 as "all
    // customers", so the order of the texts matters.
    for (int i = 0; i < 2; ++i) {
        auto* opzione = new QRadioButton(testi[i], frame);
        opzione->setObjectName(NomeElemento(QStringLiteral("OptAnaTrasf"), i));
        opzioni->addWidget(opzione);
    }
    // The two choices side by side at the left, not spread over the frame.
    opzioni->addStretch();
    AreaAggiuntiva()->addWidget(frame);

    // Builds one line of the added area: a label, then a field for each pair of index and width in
    // twips. The first call puts the number (80, 915 wide) and the date (90, 1215 wide) on the
    // same line.
    const auto riga = [this](int indiceLabel, const QString& caption,
                             std::initializer_list<std::pair<int, int>> caselle) {
        auto* layout = new QHBoxLayout;
        auto* label = new QLabel(caption, this);
        label->setObjectName(NomeElemento(QStringLiteral("Label1"), indiceLabel));
        layout->addWidget(label);
        for (const auto& [indice, larghezza] : caselle) {
            auto* casella = new QLineEdit(this);
            casella->setObjectName(NomeElemento(QStringLiteral("txt"), indice));
            casella->setFixedWidth(PixelDaTwip(larghezza));
            layout->addWidget(casella);
        }
        layout->addStretch();
        AreaAggiuntiva()->addLayout(layout);
    };
    riga(9, QStringLiteral("Numero e data spedizione:"), {{kNumeroSpedizione, 915}, {kDataSpedizione, 1215}});
    if (m_formato == Formato::AgoInfinity) {
        riga(10, QStringLiteral("Codice applicazione registrata:"), {{kAppReg, 915}});
        // The limit also cuts a longer value that Form_Load sets from the configuration.
        Casella(kAppReg)->setMaxLength(5);
    }
}

void FrmZucchetti::Form_Load()
{
    FrmEsportazione::Form_Load();
    // The two buttons have the same parent and exclude each other, so checking this one clears
    // index 0.
    Opzione(this, 1)->setChecked(true);
    if (m_formato == Formato::AgoInfinity) {
        // Proposes the configured code; with none configured the field stays empty and
        // ControllaAggiuntivi asks for it.
        Casella(kAppReg)->setText(
            LeggiParametro(QStringLiteral("ZuccAgo"), QStringLiteral("AppReg"), QString()).toString());
    }
}

// Leaving a field only changes its colour and blocks nothing; an index without a field ends at the
// null test.
void FrmZucchetti::txt_LostFocus(int indice)
{
    FrmEsportazione::txt_LostFocus(indice);
    QLineEdit* casella = Casella(indice);
    if (!casella) return;
    if (indice == kDataSpedizione) ControllaData(casella, SegnalaColore);
    if (indice == kNumeroSpedizione) {
        // Digits only; whether the number fits the layout is checked at "&Ok".
        static const QRegularExpression cifre(QStringLiteral("^\\d*$"));
        // The pattern also accepts an empty text, so a missing number is not coloured here but
        // refused by ControllaAggiuntivi; "12a" gets the error colour.
        ImpostaColoreSfondo(casella, cifre.match(casella->text().trimmed()).hasMatch() ? glColSfondo : glColErrore);
    }
}

// Stops at the first empty field, with its message and the focus on it.
bool FrmZucchetti::ControllaAggiuntivi()
{
    const auto manca = [this](int indice, const QString& messaggio) {
        Messaggio(messaggio);
        Casella(indice)->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (UtilComuni::Vuoto(Casella(kNumeroSpedizione)->text())) {
        return manca(kNumeroSpedizione, QStringLiteral("Numero spedizione obbligatorio"));
    }
    if (UtilComuni::Vuoto(Casella(kDataSpedizione)->text())) {
        return manca(kDataSpedizione, QStringLiteral("Data spedizione obbligatoria"));
    }
    if (m_formato == Formato::AgoInfinity && UtilComuni::Vuoto(Casella(kAppReg)->text())) {
        return manca(kAppReg, QStringLiteral("Codice applicazione registrata obbligatorio"));
    }
    // These two calls only refresh the colours: their outcome does not change the result.
    txt_LostFocus(kNumeroSpedizione);
    ControllaData(Casella(kDataSpedizione), SegnalaColore);
    return true;
}

QList<int> FrmZucchetti::DateAggiuntive() const
{
    return {kDataSpedizione};
}

void FrmZucchetti::Esegui()
{
    ImpostazioniZucchetti imp;
    imp.formato = m_formato;
    imp.tuttiClienti = Opzione(this, 0)->isChecked();
    const QString numero = Casella(kNumeroSpedizione)->text().trimmed();
    bool ok = false;
    imp.numeroSpedizione = numero.toLongLong(&ok);
    // A failed conversion leaves 0, which AGO Infinity accepts as a number, so it is passed as -1,
    // which both formats refuse.
    if (const auto messaggio = EsportazioneZucchetti::ControllaSpedizione(m_formato, ok ? imp.numeroSpedizione : -1)) {
        Messaggio(*messaggio);
        Casella(kNumeroSpedizione)->setFocus(Qt::OtherFocusReason);
        return;
    }
    imp.dataSpedizione = UtilComuni::ConvData(Casella(kDataSpedizione)->text());
    if (m_formato == Formato::AgoInfinity) imp.appReg = Casella(kAppReg)->text();
    // The customer query joins the table of towns in the menu database, hence its path and
    // password among the settings.
    imp.pathDbMenu = gsPathDbMenu;
    imp.pwdDbMenu = gsPwdDbMenu;
    // Once the run began writing its file the job ends, whether the file was put in place or not.
    bool scritturaIniziata = false;
    // `imp` is captured by copy, the flag by reference so that both functions see the same
    // variable; being a local, it must not be used by them after Esegui returns.
    EseguiRun(
        [imp, &scritturaIniziata](const ContestoAzienda& contesto, Avanzamento& avanzamento,
                                  const SelezioneEsportazione& selezione) {
            EsportazioneZucchetti run(contesto, avanzamento);
            try {
                return run.Esegui(selezione, imp);
            } catch (const ErroreRuntime&) {
                // The run object is destroyed when the exception leaves this function, so its flag
                // is copied out before the error is passed on.
                scritturaIniziata = run.ScritturaIniziata();
                throw;
            }
        },
        [&scritturaIniziata] { return scritturaIniziata; });
}

namespace {

// The settings common to both dialogs; `procedura` completes the description, and `nome` is passed
// on with its %1 still unfilled.
FrmEsportazione::Impostazioni Comuni(const QString& caption, const QString& nomeForm, long help,
                                     const QString& procedura, const QString& sezione, const QString& nome)
{
    return {
        .caption = caption,
        .nomeForm = nomeForm,
        .helpContext = help,
        .descrizione = QStringLiteral("Questo programma effettua il trasferimento movimenti contabili provenienti da "
                                      "Fatture su file per la procedura ")
                       + procedura,
        .dateRiestrazione = true,
        .limitiFacoltativi = true,
        .sezioneIni = sezione,
        .chiaveIni = QStringLiteral("NomeFile"),
        .nomePredefinito = nome,
        .filtroFile = QStringLiteral("Testo|*.D"),
        .idSeiCifre = true,
        .chiudiSempre = true,
        .terminataSenzaDati = true};
}

}  // namespace

// With this format the shipment number must lie between 1 and 99, and there is no field for the
// application code.
FrmScaMoFaZucchetti::FrmScaMoFaZucchetti()
    : FrmZucchetti(Comuni(QStringLiteral("Scarico movimenti contabili generati da fatture"),
                          QStringLiteral("frmScaMoFaZucchetti"), 0, QStringLiteral("ZUCCHETTI"),
                          QStringLiteral("Scarico Mov Pn Fat Zucchetti"), QStringLiteral("IM%1.D")),
                   Formato::Record200)
{
}

// This format adds the mandatory application code and takes shipment numbers of up to ten digits.
FrmScaMoFaZucc2016::FrmScaMoFaZucc2016()
    : FrmZucchetti(Comuni(QStringLiteral("Scarico movimenti contabili generati da fatture ZUCCHETTI NEW"),
                          QStringLiteral("frmScaMoFaZucc_2016"), 31870, QStringLiteral("ZUCCHETTI  (AGO Infinity)"),
                          QStringLiteral("Scarico Mov Pn Fat ZucchettiAGO"), QStringLiteral("AGO%1.TXT")),
                   Formato::AgoInfinity)
{
}
