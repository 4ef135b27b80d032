#include "frame/dialogs/filtrotastianticipati.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

FiltroTastiAnticipati::FiltroTastiAnticipati(QWidget* dialogo) : QObject(dialogo), m_dialogo(dialogo)
{
    m_dialogo->installEventFilter(this);
}

bool FiltroTastiAnticipati::eventFilter(QObject* oggetto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (oggetto == m_dialogo && tipo == QEvent::Show) {
        if (!m_mostrato.isValid()) qApp->installEventFilter(this);
        m_mostrato.start();
        return false;
    }
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride) return false;
    if (!m_mostrato.isValid() || m_mostrato.elapsed() >= AttesaMs) return false;
    // A shortcut override taken in stops the key from reaching a button's
    // mnemonic; the key itself then goes nowhere.
    evento->accept();
    return true;
}
