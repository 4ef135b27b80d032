#include "frame/forms/attesascrittura.h"

#include "frame/forms/frminelab.h"
#include "platform/progress/avanzelab.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace {

// The wait being shown: over the window of a job, whose line it keeps, or
// in the window opened for it.
struct Attesa {
    bool inCorso = false;
    QPointer<QLabel> riga;  // the message line of the job's window
    QString testoDelLavoro;
    std::unique_ptr<AvanzElab> propria;
};

Attesa& AttesaCorrente()
{
    static Attesa attesa;
    return attesa;
}

}  // namespace

void AvvisaAttesaScrittura(bool inAttesa)
{
    Attesa& attesa = AttesaCorrente();
    QWidget*& finestra = frmInElab();
    if (inAttesa) {
        if (!attesa.inCorso) {
            attesa.inCorso = true;
            if (finestra->isVisible()) {
                attesa.riga = finestra->findChild<QLabel*>(QStringLiteral("LabMsgElab"));
                if (attesa.riga) {
                    attesa.testoDelLavoro = attesa.riga->text();
                    attesa.riga->setText(kTestoAttesaScrittura);
                }
            } else {
                attesa.propria = std::make_unique<AvanzElab>();
                attesa.propria->ImpostaForm(finestra);
                attesa.propria->Avvia(0, kTestoAttesaScrittura, 0, false, false);
            }
        }
        finestra->repaint();
        return;
    }
    if (!attesa.inCorso) return;
    attesa.inCorso = false;
    if (attesa.propria) {
        attesa.propria->Chiudi(false);
        attesa.propria.reset();
    } else if (attesa.riga) {
        attesa.riga->setText(attesa.testoDelLavoro);
        finestra->repaint();
    }
    attesa.riga.clear();
    attesa.testoDelLavoro.clear();
}
