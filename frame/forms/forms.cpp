/*
 * Keeps the program's list of loaded windows and the state of the hourglass pointer. The list
 * holds QPointers, so a destroyed window turns null by itself, and FormsCaricate drops such
 * entries before it hands out a copy; the searches work on that copy. Both states are static and
 * have no lock, so they belong to the GUI thread.
 */
#include "frame/forms/forms.h"

#include "frame/forms/impostazioni_form.h"

#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

QList<QPointer<QWidget>>& Registro()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}

// `salvato` tells "nothing remembered yet" from "the default pointer was remembered", since
// `forma` is empty in both cases.
struct PuntatoreSalvato {
    bool salvato = false;
    std::optional<Qt::CursorShape> forma;  // none: the default pointer
};

PuntatoreSalvato& Puntatore()
{
    static PuntatoreSalvato p;
    return p;
}

}  // namespace

void RegistraForm(QWidget* form)
{
    // A form registered twice keeps its first position.
    if (!form || FormsCaricate().contains(form)) return;
    Registro().append(form);
}

void RimuoviForm(QWidget* form)
{
    Registro().removeAll(QPointer<QWidget>(form));
}

QList<QWidget*> FormsCaricate()
{
    QList<QWidget*> forms;
    // Removing an entry moves the later ones down, so a position from IndiceForm holds only until
    // the list changes.
    Registro().removeAll(QPointer<QWidget>());
    for (const QPointer<QWidget>& f : std::as_const(Registro())) forms.append(f.data());
    return forms;
}

bool FormCaricata(const QString& nome)
{
    return IndiceForm(nome) >= 0;
}

int IndiceForm(const QString& nome, const std::optional<QString>& caption)
{
    const QList<QWidget*> forms = FormsCaricate();
    for (int i = 0; i < forms.size(); ++i) {
        const QWidget* f = forms.at(i);
        if (f->objectName().compare(nome, Qt::CaseInsensitive) != 0) continue;
        if (caption && !f->windowTitle().contains(*caption, Qt::CaseInsensitive)) continue;
        return i;
    }
    return -1;
}

QString TitoloForm(const QString& titolo)
{
    return titolo + QStringLiteral(" - ") + gsDescAzie;
}

void NascondiAiuto()
{
    const QList<QWidget*> forms = FormsCaricate();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        QWidget* f = *it;
        bool ok = false;
        const int noHelp = f->property("oiNoHelp").toInt(&ok);
        // A window without the property fails the conversion and is left alone.
        if (ok && noHelp > 0 && f->isVisible()) {
            // Set before hide(), so that a handler of the hiding already finds the 2.
            f->setProperty("oiNoHelp", 2);
            f->hide();
        }
    }
}

void Clessidra(bool attiva)
{
    PuntatoreSalvato& p = Puntatore();
    const QCursor* attuale = QGuiApplication::overrideCursor();
    if (attiva) {
        // Calls do not nest: a second true keeps the pointer first remembered, and a single false
        // then ends the wait.
        if (attuale && attuale->shape() == Qt::WaitCursor) return;
        p.salvato = true;
        p.forma = attuale ? std::optional<Qt::CursorShape>(attuale->shape()) : std::nullopt;
        if (attuale) {
            // Qt keeps override cursors on a stack. Changing the top one leaves the depth as it
            // was, for whoever pushed it to pop later.
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        } else {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        return;
    }
    if (!p.salvato) return;
    if (p.forma) {
        if (attuale) {
            QGuiApplication::changeOverrideCursor(*p.forma);
        } else {
            QGuiApplication::setOverrideCursor(*p.forma);
        }
    } else if (attuale) {
        // Here the hourglass was pushed over the default pointer, so popping it is enough.
        QGuiApplication::restoreOverrideCursor();
    }
}

int ComandoToolbar(int&, int, QWidget*)
{
    return 0;
}
