#include "frame/dialogs/ridisegnoallesposizione.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

RidisegnoAllEsposizione::RidisegnoAllEsposizione()
{
    QCoreApplication::instance()->installEventFilter(this);
}

RidisegnoAllEsposizione::~RidisegnoAllEsposizione()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

// The whole window is marked out of date before its own handling of the
// exposure runs: that handling then paints it all and puts it on the screen
// at once, instead of sending again a picture that may never have reached it.
bool RidisegnoAllEsposizione::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() != QEvent::Expose || !oggetto->isWindowType()) return false;
    auto* finestra = static_cast<QWindow*>(oggetto);
    if (!finestra->isExposed() || !finestra->handle()) return false;
    if (QWidget* widget = QWidget::find(finestra->winId()); widget && widget->isWindow()) widget->update();
    return false;
}
