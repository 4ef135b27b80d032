#pragma once

#include <Qt>

class QKeyEvent;

// Keys as the program compares them: the virtual-key codes of the suite
// (13 Enter, 27 Escape, 33/34 Page Up/Down, 65-90 letters, 112-123 F1-F12,
// 110 keypad decimal key, 92 the backslash key) and the shift state as a sum
// (1 Shift, 2 Ctrl, 4 Alt).
enum CodiciTasto : int {
    TastoInvio = 13,
    TastoEsc = 27,
    TastoPagSu = 33,
    TastoPagGiu = 34,
    TastoF = 70,
    TastoS = 83,
    TastoBarraRovescia = 92,
    TastoDecimaleTastierino = 110,
    TastoF1 = 112,
    TastoF2 = 113,
    TastoF3 = 114,
    TastoF12 = 123,
};
enum StatiShift : int { ShiftMaiuscole = 1, ShiftCtrl = 2, ShiftAlt = 4 };

int CodiceTasto(const QKeyEvent* evento);
int StatoShift(Qt::KeyboardModifiers modificatori);
