/*
 * Builds the menu's window and turns clicks and typed commands into calls on a MenuSostitutivo
 * that it holds by reference, so that object must outlive the window. A launch stores the returned
 * key in m_ultimoLancio, and the command box sends to that key. Results come back as signals:
 * Evento fills the log and Messaggio opens a box, so work started by the command-line steps shows
 * up here too. An ErroreRuntime from a launch or a command becomes a warning and the window stays
 * usable.
 */
#include "app/gruvola-menu/finestramenu.h"

#include "app/gruvola-menu/azioni.h"
#include "app/gruvola-menu/menusostitutivo.h"
#include "frame/launch/tabellalavori.h"
#include "platform/util/errore.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The Italian title of a job, as its window shows it.
QString TitoloLavoro(const QString& nomeLavoro)
{
    static const QHash<QString, QString> titoli{
        {QStringLiteral("frmCancDdt"), QStringLiteral("Cancellazione DDT")},
        {QStringLiteral("frmCancFat"), QStringLiteral("Cancellazione Fatture")},
        {QStringLiteral("frmUnLockDdt"), QStringLiteral("Ripresa dei DDT in elaborazione")},
        {QStringLiteral("frmCarDdt"), QStringLiteral("Caricamento DDT da file")},
        {QStringLiteral("frmUnLockFat"), QStringLiteral("Ripresa delle fatture in elaborazione")},
        {QStringLiteral("frmTrasfFat"), QStringLiteral("Trasferimento Fatture su File")},
        {QStringLiteral("frmScarDDt"), QStringLiteral("Scarico DDT su file")},
        {QStringLiteral("frmScaMoFat"), QStringLiteral("Scarico movimenti contabili generati da fatture")},
        {QStringLiteral("frmScaMoFaTeamS"), QStringLiteral("Scarico movimenti contabili da fatture (TeamS)")},
        {QStringLiteral("frmScaMoFaPragma"), QStringLiteral("Scarico movimenti contabili da fatture (Pragma)")},
        {QStringLiteral("frmScaMoFaZucchetti"), QStringLiteral("Scarico movimenti contabili da fatture (Zucchetti)")},
        {QStringLiteral("frmScaMoFaZucc_2016"),
         QStringLiteral("Scarico movimenti contabili da fatture (Zucchetti nuovo)")},
        {QStringLiteral("frmScaMoFaPass"), QStringLiteral("Scarico movimenti contabili da fatture (Passepartout)")},
        {QStringLiteral("frmUnLockTra"), QStringLiteral("Ripresa dei trasferimenti contabili interrotti")},
        {QStringLiteral("frmRicalcPrezDdtFat"), QStringLiteral("Ricalcolo Prezzi DDT - Fatture")},
        {QStringLiteral("frmScAnTenVen"), QStringLiteral("Tentata Vendita - Scarico anagrafiche su file")},
        {QStringLiteral("frmCancFatPass"), QStringLiteral("Cancellazione Fatture Passive")},
    };
    // A job without an entry is shown under its own name, so a job added to TabellaLavori still
    // gets a readable row.
    return titoli.value(nomeLavoro, nomeLavoro);
}

}  // namespace

FinestraMenu::FinestraMenu(MenuSostitutivo& menu, QWidget* parent)
    : QWidget(parent), m_menu(menu), m_lavori(new QListWidget), m_comando(new QLineEdit), m_registro(new QPlainTextEdit)
{
    setWindowTitle(QStringLiteral("Gruvola - Menu principale (%1)").arg(menu.Impostazioni().idMenu));
    for (const LavoroMenu& l : TabellaLavori) {
        const QString nome = QString::fromLatin1(l.nomeLavoro);
        auto* voce =
            new QListWidgetItem(TitoloLavoro(nome) + QStringLiteral("  (") + nome + QLatin1Char(')'), m_lavori);
        // The visible text mixes title and name, so the bare job name travels in the item's user
        // data, where AvviaLavoro reads it.
        voce->setData(Qt::UserRole, nome);
    }
    // A row is current from the start, so "Avvia" works before the user has picked one.
    m_lavori->setCurrentRow(0);
    m_comando->setPlaceholderText(QStringLiteral("comando[=parametro], per esempio esiste o passaa=frmCancFat"));
    m_registro->setReadOnly(true);
    // Past this count the log drops its oldest lines.
    m_registro->setMaximumBlockCount(MassimoRigheRegistro);

    auto* avvia = new QPushButton(QStringLiteral("&Avvia"));
    auto* invia = new QPushButton(QStringLiteral("&Invia comando"));
    auto* rigaComando = new QHBoxLayout;
    rigaComando->addWidget(m_comando);
    rigaComando->addWidget(invia);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Lavori di Cardello")));
    layout->addWidget(m_lavori);
    layout->addWidget(avvia);
    layout->addLayout(rigaComando);
    layout->addWidget(m_registro);
    resize(560, 640);

    connect(avvia, &QPushButton::clicked, this, &FinestraMenu::AvviaLavoro);
    connect(m_lavori, &QListWidget::itemActivated, this, &FinestraMenu::AvviaLavoro);
    connect(invia, &QPushButton::clicked, this, &FinestraMenu::InviaComando);
    connect(m_comando, &QLineEdit::returnPressed, this, &FinestraMenu::InviaComando);
    connect(&menu, &MenuSostitutivo::Evento, m_registro, [this](const QString& riga) {
        // The slot takes just the first argument of Evento, so protocol lines are logged here
        // whatever --dettagli says. A line of 2500 characters shows its first 2000 and then the
        // marker.
        m_registro->appendPlainText(riga.size() > MassimaRigaRegistro
                                        ? riga.left(MassimaRigaRegistro) + QStringLiteral(" [... riga tagliata]")
                                        : riga);
    });
    // The program waits for the menu's answer: the box must not hold it.
    connect(&menu, &MenuSostitutivo::Messaggio, this, [this](const QString& testo) {
        auto* box = new QMessageBox(QMessageBox::Information, windowTitle(), testo, QMessageBox::Ok, this);
        // Without this each closed box would stay in memory until the window goes, as the window
        // is its parent.
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, where exec() would wait for the click and keep the signal's
        // sender waiting with it.
        box->open();
    });
}

void FinestraMenu::AvviaLavoro()
{
    if (!m_lavori->currentItem()) return;
    try {
        // If Lancia raises, the assignment does not happen and commands keep going to the previous
        // launch.
        m_ultimoLancio = m_menu.Lancia(m_lavori->currentItem()->data(Qt::UserRole).toString());
    } catch (const ErroreRuntime& e) {
        QMessageBox::warning(this, windowTitle(), e.descrizione());
    }
}

// Splits the text at its first "=": "passaa=frmCancFat" sends the word passaa with the parameter
// frmCancFat, while "esiste" goes out with an empty text as parameter. The answer is not used
// here; it reaches the log through Evento.
void FinestraMenu::InviaComando()
{
    const QString testo = m_comando->text().trimmed();
    if (testo.isEmpty()) return;
    const qsizetype uguale = testo.indexOf(QLatin1Char('='));
    try {
        m_menu.InviaComando(m_ultimoLancio, uguale < 0 ? testo : testo.left(uguale),
                            uguale < 0 ? QVariant(QString()) : ParametroComando(testo.mid(uguale + 1)));
    } catch (const ErroreRuntime& e) {
        QMessageBox::warning(this, windowTitle(), e.descrizione());
    }
}
