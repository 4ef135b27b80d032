/*
 * Handles the keys of the dialogs in two steps: TastiForm gets the key code first, then
 * FiltraTasto the character. TastiForm offers the key in turn to the help, the menu, the text
 * search and the Enter rule, and the first that takes it ends the chain. It leaves the key, the
 * shift state and the Enter flag in process-wide variables that FiltraTasto reads, so the order of
 * the two calls matters. ProssimoControllo moves the focus by walking Qt's focus chain.
 */
#include "frame/forms/tastiera.h"

#include "frame/core/globali.h"
#include "frame/forms/aiuto_html.h"
#include "frame/forms/casella_testo.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/tasti.h"
#include "frame/forms/trova_sostituisci.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr int kPassoMassimo = 32767;

bool TabStop(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

bool Focalizzabile(const QWidget* w, const QWidget* form)
{
    const bool contenitore = qobject_cast<const QFrame*>(w) && !CasellaTesto::E(w) && !w->children().isEmpty()
                             && w->focusPolicy() == Qt::NoFocus;
    // Visibility is asked relative to the form, so the answer also holds while the form itself is
    // not shown.
    return TabStop(w) && !contenitore && w->isEnabled() && w->isVisibleTo(form);
}

// The controls of the form in tab order.
QList<QWidget*> OrdineTab(QWidget* form)
{
    QList<QWidget*> ordine;
    // The focus chain is a ring: the walk ends when it is back at the form. Controls that belong
    // to another window are left out.
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (w->window() == form && !ordine.contains(w)) ordine.append(w);
    }
    return ordine;
}

// The menu's Ctrl keys: "TastiCtrl" answers 1 when it dealt with the key, or
// "D"/"N" followed by a text to write into the active "txt" box.
bool TastoCtrl(int& codiceTasto, int shift, QWidget* form)
{
    if (!ggMenuClient) return false;
    // The sign carries the Shift key: Ctrl+F is sent as 70, Ctrl+Shift+F as -70.
    QVariant parametro = shift == ShiftCtrl ? codiceTasto : -codiceTasto;
    const QVariant risposta =
        ggMenuClient->EseguiFunzione(QStringLiteral("TastiCtrl"), QStringLiteral("Tutti"), parametro);
    if (UtilComuni::ConvIntero(risposta) == 1) {
        codiceTasto = 0;
        return true;
    }
    const QString testo = risposta.toString();
    if (!testo.startsWith(QLatin1Char('D'), Qt::CaseInsensitive)
        && !testo.startsWith(QLatin1Char('N'), Qt::CaseInsensitive)) {
        return false;
    }
    QWidget* attivo = form->focusWidget();
    if (attivo && NomeControllo(attivo) == QLatin1String("txt") && CasellaTesto::E(attivo)) {
        CasellaTesto casella(attivo);
        // A multi-line box gets the text in place of its selection, a single-line box has its
        // whole content replaced; mid(1) drops the leading letter of the answer.
        if (CasellaTesto::MultiRiga(attivo)) {
            casella.SostituisciSelezione(testo.mid(1).trimmed());
        } else {
            casella.ImpostaTesto(testo.mid(1).trimmed());
        }
    }
    // The key counts as handled even when no "txt" box was active to receive the text.
    form->activateWindow();
    codiceTasto = 0;
    return true;
}

}  // namespace

int TastiForm(int& codiceTasto, int shift, QWidget* form, bool controlloMultiRiga)
{
    if (MostraHelp(codiceTasto, shift, form, -1)) return 1;
    // Recorded before the handlers below can set the code to 0; a key taken by the help is not
    // recorded.
    giUltimoTasto = codiceTasto;
    giUltimoShift = shift;

    if (shift == ShiftCtrl || shift == (ShiftCtrl | ShiftMaiuscole)) {
        if (TastoCtrl(codiceTasto, shift, form)) return 1;
    }
    if (shift == (ShiftCtrl | ShiftAlt) || shift == (ShiftCtrl | ShiftAlt | ShiftMaiuscole)) {
        // Runs for each Ctrl+Alt key, also outside a text box, so that a comparison mode is set
        // before TrovaSostituisci needs it.
        ImpostaModoConfronto(codiceTasto, shift);
        const bool tastoRicerca =
            codiceTasto == TastoF || codiceTasto == TastoS || codiceTasto == TastoPagSu || codiceTasto == TastoPagGiu;
        QWidget* attivo = form->focusWidget();
        if (tastoRicerca && attivo && CasellaTesto::E(attivo)) {
            TrovaSostituisci(attivo, codiceTasto, shift);
            codiceTasto = 0;
            return 1;
        }
    }
    if (codiceTasto == TastoInvio && (shift == 0 || shift == ShiftMaiuscole)) {
        QWidget* attivo = form->focusWidget();
        if (controlloMultiRiga && attivo && CasellaTesto::MultiRiga(attivo)) {
            const CasellaTesto casella(attivo);
            // With the whole text selected, or in an empty box (0 = 0), Enter moves on instead of
            // breaking the line. Otherwise the key stays unhandled and the flag lets its character
            // through FiltraTasto.
            if (casella.Testo().size() != casella.LunghezzaSelezione()) {
                gbInvioMultiRiga = true;
                return 0;
            }
        }
        gbInvioMultiRiga = false;
        ProssimoControllo(form, 1, shift);
        codiceTasto = 0;
        return 1;
    }
    return 0;
}

int FiltraTasto(int carattere)
{
    if (carattere == '.' && gsTastierinoVirgola.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0
        && giUltimoTasto == TastoDecimaleTastierino && giUltimoShift <= 0) {
        return ',';
    }
    if ((carattere == TastoInvio && !gbInvioMultiRiga) || carattere == TastoEsc) return 0;
    return carattere;
}

bool ProssimoControllo(QWidget* form, int passo, std::optional<int> shift)
{
    if (shift) {
        // With a shift state the sign of `passo` is ignored: -1 with no Shift becomes 1.
        passo = std::abs(passo);
        if (*shift == ShiftMaiuscole) passo = -passo;
    }
    const QList<QWidget*> ordine = OrdineTab(form);
    const int inizio = static_cast<int>(ordine.indexOf(form->focusWidget()));
    // Index of the last tab stop, the point where the walk wraps.
    int massimo = -1;
    for (int i = 0; i < ordine.size(); ++i) {
        if (TabStop(ordine.at(i))) massimo = i;
    }
    if (massimo < 0) return false;

    int obiettivo = inizio + passo;
    // With the last tab stop at 5, one step forward from 5 gives 6 - 5 - 1 = 0, and one step back
    // from 0 gives 5 - 1 + 1 = 5.
    if (obiettivo > massimo) obiettivo = obiettivo - massimo - 1;
    if (obiettivo < 0) obiettivo = massimo + obiettivo + 1;
    while (true) {
        // Only one turn is undone above, so a large step can still point outside the list.
        if (obiettivo < 0 || obiettivo >= ordine.size()) return false;
        QWidget* controllo = ordine.at(obiettivo);
        if (Focalizzabile(controllo, form)) {
            controllo->setFocus(passo > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        // Past the first target the search goes on one control at a time, whatever the size of
        // `passo`.
        if (passo > 0) {
            obiettivo = obiettivo >= massimo ? 0 : obiettivo + 1;
        } else {
            obiettivo = obiettivo <= 0 ? massimo : obiettivo - 1;
        }
        if (obiettivo == inizio || obiettivo > kPassoMassimo) return false;
    }
}

void SelezionaTesto(QWidget* form)
{
    QWidget* attivo = form->focusWidget();
    if (!attivo || !CasellaTesto::E(attivo)) return;
    CasellaTesto casella(attivo);
    casella.Seleziona(0, static_cast<int>(casella.Testo().size()));
}
