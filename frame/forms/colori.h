#pragma once

#include <QColor>

class QWidget;

// Colours in the suite's notation: 0xBBGGRR, or 0x800000nn for a system
// colour (5 window background, 15 button face ...). A control's background is
// kept in its property "BackColor" in that notation, so that the field checks
// compare exactly what they wrote.
constexpr long ColoreFacciaPulsante = 0x8000000F;

QColor ColoreQt(long colore);
bool StessoColore(long a, long b);
long ColoreSfondo(const QWidget* controllo);
void ImpostaColoreSfondo(QWidget* controllo, long colore);
