/*
 * Turns an error into one text and shows it by one of three routes: the message dialog, the system
 * box or the main menu. The overloads taking an ErroreRuntime reduce it to text and number, then
 * call their text twin, so MessaggioErrore alone sets the wording. The splash hook is the only
 * state kept here, and only the menu route runs it.
 */
#include "frame/messages/msgerrori.h"

#include "frame/core/globali.h"
#include "frame/messages/msgcom.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

#include <utility>

namespace {

std::function<void()> s_chiudiSplash;

}  // namespace

void ImpostaChiusuraSplash(std::function<void()> chiudi)
{
    s_chiudiSplash = std::move(chiudi);
}

QString TestoErrore(const ErroreRuntime& errore)
{
    if (errore.fonte().isEmpty()) return errore.descrizione();
    return errore.descrizione() + QStringLiteral(" - ") + errore.fonte();
}

QString MessaggioErrore(const QString& testo, long numero, const QString& prefisso, const QString& suffisso)
{
    // Prefix "Riga 3: ", number 13 and text "Tipo errato" give "Riga 3: Errore(13): Tipo errato".
    return prefisso + QStringLiteral("Errore(") + QString::number(numero) + QStringLiteral("): ") + testo + suffisso;
}

int MsgErrfrm(const ErroreRuntime& errore, const QString& prefisso, const QString& suffisso,
              const std::optional<QString>& titolo)
{
    // The number is converted here because the text overload prints the one it receives unchanged.
    return MsgErrfrm(TestoErrore(errore), UtilComuni::NumeroErrore(errore.numero()), prefisso, suffisso, titolo);
}

int MsgErrfrm(const QString& testo, long numero, const QString& prefisso, const QString& suffisso,
              const std::optional<QString>& titolo)
{
    return msgCom({.psLabel = MessaggioErrore(testo, numero, prefisso, suffisso), .pvTitolo = titolo});
}

int MsgErrore(const ErroreRuntime& errore, const QString& prefisso, const QString& suffisso)
{
    return MsgErrore(TestoErrore(errore), UtilComuni::NumeroErrore(errore.numero()), prefisso, suffisso);
}

int MsgErrore(const QString& testo, long numero, const QString& prefisso, const QString& suffisso)
{
    return MsgBox(MessaggioErrore(testo, numero, prefisso, suffisso), MbOk, IconaAvviso);
}

void SegnalaErroreMenu(const ErroreRuntime& errore, const QString& prefisso, const QString& suffisso)
{
    SegnalaErroreMenu(TestoErrore(errore), UtilComuni::NumeroErrore(errore.numero()), prefisso, suffisso);
}

void SegnalaErroreMenu(const QString& testo, long numero, const QString& prefisso, const QString& suffisso)
{
    QVariant messaggio = MessaggioErrore(testo, numero, prefisso, suffisso);
    if (ggMenuClient) {
        ggMenuClient->EseguiFunzione(QStringLiteral("MsgBox"), QStringLiteral("Tutti"), messaggio);
    } else {
        // Without the menu link the report still reaches the user.
        MsgBox(messaggio.toString(), MbOk, IconaCritica);
    }
    // This runs after the menu call or the box has returned. The hook stays set, so later reports
    // call it again; an empty std::function must be skipped, since calling it throws.
    if (s_chiudiSplash) s_chiudiSplash();
}
