#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The connection splash "Connessione al database", centred on the screen;
// the job-form loading shows it again as its loading splash.
class FrmConn : public QDialog {
    Q_OBJECT
public:
    FrmConn();

    QLabel* labTitolo;
    QLabel* labVersione;
    QLabel* LabDataVer;
    QLabel* imgLogo;
    QLabel* imgAccess;
    QLineEdit* txtNomeDb;
};

// Loads frmConn when `carica` is set (reusing a loaded one) and fills it:
// title, "Versione " and "del " followed by the menu parameters "Versione"
// and "DataVersione"; the database picture shown as `immagineAccess` says.
// Returns the splash, or nullptr when none is loaded.
FrmConn* MostraVersione(bool carica, bool immagineAccess);
// The loaded splash, or nullptr.
FrmConn* SplashConnessione();
