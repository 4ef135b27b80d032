#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// Keys pressed in the first AttesaMs after a dialog shows are dropped: typed
// ahead (a second Enter, or Alt+E, while the job starts), they are no answer
// to a question not yet seen. The filter is made a child of its dialog and
// lives as long as it: it watches the dialog's show and, from then on, the
// keys of the whole application (the dialog is modal), counting the time
// anew at every show.
class FiltroTastiAnticipati : public QObject {
public:
    static constexpr int AttesaMs = 400;

    explicit FiltroTastiAnticipati(QWidget* dialogo);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* m_dialogo;
    QElapsedTimer m_mostrato;
};
