#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>

// The program's hidden main form: loaded first, it stays hidden until the
// close shows it with "Chiusura in corso". Its two timers run the deferred
// close (timChiudi) and the one refocus of a job window after the lookup
// window was hidden (TimVarie).
class FrmPrincipale : public QWidget {
    Q_OBJECT
public:
    FrmPrincipale();

    // Kind of close of timChiudi: 0 close directly, 1 unload the forms first.
    int oiChiudi = 0;
    // Milliseconds between two close attempts.
    int oiTmpAttesa = 0;
    // 1 while a refocus of osNomeForm is pending.
    int oiFlagVarie = 0;
    QString osNomeForm;

    QTimer timChiudi;
    QTimer TimVarie;

private:
    QLabel m_lblChiusura;
};

// The main form of the process; null before start-up loads it and after the close unloaded it.
inline FrmPrincipale* ggFrmPrincipale = nullptr;
