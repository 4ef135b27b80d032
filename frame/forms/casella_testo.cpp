/*
 * Puts one set of text and selection calls over three Qt widgets: QLineEdit, which has selection
 * calls of its own, and QPlainTextEdit and QTextEdit, which work through a QTextCursor. The last
 * cast of each chain is not tested, so the object must be built on a control for which E answers
 * true. It keeps only a bare pointer and reads the control at each call, so the control must
 * outlive it.
 */
#include "frame/forms/casella_testo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QTextCursor Cursore(const QWidget* w)
{
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->textCursor();
    return qobject_cast<const QTextEdit*>(w)->textCursor();
}

// textCursor() hands out a copy, so a cursor that was moved shows in the control only once it is
// set back here.
void ImpostaCursore(QWidget* w, const QTextCursor& c)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setTextCursor(c);
    } else {
        qobject_cast<QTextEdit*>(w)->setTextCursor(c);
    }
}

}  // namespace

bool CasellaTesto::E(const QWidget* controllo)
{
    return qobject_cast<const QLineEdit*>(controllo) || MultiRiga(controllo);
}

bool CasellaTesto::MultiRiga(const QWidget* controllo)
{
    return qobject_cast<const QPlainTextEdit*>(controllo) || qobject_cast<const QTextEdit*>(controllo);
}

CasellaTesto::CasellaTesto(QWidget* controllo) : m_controllo(controllo) {}

QString CasellaTesto::Testo() const
{
    if (auto* l = qobject_cast<const QLineEdit*>(m_controllo)) return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(m_controllo)) return p->toPlainText();
    return qobject_cast<const QTextEdit*>(m_controllo)->toPlainText();
}

void CasellaTesto::ImpostaTesto(const QString& testo)
{
    if (auto* l = qobject_cast<QLineEdit*>(m_controllo)) {
        l->setText(testo);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(m_controllo)) {
        p->setPlainText(testo);
    } else {
        qobject_cast<QTextEdit*>(m_controllo)->setPlainText(testo);
    }
}

int CasellaTesto::InizioSelezione() const
{
    if (auto* l = qobject_cast<const QLineEdit*>(m_controllo)) {
        // QLineEdit answers -1 as the start when nothing is selected; the caret's position stands
        // in for it.
        return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
    }
    return Cursore(m_controllo).selectionStart();
}

int CasellaTesto::LunghezzaSelezione() const
{
    if (auto* l = qobject_cast<const QLineEdit*>(m_controllo)) return l->hasSelectedText() ? l->selectionLength() : 0;
    const QTextCursor c = Cursore(m_controllo);
    // The end is never before the start, whichever way the user dragged, and equals it when
    // nothing is selected.
    return c.selectionEnd() - c.selectionStart();
}

QString CasellaTesto::TestoSelezionato() const
{
    // Cut from the plain text because a cursor's selectedText() separates paragraphs with U+2029
    // instead of a newline. In "ab\ncd", start 3 and length 2 give "cd".
    return Testo().mid(InizioSelezione(), LunghezzaSelezione());
}

void CasellaTesto::Seleziona(int inizio, int lunghezza)
{
    if (auto* l = qobject_cast<QLineEdit*>(m_controllo)) {
        l->setSelection(inizio, lunghezza);
        return;
    }
    QTextCursor c = Cursore(m_controllo);
    // The first call moves anchor and caret together, the second only the caret: 3 and 2 leave the
    // anchor at 3 and the caret at 5. Both positions must lie within the text.
    c.setPosition(inizio);
    c.setPosition(inizio + lunghezza, QTextCursor::KeepAnchor);
    ImpostaCursore(m_controllo, c);
}

void CasellaTesto::SostituisciSelezione(const QString& testo)
{
    // Read before the insertion, which moves the caret behind the new text.
    const int inizio = InizioSelezione();
    if (auto* l = qobject_cast<QLineEdit*>(m_controllo)) {
        l->insert(testo);
    } else {
        QTextCursor c = Cursore(m_controllo);
        c.insertText(testo);
        ImpostaCursore(m_controllo, c);
    }
    Seleziona(inizio, static_cast<int>(testo.size()));
}
