#include "app/gruvola-menu/finestramenu.h"

#include "app/gruvola-menu/azioni.h"
#include "app/gruvola-menu/menusostitutivo.h"
#include "frame/launch/tabellalavori.h"
#include "platform/util/errore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FinestraMenu::FinestraMenu(MenuSostitutivo& menu, QWidget* parent)
    : QWidget(parent), m_menu(menu), m_lavori(new QListWidget), m_comando(new QLineEdit), m_registro(new QPlainTextEdit)
{
    setWindowTitle(QStringLiteral("Gruvola - Menu principale (%1)").arg(menu.Impostazioni().idMenu));
    for (const LavoroMenu& l : TabellaLavori) m_lavori->addItem(QString::fromLatin1(l.nomeLavoro));
    m_lavori->setCurrentRow(0);
    m_comando->setPlaceholderText(QStringLiteral("comando[=parametro], per esempio esiste o passaa=frmCancFat"));
    m_registro->setReadOnly(true);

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
    connect(&menu, &MenuSostitutivo::Evento, m_registro, &QPlainTextEdit::appendPlainText);
    connect(&menu, &MenuSostitutivo::Messaggio, this, [this](const QString& testo) {
        QMessageBox::information(this, windowTitle(), testo);
    });
}

void FinestraMenu::AvviaLavoro()
{
    if (!m_lavori->currentItem()) return;
    try {
        m_ultimoLancio = m_menu.Lancia(m_lavori->currentItem()->text());
    } catch (const ErroreRuntime& e) {
        QMessageBox::warning(this, windowTitle(), e.descrizione());
    }
}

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
