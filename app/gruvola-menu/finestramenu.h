#pragma once

#include <QWidget>

class MenuSostitutivo;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The menu's window: the seventeen jobs by title and job name (double-click
// or "Avvia" launches one), a box that sends any command to the program of the last launch, and
// the log of what the menu did.
class FinestraMenu : public QWidget {
    Q_OBJECT
public:
    // The log keeps its last lines, each cut to a length that stays cheap to draw.
    static constexpr int MassimoRigheRegistro = 5000;
    static constexpr int MassimaRigaRegistro = 2000;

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
