/*
 * Keeps the function that loads the frmConn splash and uses it to show and close that window
 * around the loading of a dialog. ImpostaCaricaSplash has to run before the first show. No pointer
 * to the window is held: ChiudiSplash finds it again by object name.
 */
#include "frame/forms/splash.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace {

std::function<QWidget*()>& CaricaSplash()
{
    static std::function<QWidget*()> funzione;
    return funzione;
}

QWidget* SplashCaricato()
{
    const QWidgetList finestre = QApplication::topLevelWidgets();
    for (QWidget* w : finestre) {
        if (w->objectName() == QLatin1String("frmConn")) return w;
    }
    return nullptr;
}

}  // namespace

void ImpostaCaricaSplash(std::function<QWidget*()> caricaSplash)
{
    CaricaSplash() = std::move(caricaSplash);
}

void MostraSplashCaricamento(const QString& captionForm)
{
    if (!CaricaSplash()) return;
    QWidget* splash = CaricaSplash()();
    if (!splash) return;
    splash->show();
    splash->setWindowTitle(QStringLiteral("Caricamento maschera"));
    if (auto* nomeDb = splash->findChild<QLineEdit*>(QStringLiteral("txtNomeDb"))) {
        nomeDb->setText(splash->windowTitle() + QLatin1Char(' ') + captionForm);
    }
    // Paints at once, without waiting for the event loop, which the loading that follows may keep
    // busy.
    splash->repaint();
}

void ChiudiSplash()
{
    if (QWidget* splash = SplashCaricato()) {
        splash->close();
        splash->deleteLater();
    }
}
