#include "frame/forms/campi.h"

#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/messages/msgcom.h"
#include "platform/util/utilcomuni.h"

#include <QLineEdit>

namespace {

void Segnala(QLineEdit* casella, int modo)
{
    if (modo == SegnalaColore || modo == SegnalaEntrambi) ImpostaColoreSfondo(casella, glColErrore);
    if (modo == SegnalaFuoco || modo == SegnalaEntrambi) casella->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void EvidenziaCampo(QWidget* controllo, bool forza)
{
    if (!StessoColore(glColBackGotFocus, glColBackLostFocus)) {
        const QList<QWidget*> controlli = ControlliForm(controllo->window());
        for (QWidget* c : controlli) {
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
    if (risultato == kDataNonValida || risultato == -2) {
        Segnala(casella, modo);
        return risultato;
    }
    if (UtilComuni::Vuoto(casella->text()) || UtilComuni::Vuoto(gsDataMinima)) {
        ImpostaColoreSfondo(casella, valido);
        return risultato;
    }
    if (UtilComuni::ConvData(casella->text(), true) >= UtilComuni::ConvData(gsDataMinima, true)) {
        ImpostaColoreSfondo(casella, valido);
        return risultato;
    }
    const QString troppoPiccola = QStringLiteral("Data troppo piccola");
    if (mostraMessaggio) MsgBox(troppoPiccola);
    if (messaggio) *messaggio = troppoPiccola;
    Segnala(casella, modo);
    return kDataNonValida;
}
