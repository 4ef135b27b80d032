/*
 * Colours the boxes of a dialog as the focus moves and checks the dates typed into them. The
 * background colour is itself the state: a box counts as in error while its stored colour equals
 * glColErrore, so the focus functions read the colour back before they change it. ControllaData
 * sets and clears that mark, while TestoDataErrata works from the text alone and builds the
 * sentence for the user.
 */
#include "frame/forms/campi.h"

#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/messages/msgcom.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// The colour comes before the focus, so a focus handler that runs inside setFocus already finds
// the box in error. A `modo` outside 1 to 3 marks nothing.
void Segnala(QLineEdit* casella, int modo)
{
    if (modo == SegnalaColore || modo == SegnalaEntrambi) ImpostaColoreSfondo(casella, glColErrore);
    if (modo == SegnalaFuoco || modo == SegnalaEntrambi) casella->setFocus(Qt::OtherFocusReason);
}

// `mese` must be 1 to 12, since it indexes the table unchecked; TestoDataErrata tests the range
// before it calls.
QString NomeMese(int mese)
{
    static const char* const nomi[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                       "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
    return QString::fromLatin1(nomi[mese - 1]);
}

}  // namespace

void EvidenziaCampo(QWidget* controllo, bool forza)
{
    if (!StessoColore(glColBackGotFocus, glColBackLostFocus)) {
        const QList<QWidget*> controlli = ControlliForm(controllo->window());
        for (QWidget* c : controlli) {
            // The name is compared without its index, so "txt(5)" matches and "txtNote" does not.
            // A box in error has a colour of its own and is passed over.
            if (NomeControllo(c) == QLatin1String("txt") && StessoColore(ColoreSfondo(c), glColBackGotFocus)) {
                ImpostaColoreSfondo(c, glColBackLostFocus);
            }
        }
    }
    if (forza || !StessoColore(ColoreSfondo(controllo), glColErrore)) ImpostaColoreSfondo(controllo, glColBackGotFocus);
}

void RipristinaColoreCampo(QWidget* controllo, bool forza)
{
    if (forza || !StessoColore(ColoreSfondo(controllo), glColErrore)) {
        ImpostaColoreSfondo(controllo, glColBackLostFocus);
    }
}

long ControllaData(QLineEdit* casella, int modo, std::optional<long> coloreValido, QString* messaggio,
                   bool mostraMessaggio)
{
    const long valido = coloreValido.value_or(glColSfondo);
    long risultato = UtilComuni::ControllaData(casella->text(), messaggio);
    // The code goes back as the utility gave it, so a caller can tell -2 from kDataNonValida.
    if (risultato == kDataNonValida || risultato == -2) {
        Segnala(casella, modo);
        return risultato;
    }
    // An empty box or an unset minimum leaves here, because the comparison below needs a date on
    // both sides.
    if (UtilComuni::Vuoto(casella->text()) || UtilComuni::Vuoto(gsDataMinima)) {
        ImpostaColoreSfondo(casella, valido);
        return risultato;
    }
    // The minimum itself is accepted.
    if (UtilComuni::ConvData(casella->text(), true) >= UtilComuni::ConvData(gsDataMinima, true)) {
        ImpostaColoreSfondo(casella, valido);
        return risultato;
    }
    const QString troppoPiccola = QStringLiteral("Data troppo piccola");
    if (mostraMessaggio) MsgBox(troppoPiccola);
    // This replaces whatever the utility's check left in `messaggio`, as that check had found the
    // date good.
    if (messaggio) *messaggio = troppoPiccola;
    Segnala(casella, modo);
    return kDataNonValida;
}

QString TestoDataErrata(const QString& testo)
{
    // The two separators may differ, as in 1.2-2025, but a year of three digits fails and gets the
    // sentence on the form.
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    const QString scritta = testo.trimmed();
    const auto m = forma.match(scritta);
    if (!m.hasMatch()) return QStringLiteral("La data %1 non è valida: scriverla come gg/mm/aaaa").arg(scritta);
    const int giorno = m.captured(1).toInt();
    const int mese = m.captured(2).toInt();
    const int anno = m.captured(3).toInt();
    if (mese < 1 || mese > 12) return QStringLiteral("La data %1 non esiste: il mese va da 1 a 12").arg(scritta);
    // A year of two digits leaves the length of February open.
    if (m.captured(3).size() == 4 && anno >= 100) {
        // For 31/02/2025 this gives 28, and 31 exceeds it. QDate has no year 0 and would count 0
        // days for 0000, which the test on 100 keeps out.
        const int giorni = QDate(anno, mese, 1).daysInMonth();
        if (giorno < 1 || giorno > giorni) {
            return QStringLiteral("La data %1 non esiste: %2 %3 ha %4 giorni")
                .arg(scritta, NomeMese(mese))
                .arg(anno)
                .arg(giorni);
        }
    }
    // 31/02/25 ends here, without a count of days.
    return QStringLiteral("La data %1 non esiste").arg(scritta);
}
