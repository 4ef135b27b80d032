/*
 * Shows the dialog that exports van sales data for one agent to text files, and starts the run.
 * The constructor builds the controls and wires their signals; Form_Load fills them from the INI
 * file and the menu parameters. The folder lives in msDirScarico: typing it and clicking it in the
 * tree both end in txt_LostFocus, which updates it, saves a change and shows it in the tree.
 * comOk_Click checks the fields, gathers them into a SelezioneTentataVendita and hands that to
 * ScaricoTentataVendita.
 */
#include "jobs/exports/vansales/dialogs/frmscantenven.h"

#include "frame/config/configurazione.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/forms/caricaform.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/forms.h"
#include "frame/forms/frminelab.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/tasti.h"
#include "frame/forms/twip.h"
#include "frame/forms/utilform.h"
#include "frame/messages/msgcom.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamentofinestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Control indices, joined by NomeElemento to a prefix such as "txt" to name the widgets. Casella
// and the key and focus handlers tell the fields apart by them, so constructor and handlers must
// agree.
constexpr int kAgente = 10;
constexpr int kCartella = 20;
const QString SezioneIni = QStringLiteral("Scarico Mov Tent Vend");

}  // namespace

FrmScAnTenVen::FrmScAnTenVen()
{
    setWindowTitle(QStringLiteral("Tentata Vendita - Scarico anagrafiche su file"));
    auto* g = new QGridLayout(this);
    auto* descrizione = new QLabel(QStringLiteral("La funzione scarica su file Ascii separati i dati estratti dalle "
                                                  "rispettive tabelle di Gruvola (nomi file XXXX.CodAgente)"),
                                   this);
    descrizione->setWordWrap(true);
    g->addWidget(descrizione, 0, 0, 1, 4);

    // The agent code, its lookup button and its description side by side.
    g->addWidget(new QLabel(QStringLiteral("Codice Agente:"), this), 1, 0);
    auto* rigaAgente = new QHBoxLayout;
    auto* agente = new QLineEdit(this);
    agente->setObjectName(NomeElemento(QStringLiteral("txt"), kAgente));
    agente->setFixedWidth(PixelDaTwip(855));
    rigaAgente->addWidget(agente);
    auto* aiuto = new QPushButton(QStringLiteral("..."), this);
    aiuto->setObjectName(NomeElemento(QStringLiteral("ComHlp"), kAgente));
    aiuto->setAutoDefault(false);
    aiuto->setFixedWidth(PixelDaTwip(255));
    rigaAgente->addWidget(aiuto);
    // A click is forwarded as F2 on the agent field, so button and key share one lookup path.
    connect(aiuto, &QPushButton::clicked, this, [this] { InoltraTasto(kAgente, TastoF2); });
    auto* descrAgente = new QLabel(this);
    descrAgente->setObjectName(NomeElemento(QStringLiteral("lab"), kAgente));
    descrAgente->setFrameShape(QFrame::Box);
    descrAgente->setMinimumWidth(PixelDaTwip(3000));
    rigaAgente->addWidget(descrAgente, 1);
    g->addLayout(rigaAgente, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Cod.Agente di 3 caratteri"), this), 2, 1, 1, 3);
    constexpr int TastoF5 = 116;
    m_agente = {QStringLiteral("Agente"), agente, descrAgente, QString(), TastoF5};

    g->addWidget(new QLabel(QStringLiteral("Cartella in cui scaricare i  file:"), this), 3, 0, 1, 4);
    auto* cartella = new QLineEdit(this);
    cartella->setObjectName(NomeElemento(QStringLiteral("txt"), kCartella));
    g->addWidget(cartella, 4, 0, 1, 4);
    m_unita = new QComboBox(this);
    m_unita->setObjectName(QStringLiteral("DriBackup"));
    for (const QFileInfo& unita : QDir::drives()) m_unita->addItem(unita.absoluteFilePath());
    g->addWidget(m_unita, 5, 0, 1, 2);
    m_modello = new QFileSystemModel(this);
    m_modello->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_modello->setRootPath(QDir::rootPath());
    m_cartelle = new QTreeView(this);
    m_cartelle->setObjectName(QStringLiteral("DirBackup"));
    m_cartelle->setModel(m_modello);
    // Column 0, the folder name, is the only one left; size, type and date do not help in choosing
    // a folder.
    for (int colonna = 1; colonna < m_modello->columnCount(); ++colonna) m_cartelle->hideColumn(colonna);
    m_cartelle->setHeaderHidden(true);
    m_cartelle->setMinimumHeight(PixelDaTwip(2000));
    g->addWidget(m_cartelle, 6, 0, 1, 2);
    // The folders load in the background: the chosen one is shown again once its parents are read.
    connect(m_modello, &QFileSystemModel::directoryLoaded, this, [this](const QString& caricata) {
        // caricata is a folder just read: with "/dati/scarico" chosen, the loads of "/" and
        // "/dati" both match and show it again. cleanPath brings the typed path to the "/" form
        // that the model reports.
        if (QDir::cleanPath(msDirScarico.trimmed()).startsWith(caricata)) MostraCartella();
    });
    // Connected after the drives were added, since the first addItem already changes the current
    // index and the handler needs the model and the tree.
    connect(m_unita, &QComboBox::currentIndexChanged, this, [this] { DriBackup_Change(); });
    connect(m_cartelle, &QTreeView::clicked, this, [this] { DirBackup_Change(); });

    auto* tabelle = new QVBoxLayout;
    const auto casella = [&](const char* nome, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QLatin1String(nome));
        tabelle->addWidget(c);
        return c;
    };
    m_clienti = casella("CheScaClienti", QStringLiteral("Clienti (ANACLI)"));
    m_articoli = casella("CheScaArticoli", QStringLiteral("Articoli (ANAPRO)"));
    m_partite = casella("CheScaPart", QStringLiteral("Partite Aperte (PARAPE)"));
    m_listini = casella("CheScaListini", QStringLiteral("Listini (ARTLIS)"));
    m_siaTab = casella("CheScaSiaTab", QStringLiteral("SiaTab (Tab.Codici)"));
    tabelle->addStretch();
    g->addLayout(tabelle, 5, 2, 2, 2);

    auto* nota = new QLabel(QStringLiteral("Scegliere Percorso. I nomi dei file sono fissi e avranno come estensione "
                                           "il Codice Agente di 3 caratteri"),
                            this);
    nota->setWordWrap(true);
    g->addWidget(nota, 7, 0, 1, 4);

    QHBoxLayout* pulsanti = RigaPulsanti(this, {{QStringLiteral("comOk"), QStringLiteral("&Ok")},
                                                {QStringLiteral("ComAnnulla"), QStringLiteral("&Annulla")}});
    // The strings must match the names given to RigaPulsanti; findChild answers null for an
    // unknown name and the button would do nothing.
    connect(findChild<QPushButton*>(QStringLiteral("comOk")), &QPushButton::clicked, this, [this] { comOk_Click(); });
    connect(findChild<QPushButton*>(QStringLiteral("ComAnnulla")), &QPushButton::clicked, this, [this] { Scarica(); });
    g->addLayout(pulsanti, 8, 0, 1, 4);
}

QLineEdit* FrmScAnTenVen::Casella(int indice) const
{
    return Elemento<QLineEdit>(this, QStringLiteral("txt"), indice);
}

void FrmScAnTenVen::PassaA()
{
    ggMenuClient->AnnunciaForm(windowTitle(), NomeForm(), osKeySec);
}

// The order matters: the folder must be settled before PosizDirBackup shows it, and
// msDirScaricoPrec must equal it, or leaving the untouched box would write the INI file. A default
// folder is therefore not stored until the user picks another.
void FrmScAnTenVen::Form_Load()
{
    HelpContextID = 31860;
    CaricaForm(*this);
    for (QCheckBox* c : {m_clienti, m_articoli, m_partite, m_listini, m_siaTab}) c->setChecked(true);
    LeggiIni(SezioneIni, QStringLiteral("NomeFile"), QString(), msDirScarico);
    msListinoPrinc = ggMenuClient->LeggiPar(QStringLiteral("Mag.ListinoPrincipale"), QString()).toString();
    msDirScarico = msDirScarico.trimmed();
    // A blank setting falls back to the folder that [Connessioni] "DriveDB" and [Base] "DirCarica"
    // describe.
    if (msDirScarico.isEmpty())
        msDirScarico = LeggiPercorso(QString(), QStringLiteral("Connessioni"), QStringLiteral("DriveDB"),
                                     QStringLiteral("Base"), QStringLiteral("DirCarica"));
    msDirScaricoPrec = msDirScarico;
    PosizDirBackup();
    FineCaricaForm(*this);
    ImpostaLoadOk(1);
}

void FrmScAnTenVen::PosizDirBackup()
{
    Casella(kCartella)->setText(msDirScarico);
    MostraCartella();
}

// An empty path, or one the model does not know, leaves the tree where it is; directoryLoaded
// calls this again as folders are read.
void FrmScAnTenVen::MostraCartella()
{
    if (msDirScarico.trimmed().isEmpty()) return;
    const QModelIndex indice = m_modello->index(msDirScarico.trimmed());
    if (!indice.isValid()) return;
    m_cartelle->setCurrentIndex(indice);
    m_cartelle->scrollTo(indice);
}

void FrmScAnTenVen::txt_KeyUp(int indice, int& codiceTasto, int shift)
{
    if (indice == kAgente) m_agente.TastoRilasciato(codiceTasto, shift);
}

// Also called by DirBackup_Change, not just on a loss of focus. The base class runs first for
// either field; what follows the index test applies to the folder box alone.
void FrmScAnTenVen::txt_LostFocus(int indice)
{
    JobForm::txt_LostFocus(indice);
    if (indice == kAgente) m_agente.Lasciato();
    if (indice != kCartella) return;
    msDirScarico = Casella(kCartella)->text();
    // Compared without case, so retyping "C:\Dati" as "c:\dati" updates msDirScarico but not the
    // INI file.
    if (msDirScarico.compare(msDirScaricoPrec, Qt::CaseInsensitive) != 0) {
        ScriviIni(SezioneIni, QStringLiteral("NomeFile"), msDirScarico);
        msDirScaricoPrec = msDirScarico;
    }
    MostraCartella();
}

// Writes the clicked folder into the box and then takes the path of a typed one, so saving and
// display stay in one place.
void FrmScAnTenVen::DirBackup_Change()
{
    Casella(kCartella)->setText(m_modello->filePath(m_cartelle->currentIndex()));
    txt_LostFocus(kCartella);
}

// Only moves the tree: setCurrentIndex does not emit clicked, so the chosen folder stays as it was
// until the user clicks one.
void FrmScAnTenVen::DriBackup_Change()
{
    const QModelIndex unita = m_modello->index(m_unita->currentText());
    if (unita.isValid()) m_cartelle->setCurrentIndex(unita);
}

void FrmScAnTenVen::comOk_Click()
{
    // Comes first, as the field in use may not have lost the focus yet when OK is triggered from
    // the keyboard.
    ControllaCampoConFuoco();
    QString nome;
    int indice = -1;
    // On a hit, nome and indice tell which control is wrong. Only a "txt" control is given the
    // focus, but the message and the return apply to the others too, so no run starts while one is
    // in error.
    if (UtilForm::CampoInErrore(this, glColErrore, nome, indice)) {
        if (nome.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0 && indice >= 0) {
            if (QLineEdit* casella = Casella(indice)) casella->setFocus(Qt::OtherFocusReason);
        }
        msgCom({.psLabel = QStringLiteral("Dato Errato"), .pvFontSize = 12});
        return;
    }
    // Taken from the controls themselves, so the folder is the text on screen.
    const SelezioneTentataVendita selezione{.agente = Casella(kAgente)->text(),
                                            .cartella = Casella(kCartella)->text(),
                                            .clienti = m_clienti->isChecked(),
                                            .articoli = m_articoli->isChecked(),
                                            .partite = m_partite->isChecked(),
                                            .listini = m_listini->isChecked(),
                                            .siaTab = m_siaTab->isChecked()};
    // The program's progress window, which lives as long as the program: one
    // made for the run is deleted once the run closes it, and a second run
    // from this window would get it back deleted.
    AvanzamentoFinestra avanzamento(frmInElab());
    // msListinoPrinc was read in Form_Load, so each run started from this window uses the value of
    // that moment.
    ScaricoTentataVendita run(ContestoAzienda::Corrente(), msListinoPrinc, avanzamento);
    Clessidra(true);
    run.Esegui(selezione);
    Clessidra(false);
}
