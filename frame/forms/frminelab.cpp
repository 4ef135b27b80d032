/*
 * Creates the shared progress window on first use, and again once it has been destroyed, which the
 * QPointer shows by turning null.
 */
#include "frame/forms/frminelab.h"

#include "frame/forms/risvid.h"
#include "platform/progress/finestra_avanzamento.h"

#include <QPointer>

QWidget*& frmInElab()
{
    static QPointer<QWidget> guardia;
    static QWidget* istanza = nullptr;
    if (!guardia) {
        istanza = new FinestraAvanzamento();
        guardia = istanza;
        double fattore = -2;
        AdattaFormRisVid(istanza, false, fattore);
    }
    return istanza;
}
