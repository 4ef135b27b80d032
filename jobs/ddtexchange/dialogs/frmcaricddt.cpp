#include "jobs/ddtexchange/dialogs/frmcaricddt.h"

#include "frame/config/configurazione.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/forms/caricaform.h"
#include "frame/forms/controlli.h"
#include "frame/forms/tasti.h"
#include "frame/forms/twip.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "jobs/ddtexchange/dialogs/pannelloddt.h"
#include "jobs/ddtexchange/dialogs/sceltafileddt.h"
#include "jobs/ddtexchange/run/caricamentoddt.h"
#include "jobs/ddtexchange/run/riepilogocaricamento.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kFileCarico = 10;
constexpr int kRinfrescoMs = 50;

// The run's progress on the dialog's own panel: `inizio` with the name of
// each pass, and one turn of the event loop per record, where a click on
// `comStop` is answered; the stop it confirms is what the run asks for.
class AvanzamentoCaricamento : public Avanzamento {
public:
    AvanzamentoCaricamento(std::function<void(const QString&)> inizio, std::function<bool()> interruzione)
        : m_inizio(std::move(inizio)), m_interruzione(std::move(interruzione))
    {
    }
    void Inizia(long, const QString& testo) override
    {
        m_inizio(testo);
        QApplication::processEvents();
    }
    void Avanza(long, const std::optional<QString>& = std::nullopt) override { QApplication::processEvents(); }
    void Chiudi() override {}
    bool InterruzioneRichiesta() const override { return m_interruzione(); }

private:
    std::function<void(const QString&)> m_inizio;
    std::function<bool()> m_interruzione;
};

QLabel* Etichetta(QWidget* genitore, const QString& nome, const QString& testo)
{
    auto* label = new QLabel(testo, genitore);
    label->setObjectName(nome);
    return label;
}

}  // namespace

FrmCaricDdt::FrmCaricDdt()
{
    setObjectName(NomeForm());
    setWindowTitle(QStringLiteral("Caricamento DDT"));
    auto* principale = new QVBoxLayout(this);
    principale->setSizeConstraint(QLayout::SetMinimumSize);
    setMinimumWidth(PixelDaTwip(7500));

    QLabel* titolo = Etichetta(this, QStringLiteral("Label2"),
                               QStringLiteral("Questo programma effettua il CARICAMENTO dei DDT da File:"));
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    titolo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    principale->addWidget(titolo);

    auto* main = new QGroupBox(this);
    main->setObjectName(QStringLiteral("PicMain"));
    auto* g = new QGridLayout(main);
    g->addWidget(Etichetta(main, NomeElemento(QStringLiteral("Label1"), 0), QStringLiteral("File da caricare:")), 0, 0,
                 Qt::AlignLeft | Qt::AlignTop);
    m_file = new QPlainTextEdit(main);
    m_file->setObjectName(NomeElemento(QStringLiteral("txt"), kFileCarico));
    m_file->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_file->setTabChangesFocus(true);
    m_file->setFixedHeight(PixelDaTwip(1400));
    g->addWidget(m_file, 1, 0);
    auto* sfoglia = new QPushButton(QStringLiteral("&Sfoglia"), main);
    sfoglia->setObjectName(QStringLiteral("comSfoglia"));
    sfoglia->setAutoDefault(false);
    connect(sfoglia, &QPushButton::clicked, this, [this] { comSfoglia_Click(); });
    g->addWidget(sfoglia, 1, 1, Qt::AlignTop);
    m_main = main;
    // The file list keeps its height: room left over goes to the progress panel.
    main->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    principale->addWidget(main);

    auto* riga = new QHBoxLayout;
    riga->addWidget(Etichetta(this, NomeElemento(QStringLiteral("Label1"), 1),
                              QStringLiteral("Stato da mettere sui DDT caricati:")));
    m_stato = new QComboBox(this);
    m_stato->setObjectName(QStringLiteral("CobStatoDDT"));
    m_stato->addItems({QStringLiteral("Bianco"), QStringLiteral("Letto Da File"), QStringLiteral("Stampato"),
                       QStringLiteral("Evaso")});
    riga->addWidget(m_stato);
    riga->addStretch();
    principale->addLayout(riga);

    auto* pannello = new QGroupBox(this);
    pannello->setObjectName(QStringLiteral("PicInElab"));
    auto* p = new QGridLayout(pannello);
    m_contrElab = Etichetta(pannello, QStringLiteral("LabContrElab"), QStringLiteral("Controllo del file:"));
    p->addWidget(m_contrElab, 0, 0, 1, -1);
    p->addWidget(Etichetta(pannello, NomeElemento(QStringLiteral("Label1"), 2), QStringLiteral("Elemento:")), 1, 0);
    m_tsdl = Etichetta(pannello, QStringLiteral("LabTSDL"), QString());
    QFont grassettoTsdl = m_tsdl->font();
    grassettoTsdl.setBold(true);
    m_tsdl->setFont(grassettoTsdl);
    QPalette blu = m_tsdl->palette();
    blu.setColor(QPalette::WindowText, Qt::blue);
    m_tsdl->setPalette(blu);
    p->addWidget(m_tsdl, 1, 1, 1, -1);
    m_tit1 = Etichetta(pannello, QStringLiteral("LabTit1"), QString());
    m_det1 = Etichetta(pannello, QStringLiteral("labDet1"), QString());
    m_tit2 = Etichetta(pannello, QStringLiteral("LabTit2"), QString());
    m_det2 = Etichetta(pannello, QStringLiteral("LabDet2"), QString());
    p->addWidget(m_tit1, 2, 0);
    p->addWidget(m_det1, 2, 1);
    p->addWidget(m_tit2, 3, 0);
    p->addWidget(m_det2, 3, 1);
    p->setColumnStretch(1, 1);
    pannello->setMinimumHeight(PixelDaTwip(1300));
    m_inElab = pannello;
    principale->addWidget(pannello);
    principale->addStretch(1);

    QHBoxLayout* pulsanti = RigaPulsanti(this, {{QStringLiteral("comOk"), QStringLiteral("&Ok")},
                                                {QStringLiteral("comStop"), QStringLiteral("&Interrompi")},
                                                {QStringLiteral("ComAnnulla"), QStringLiteral("&Annulla")}});
    m_ok = findChild<QPushButton*>(QStringLiteral("comOk"));
    m_stop = findChild<QPushButton*>(QStringLiteral("comStop"));
    m_annulla = findChild<QPushButton*>(QStringLiteral("ComAnnulla"));
    connect(m_ok, &QPushButton::clicked, this, [this] { comOk_Click(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { ComStop_Click(); });
    connect(m_annulla, &QPushButton::clicked, this, [this] { Scarica(); });
    principale->addLayout(pulsanti);
    // The panel keeps its room while hidden, so the window does not jump when a run starts.
    QSizePolicy tieni = m_inElab->sizePolicy();
    tieni.setRetainSizeWhenHidden(true);
    m_inElab->setSizePolicy(tieni);
    m_inElab->hide();
    m_stop->hide();
}

void FrmCaricDdt::PassaA()
{
    ggMenuClient->AnnunciaForm(QStringLiteral("Caricamento DDT"), NomeForm(), osKeySec);
}

void FrmCaricDdt::Form_Load()
{
    m_stato->setCurrentIndex(0);
    HelpContextID = 36250;
    CaricaForm(*this);
    m_cartella = LeggiPercorso(QString(), QStringLiteral("Base"), QStringLiteral("DriveDB"), QStringLiteral("Base"),
                               QStringLiteral("DirCarica"));
    const QString stato = LeggiParametro(QStringLiteral("DDT"), QStringLiteral("StatoCaricamento"), QString())
                              .toString()
                              .trimmed()
                              .toUpper();
    m_stato->setCurrentIndex(stato == QLatin1String("F")   ? 1
                             : stato == QLatin1String("S") ? 2
                             : stato == QLatin1String("E") ? 3
                                                           : 0);
    FineCaricaForm(*this);
    ImpostaLoadOk(1);
}

bool FrmCaricDdt::Form_Unload()
{
    if (m_statoElab != Inattivo) {
        raise();
        activateWindow();
        return false;
    }
    return JobForm::Form_Unload();
}

void FrmCaricDdt::txt_KeyUp(int indice, int& codiceTasto, int shift)
{
    if (indice == kFileCarico && shift == 0 && (codiceTasto == TastoF2 || codiceTasto == TastoF3)) comSfoglia_Click();
}

void FrmCaricDdt::comSfoglia_Click()
{
    if (m_statoElab != Inattivo) return;
    const QStringList scelti = ScegliFileDdt({.titolo = QStringLiteral("File da Caricare"),
                                              .filtro = QStringLiteral("(*.Ddt)|*.Ddt|Tutti i files (*.*)|*.*"),
                                              .percorso = m_cartella,
                                              .salva = false});
    if (!scelti.isEmpty()) m_file->setPlainText(scelti.join(u'\n'));
}

void FrmCaricDdt::AbilDisab(bool abilita)
{
    m_main->setEnabled(abilita);
    m_ok->setEnabled(abilita);
    m_annulla->setEnabled(abilita);
    m_stop->setVisible(!abilita);
    m_stop->setEnabled(true);
    m_inElab->setVisible(!abilita);
    m_statoElab = abilita ? Inattivo : InCorso;
}

void FrmCaricDdt::ComStop_Click()
{
    if (m_statoElab != InCorso) return;
    RichiestaMsgCom r;
    r.psLabel = QStringLiteral("Confermi Interruzione Caricamento");
    r.psCom1 = QStringLiteral("Si");
    r.pvCom2 = QStringLiteral("No");
    if (msgCom(r) == 1) {
        // Asked once: the run ends at the end of the DDT in hand.
        m_statoElab = Interruzione;
        m_stop->setEnabled(false);
        return;
    }
    raise();
    activateWindow();
}

// A pass begins: its name, and the panel empty until its first record.
void FrmCaricDdt::InizioFase(const QString& fase)
{
    m_contrElab->setText(fase);
    for (QLabel* label : {m_tsdl, m_tit1, m_det1, m_tit2, m_det2}) label->clear();
    m_rinfresco.invalidate();
}

// The record in hand on the panel. Painting each of tens of thousands of
// records would slow the run down; the panel follows it at most every
// kRinfrescoMs, and at once with the first record of each pass.
void FrmCaricDdt::MostraRecord(QChar lettera, const std::function<QVariant(const QString&)>& campo)
{
    if (m_rinfresco.isValid() && m_rinfresco.elapsed() < kRinfrescoMs) return;
    m_rinfresco.start();
    const PannelloDdt p = PannelloDelRecord(lettera, campo);
    m_tsdl->setText(p.tipo);
    if (p.titolo1) m_tit1->setText(*p.titolo1);
    if (p.dettaglio1) m_det1->setText(*p.dettaglio1);
    m_tit2->setText(p.titolo2);
    m_det2->setText(p.dettaglio2);
}

// A loaded file now has its ".old" name: Ok pressed again would stop at it as
// not found. The field keeps the others, in their order, for another run.
void FrmCaricDdt::LasciaDaCaricare(const QList<EsitoFileDdt>& esiti)
{
    QStringList caricati, restano;
    for (const EsitoFileDdt& esito : esiti) {
        if (esito.stato == EsitoFileDdt::Stato::Caricato) caricati << esito.percorso;
    }
    for (const QString& riga : m_file->toPlainText().split(u'\n')) {
        const QString percorso = riga.trimmed();
        if (!percorso.isEmpty() && !caricati.contains(percorso)) restano << percorso;
    }
    m_file->setPlainText(restano.join(u'\n'));
}

void FrmCaricDdt::comOk_Click()
{
    if (m_statoElab != Inattivo) return;
    if (!ControllaAziendaScrivibile()) return;
    AbilDisab(false);
    QList<EsitoFileDdt> esiti;
    try {
        AvanzamentoCaricamento avanzamento([this](const QString& fase) { InizioFase(fase); },
                                           [this] { return m_statoElab == Interruzione; });
        CaricamentoDdt run(ContestoAzienda::Corrente(), avanzamento);
        run.stato = [this] { return static_cast<StatoCaricamento>(m_stato->currentIndex()); };
        run.recordInCorso = [this](QChar lettera, const CaricamentoDdt::LetturaCampo& campo) {
            MostraRecord(lettera, campo);
        };
        // The run ends at the first file it does not load whole; a stop confirmed during a file's last DDT
        // ends it after that file. The files after it are named in the summary as not gone through, with
        // the file the run stopped at (none for the user's stop).
        bool fermo = false;
        QString fermatoAl;
        for (const QString& riga : m_file->toPlainText().split(u'\n')) {
            const QString percorso = riga.trimmed();
            if (percorso.isEmpty()) continue;
            if (fermo || m_statoElab == Interruzione) {
                fermo = true;
                esiti.append(
                    {.percorso = percorso, .stato = EsitoFileDdt::Stato::NonElaborato, .fermatoAl = fermatoAl});
                continue;
            }
            // The panel starts empty for each file: what a message about it shows is its own.
            InizioFase(QStringLiteral("Controllo del File:"));
            if (!run.Elabora(percorso)) {
                fermo = true;
                fermatoAl = percorso;
            }
            esiti.append(run.Esito());
        }
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        AbilDisab(true);
        LasciaDaCaricare(esiti);
        return;
    }
    AbilDisab(true);
    LasciaDaCaricare(esiti);
    RichiestaMsgCom fine;
    fine.psLabel = RiepilogoCaricamento(esiti);
    msgCom(fine);
}
