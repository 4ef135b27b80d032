/*
 * Translates the suite's colour numbers for Qt and keeps the background of each control.
 * ImpostaColoreSfondo stores the number in a property and paints it through the palette, but
 * ColoreSfondo reads only the property, so a palette changed elsewhere goes unnoticed.
 */
#include "frame/forms/colori.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QWidget>

namespace {

const char* const kProprieta = "BackColor";

// A long of 32 bits holds 0x8000000F as a negative number, one of 64 bits as a positive one; cut
// to 32 unsigned bits they compare equal.
quint32 Normalizza(long colore)
{
    return static_cast<quint32>(colore);
}

bool CampoDiTesto(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w)
           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

}  // namespace

QColor ColoreQt(long colore)
{
    const quint32 c = Normalizza(colore);
    if ((c & 0xFF000000u) == 0x80000000u) {
        const QPalette p;
        switch (c & 0xFFu) {
        case 5: return p.color(QPalette::Base);
        case 8: return p.color(QPalette::Text);
        case 15: return p.color(QPalette::Button);
        case 18: return p.color(QPalette::ButtonText);
        default: return p.color(QPalette::Window);
        }
    }
    // Red is the lowest byte, so 0x0000FF is pure red.
    return QColor(int(c & 0xFFu), int((c >> 8) & 0xFFu), int((c >> 16) & 0xFFu));
}

bool StessoColore(long a, long b)
{
    return Normalizza(a) == Normalizza(b);
}

long ColoreSfondo(const QWidget* controllo)
{
    const QVariant v = controllo->property(kProprieta);
    if (v.isValid()) return static_cast<long>(v.toLongLong());
    return CampoDiTesto(controllo) ? 0x80000005L : ColoreFacciaPulsante;
}

void ImpostaColoreSfondo(QWidget* controllo, long colore)
{
    controllo->setProperty(kProprieta, static_cast<qlonglong>(Normalizza(colore)));
    QPalette p = controllo->palette();
    const QColor c = ColoreQt(colore);
    if (CampoDiTesto(controllo)) {
        p.setColor(QPalette::Base, c);
    } else {
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Button, c);
        // Without this a plain widget, such as a label, would not paint its own background.
        controllo->setAutoFillBackground(true);
    }
    controllo->setPalette(p);
}
