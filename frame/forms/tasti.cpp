/*
 * Turns Qt key events into the numeric key codes and shift sums that the dialogs compare. Letters,
 * digits and function keys are computed from their offset in Qt's ranges, the rest go through a
 * switch, and a key outside both gives 0.
 */
#include "frame/forms/tasti.h"

#include <QKeyEvent>

int CodiceTasto(const QKeyEvent* evento)
{
    const int tasto = evento->key();
    if (tasto >= Qt::Key_F1 && tasto <= Qt::Key_F24) return TastoF1 + (tasto - Qt::Key_F1);
    if (tasto >= Qt::Key_A && tasto <= Qt::Key_Z) return 'A' + (tasto - Qt::Key_A);
    if (tasto >= Qt::Key_0 && tasto <= Qt::Key_9) {
        // The modifier tells the two sets of digits apart: 5 gives 96 + 5 = 101 on the keypad and
        // 53 on the main keys.
        return (evento->modifiers() & Qt::KeypadModifier) ? 96 + (tasto - Qt::Key_0) : '0' + (tasto - Qt::Key_0);
    }
    switch (tasto) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return TastoInvio;
    case Qt::Key_Escape: return TastoEsc;
    case Qt::Key_PageUp: return TastoPagSu;
    case Qt::Key_PageDown: return TastoPagGiu;
    case Qt::Key_Backslash: return TastoBarraRovescia;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        if (evento->modifiers() & Qt::KeypadModifier) return TastoDecimaleTastierino;
        return tasto == Qt::Key_Period ? 190 : 188;
    default: return 0;
    }
}

int StatoShift(Qt::KeyboardModifiers modificatori)
{
    // Other modifiers are left out, so callers can compare the sum for equality: Ctrl+Shift is 2 +
    // 1 = 3.
    int stato = 0;
    if (modificatori & Qt::ShiftModifier) stato |= ShiftMaiuscole;
    if (modificatori & Qt::ControlModifier) stato |= ShiftCtrl;
    if (modificatori & Qt::AltModifier) stato |= ShiftAlt;
    return stato;
}
