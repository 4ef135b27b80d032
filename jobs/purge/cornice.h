#pragma once

#include "platform/progress/avanzelab.h"
#include "platform/util/errore.h"

#include <QString>

// The frame of a purge run once its checks have passed: the progress window
// with the hourglass, the closing "Elaborazione terminata", and the handling
// of an error that ends the run.
class CorniceCancellazione {
public:
    // `titolo` heads the progress window, `testo` is its step text.
    CorniceCancellazione(QString titolo, QString testo);

    void Avvia();
    // Progress closed, pointer restored, "Elaborazione terminata".
    void Termina();
    // Pointer restored, progress closed when it was open, the error shown
    // with MsgErrfrm.
    void Errore(const ErroreRuntime& errore);

private:
    QString m_titolo;
    QString m_testo;
    AvanzElab m_avanzamento;
    bool m_avviata = false;
};
