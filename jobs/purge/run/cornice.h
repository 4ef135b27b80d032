#pragma once

#include "platform/util/errore.h"

#include <QString>

class Avanzamento;

// The frame of a purge run once its checks have passed: the progress with
// the run's title and step text, the closing "Elaborazione terminata", and
// the handling of an error that ends the run.
class CorniceCancellazione {
public:
    // `titolo` starts the progress, `testo` is its step text.
    CorniceCancellazione(QString titolo, QString testo, Avanzamento& avanzamento);

    void Avvia();
    // Progress closed, nothing shown: the run goes back to what comes before its deletes.
    void Ritira();
    // Progress closed, then "Elaborazione terminata".
    void Termina();
    // Progress closed when it was started, the error shown with MsgErrfrm.
    void Errore(const ErroreRuntime& errore);

private:
    QString m_titolo;
    QString m_testo;
    Avanzamento& m_avanzamento;
    bool m_avviata = false;
};
