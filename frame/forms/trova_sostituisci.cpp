/*
 * Runs the find and replace keys on one text box. The texts and the comparison mode live in a
 * single MemoriaRicerca, so a search begun in one box can go on in another. A key first settles
 * the texts and the direction, then replaces the selection if it already matches, and last looks
 * for the next occurrence and selects it.
 */
#include "frame/forms/trova_sostituisci.h"

#include "frame/forms/casella_testo.h"
#include "frame/forms/tasti.h"
#include "frame/messages/msgcom.h"

namespace {

constexpr int kCtrlAlt = ShiftCtrl | ShiftAlt;
constexpr int kCtrlAltMaiuscole = ShiftCtrl | ShiftAlt | ShiftMaiuscole;

struct MemoriaRicerca {
    QString cercato;
    QString sostituto;
    int modo = -1;  // unset; 1 = case ignored, 0 = exact
};

MemoriaRicerca& Memoria()
{
    // Built on first use and kept until the program ends.
    static MemoriaRicerca memoria;
    return memoria;
}

enum class Direzione { AvantiDaInizio, IndietroDaFine, AvantiDaSelezione, IndietroDaSelezione };

}  // namespace

void ImpostaModoConfronto(int codiceTasto, int shift)
{
    MemoriaRicerca& m = Memoria();
    if (codiceTasto == TastoBarraRovescia && shift == kCtrlAlt) m.modo = 1;
    if (codiceTasto == TastoBarraRovescia && shift == kCtrlAltMaiuscole) m.modo = 0;
    // Any first key settles the unset mode, so later only 0 or 1 is met.
    if (m.modo == -1) m.modo = 1;
}

void TrovaSostituisci(QWidget* controllo, int codiceTasto, int shift)
{
    MemoriaRicerca& m = Memoria();
    CasellaTesto casella(controllo);
    Direzione direzione = Direzione::AvantiDaInizio;

    if (codiceTasto == TastoF || codiceTasto == TastoS) {
        const QString risposta = InputBox(QStringLiteral("Stringa da cercare"), TitoloApplicazione(), m.cercato);
        // An empty answer stops here and keeps the previous text.
        if (risposta.isEmpty()) return;
        m.cercato = risposta;
        direzione = shift == kCtrlAlt ? Direzione::AvantiDaInizio : Direzione::IndietroDaFine;
    }
    if (m.cercato.isEmpty()) return;
    if (codiceTasto == TastoS) {
        const QString risposta = InputBox(QStringLiteral("Sostituire con"), TitoloApplicazione(), m.sostituto);
        if (risposta.isEmpty()) return;
        m.sostituto = risposta;
    }
    if (codiceTasto == TastoPagSu) direzione = Direzione::IndietroDaSelezione;
    if (codiceTasto == TastoPagGiu) direzione = Direzione::AvantiDaSelezione;

    bool sostituzionePendente = false;
    // Shift means "replace" only with the paging keys; with F it has already chosen the backward
    // search.
    if (codiceTasto == TastoS || (shift == kCtrlAltMaiuscole && codiceTasto != TastoF)) {
        // Until a replacement has been entered there is nothing to replace
        // with: replacing would delete every occurrence found.
        if (m.sostituto.isEmpty()) return;
        if (casella.TestoSelezionato().compare(m.cercato, Qt::CaseInsensitive) == 0) {
            casella.SostituisciSelezione(m.sostituto);
            if (codiceTasto == TastoS) {
                // S would otherwise search from one end of the text again; after a replacement it
                // continues from the current place.
                direzione = shift == kCtrlAlt ? Direzione::AvantiDaSelezione : Direzione::IndietroDaSelezione;
            }
        } else {
            // The selection is not the text sought: the occurrence must be found first and is
            // replaced at the end.
            sostituzionePendente = true;
        }
    }

    const QString testo = casella.Testo();
    QString daCercare = testo;
    int scostamento = 0;
    if (direzione == Direzione::IndietroDaSelezione) {
        daCercare = testo.left(casella.InizioSelezione());
    } else if (direzione == Direzione::AvantiDaSelezione) {
        // Starting one past the selection's start avoids finding the same occurrence again. With
        // the selection at 4 the search covers the text from 5 on; a hit at 2 in that part is
        // position 2 + 5 = 7 in the box.
        scostamento = casella.InizioSelezione() + 1;
        daCercare = testo.mid(scostamento);
    }
    const Qt::CaseSensitivity confronto = m.modo == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool avanti = direzione == Direzione::AvantiDaInizio || direzione == Direzione::AvantiDaSelezione;
    const qsizetype trovato =
        avanti ? daCercare.indexOf(m.cercato, 0, confronto) : daCercare.lastIndexOf(m.cercato, -1, confronto);
    if (trovato < 0) {
        // The selection is left alone, and a replacement already made above stays.
        MsgBox(QStringLiteral("Testo non trovato"));
        return;
    }
    casella.Seleziona(static_cast<int>(trovato) + scostamento, static_cast<int>(m.cercato.size()));
    if (sostituzionePendente) casella.SostituisciSelezione(m.sostituto);
}
