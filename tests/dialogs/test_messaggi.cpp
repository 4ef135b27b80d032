/*
 * Checks the texts, titles, icons and answers of the message functions without a window on screen.
 * While a MessaggiScriptati object lives, the boxes raised by msgCom, MsgBox, InputBox and
 * ScegliCartella, directly or through MsgErrfrm and MsgErrore, are recorded by it, and questions
 * take the replies queued beforehand in order. The menu route is tested apart, with ggMenuClient
 * pointing to a MenuProva that keeps the calls it gets.
 */
#include "frame/core/globali.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(SegnalazioniDiErrore, TestiComeVengonoMostrati)
{
    MessaggiScriptati msg;
    const ErroreRuntime conFonte(3022, "Chiave duplicata", "RecDat");
    const ErroreRuntime senzaFonte(13, "Tipo non corrispondente");

    EXPECT_EQ(MsgErrfrm(conFonte), 1);
    EXPECT_EQ(MsgErrfrm(senzaFonte, "P ", " S", QString("Titolo")), 1);
    // Prefix and suffix are joined with no space added, hence "PErrore(5): XS"; the "P " and " S"
    // above bring their own. This overload also ends in a system box, so it returns RispOk where
    // the others return button 1.
    EXPECT_EQ(MsgErrore("X", 5, "P", "S"), RispOk);
    MsgErrore(conFonte);

    // Fatal on purpose: the at(0) to at(2) below need these entries to exist.
    ASSERT_EQ(msg.Mostrati().size(), 4);
    EXPECT_EQ(msg.Testi(),
              QStringList({"Errore(3022): Chiave duplicata - RecDat", "P Errore(13): Tipo non corrispondente S",
                           "PErrore(5): XS", "Errore(3022): Chiave duplicata - RecDat"}));
    const auto& primo = msg.Mostrati().at(0);
    EXPECT_EQ(primo.tipo, MessaggiScriptati::Tipo::MsgCom);
    EXPECT_EQ(primo.pulsanti, QStringList({"&Ok"}));
    EXPECT_EQ(primo.titolo, TitoloApplicazione());
    EXPECT_EQ(msg.Mostrati().at(1).titolo, "Titolo");
    const auto& sistema = msg.Mostrati().at(2);
    EXPECT_EQ(sistema.tipo, MessaggiScriptati::Tipo::MsgBox);
    EXPECT_EQ(sistema.icona, IconaAvviso);
    EXPECT_EQ(sistema.pulsantiSistema, MbOk);
    EXPECT_EQ(sistema.titolo, TitoloApplicazione());
}

TEST(SegnalazioniDiErrore, TramiteIlMenu)
{
    MenuProva menu;
    menu.registra = true;
    ggMenuClient = &menu;
    SegnalaErroreMenu(ErroreRuntime(91, "Variabile oggetto non impostata", "frmCancDdt"), "Cancellazione DDT\r\n");
    SegnalaErroreMenu("Impossibile aprire il programma richiesto", -95);
    // Cleared before menu leaves scope, or the global would keep pointing to a destroyed object.
    ggMenuClient = nullptr;

    EXPECT_EQ(menu.Chiamate("EseguiFunzione"),
              QStringList({"EseguiFunzione|MsgBox|Tutti|Cancellazione DDT\r\nErrore(91): Variabile oggetto non "
                           "impostata - frmCancDdt",
                           "EseguiFunzione|MsgBox|Tutti|Errore(-95): Impossibile aprire il programma richiesto"}));
}

TEST(MessaggiScriptati, RispondeAlleDomandeInOrdineEAgliAvvisiDaSolo)
{
    MessaggiScriptati msg;
    msg.Rispondi(2).RispondiBox(RispSi).RispondiTesto("abc").RispondiCartella("/tmp");

    // A box with a single button takes nothing from the queue, so the 2 queued first is still
    // there for "Confermi?".
    EXPECT_EQ(msgCom({.psLabel = "Avviso"}), 1);
    EXPECT_EQ(msgCom({.psLabel = "Confermi?", .psCom1 = "&Esegui", .pvCom2 = "&Annulla"}), 2);
    EXPECT_EQ(MsgBox("Nota"), RispOk);
    EXPECT_EQ(MsgBox("Sicuro?", MbSiNo, IconaDomanda), RispSi);
    EXPECT_EQ(InputBox("Stringa da cercare", "T", "vecchio"), "abc");
    EXPECT_EQ(ScegliCartella("Directory per Scarico File"), "/tmp");
    EXPECT_EQ(msg.Rimaste(), 0);
    EXPECT_EQ(msg.Mostrati().at(1).pulsanti, QStringList({"&Esegui", "&Annulla"}));
    EXPECT_EQ(msg.Mostrati().at(4).predefinito, "vecchio");

    // With a dialog marked as already open msgCom returns 0, which is no button number, yet its
    // text is still recorded.
    msg.DialogoGiaAperto(true);
    EXPECT_EQ(msgCom({.psLabel = "Nascosto"}), 0);
    EXPECT_EQ(msg.Ultimo().testo, "Nascosto");
}

TEST(MessaggiScriptati, DomandeSenzaRispostaOConRispostaDiAltroTipoFallisconoVistosamente)
{
    // The macro wants exactly one failure, so the EXPECT_EQ inside has to pass: an unanswered
    // question still returns 2 here, the "Esci" button, besides reporting its text and buttons.
    EXPECT_NONFATAL_FAILURE(
        {
            MessaggiScriptati msg;
            EXPECT_EQ(msgCom({.psLabel = "Riprova?", .psCom1 = "Riprova", .pvCom2 = "Esci"}), 2);
        },
        "Riprova? [Riprova | Esci]");
    EXPECT_NONFATAL_FAILURE(
        {
            MessaggiScriptati msg;
            msg.RispondiTesto("x");
            EXPECT_EQ(MsgBox("Sicuro?", MbSiNo), RispNo);
        },
        "ma la domanda e' una finestra di sistema");
    // The inner block matters: the unused reply is reported when msg is destroyed, which must
    // happen while the macro is still collecting failures.
    EXPECT_NONFATAL_FAILURE(
        {
            MessaggiScriptati msg;
            msg.Rispondi(1);
        },
        "mai usata");
}

}  // namespace
