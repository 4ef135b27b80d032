#pragma once

#include <QObject>

// Every window of the program paints itself whole each time the window
// system exposes it, the first time after it is mapped included, so that a
// question, a message box, an input box, the progress window and the wait
// window show on the screen what they paint. On an exposure Qt alone paints
// only what it holds to be out of date and otherwise sends again the picture
// it painted last, which may never have reached the screen: a window painted
// before it was on the screen then stays black for as long as it is open.
// While it lives, the object watches the exposures of the whole application;
// the program makes one at its start.
class RidisegnoAllEsposizione : public QObject {
public:
    RidisegnoAllEsposizione();
    ~RidisegnoAllEsposizione() override;
    RidisegnoAllEsposizione(const RidisegnoAllEsposizione&) = delete;
    RidisegnoAllEsposizione& operator=(const RidisegnoAllEsposizione&) = delete;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};
