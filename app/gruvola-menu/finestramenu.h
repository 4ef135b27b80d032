#pragma once

#include <QWidget>

class MenuSostitutivo;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The menu's window: the seventeen jobs (double-click or "Avvia" launches
// one), a box that sends any command to the program of the last launch, and
// the log of what the menu did.
class FinestraMenu : public QWidget {
    Q_OBJECT
public:
    explicit FinestraMenu(MenuSostitutivo& menu, QWidget* parent = nullptr);

private:
    void AvviaLavoro();
    void InviaComando();

    MenuSostitutivo& m_menu;
    QListWidget* m_lavori;
    QLineEdit* m_comando;
    QPlainTextEdit* m_registro;
    QString m_ultimoLancio;
};
