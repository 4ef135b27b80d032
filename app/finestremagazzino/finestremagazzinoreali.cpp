/*
 * Shows the stock engine's windows as Qt dialogs: an error report that blocks until it is closed,
 * and a wait display that is opened, updated for each article and then destroyed.
 */
#include "app/finestremagazzino/finestremagazzinoreali.h"

#include "app/finestremagazzino/frmcreadiba.h"
#include "frame/forms/frmerraggmov.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

FinestreMagazzinoReali::FinestreMagazzinoReali() = default;

// Defined here, where FrmCreaDiba is a complete type, because unique_ptr needs that to delete it.
FinestreMagazzinoReali::~FinestreMagazzinoReali() = default;

void FinestreMagazzinoReali::MostraErrAggMov(const DatiErrAggMov& dati)
{
    FrmErrAggMov form;
    form.setWindowTitle(dati.titolo);
    form.findChild<QLabel*>(QStringLiteral("labErrore"))->setText(dati.titolo);
    // The fifteen values go to labels 10, 20 and so on up to 150.
    for (int i = 0; i < 15; ++i) form.Lab(10 * (i + 1))->setText(dati.valori[i]);
    form.LabMsgErr()->setText(dati.testo);
    // Puts an arrow over any wait cursor while the report is open; the restore below brings the
    // earlier one back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    form.exec();
    QApplication::restoreOverrideCursor();
}

void FinestreMagazzinoReali::ApriCreaDiba()
{
    m_creaDiba = std::make_unique<FrmCreaDiba>();
    m_creaDiba->show();
    // The display is not modal and the caller goes on working, so pending events are handled here
    // to let it be painted.
    QApplication::processEvents();
}

void FinestreMagazzinoReali::ArticoloCreaDiba(const QString& articolo, const QString& descrizione)
{
    if (!m_creaDiba) return;
    m_creaDiba->Txt()->setText(articolo);
    m_creaDiba->Lab()->setText(descrizione);
    QApplication::processEvents();
}

void FinestreMagazzinoReali::ChiudiCreaDiba()
{
    m_creaDiba.reset();
}
