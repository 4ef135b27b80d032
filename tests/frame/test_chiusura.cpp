/*
 * Checks how the program ends: by the menu's FINE command, by the end of a job, by an immediate
 * closing and by a window that fails to load. The tests launch a job, provoke the closing and then
 * read the calls the menu recorded, written as the name and its arguments joined by "|". A closing
 * that is refused must leave window and menu link as they were, and a postponed one must be tried
 * again until it succeeds.
 */
#include "frame/forms/splash.h"
#include "frame/launch/lanciaform.h"
#include "platform/util/errore.h"
#include "tests/frame/ambienteframe.h"

#include <QDialog>
#include <QScopeGuard>
#include <QTimer>

namespace {

using Chiusura = AmbienteFrame;

// The job gets K1 as its own secondary key, while K9 and p1 belong to the caller named by
// chiaveLancia; an empty chiaveLancia means no calling program. The result is null when the form
// did not stay loaded.
JobForm* Lancia(const QString& nome, const QString& chiaveLancia = QString())
{
    LanciaForm(nome, true, QStringLiteral("K1"), chiaveLancia, QStringLiteral("K9"), QStringLiteral("p1"));
    return FormJob(nome);
}

// Runs `dentro` while a modal dialog is open, then closes the dialog.
void ConModaleAperta(const std::function<void()>& dentro, int durataMs = 0)
{
    QDialog modale;
    // A zero timer fires only once exec() runs its event loop, so `dentro` is sure to find the
    // dialog open. The second timer starts after `dentro` returns and keeps the dialog open for
    // durataMs more.
    QTimer::singleShot(0, &modale, [&] {
        dentro();
        QTimer::singleShot(durataMs, &modale, &QDialog::reject);
    });
    modale.exec();
}

TEST_F(Chiusura, FineChiudeTuttoSenzaRestituireIlControllo)
{
    ASSERT_NE(Lancia(QStringLiteral("frmCancFat")), nullptr);
    // An empty reply means the closing was accepted; a refusal answers with its reason, as the
    // next two tests show.
    EXPECT_EQ(menu->Comando(QStringLiteral("FINE")).toString(), "");
    EXPECT_TRUE(ProgrammaChiuso());
    EXPECT_TRUE(FormsCaricate().isEmpty());
    EXPECT_FALSE(gbChiusuraInCorso);
    EXPECT_TRUE(menu->Chiamate(QStringLiteral("AttivaMenu")).isEmpty());
    EXPECT_TRUE(menu->Chiamate(QStringLiteral("RitornaChiamante")).isEmpty());
    EXPECT_EQ(menu->Chiamate(QStringLiteral("FineChiaveSec")), QStringList{QStringLiteral("FineChiaveSec|K1")});
    EXPECT_EQ(menu->Chiamate(QStringLiteral("Disconnetti")).size(), 1);
}

TEST_F(Chiusura, FineConUnaFinestraModaleApertaRispondeIlMotivo)
{
    ASSERT_NE(Lancia(QStringLiteral("frmCancFat")), nullptr);
    QVariant risposta;
    ConModaleAperta([&] { risposta = menu->Comando(QStringLiteral("fine")); });
    EXPECT_EQ(risposta.toString(), "Maschera Modal");
    EXPECT_FALSE(ProgrammaChiuso());
    EXPECT_NE(FormJob(QStringLiteral("frmCancFat")), nullptr);
    // A refused FINE must not have cut the link, or the menu could not send it again.
    EXPECT_TRUE(menu->Chiamate(QStringLiteral("Disconnetti")).isEmpty());
    EXPECT_FALSE(gbChiusuraInCorso);
}

TEST_F(Chiusura, FineConUnaFormCheRifiutaRispondeNoChiudi)
{
    auto* form = static_cast<FormProva*>(Lancia(QStringLiteral("frmCancFat")));
    ASSERT_NE(form, nullptr);
    form->rifiutaChiusura = true;
    EXPECT_EQ(menu->Comando(QStringLiteral("fine")).toString(), "No Chiudi");
    EXPECT_FALSE(ProgrammaChiuso());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Chiusura, FineDelLavoroRichiamaIlMenuOIlProgrammaChiamante)
{
    struct Caso {
        QString chiaveLancia;
        QStringList attese;
    };
    const Caso casi[] = {
        {QString(), {QStringLiteral("AttivaMenu|Tutti")}},
        {QStringLiteral("FATT"), {QStringLiteral("RitornaChiamante|FATT|K9|p1")}},
    };
    for (const Caso& c : casi) {
        // The record is emptied so that each case sees only its own calls.
        menu->chiamate.clear();
        JobForm* form = Lancia(QStringLiteral("frmCancFat"), c.chiaveLancia);
        ASSERT_NE(form, nullptr);
        form->close();
        // Joining the two lists also proves that the other way back was not taken.
        EXPECT_EQ(menu->Chiamate(QStringLiteral("AttivaMenu")) + menu->Chiamate(QStringLiteral("RitornaChiamante")),
                  c.attese);
        EXPECT_EQ(menu->Chiamate(QStringLiteral("FineChiaveSec")), QStringList{QStringLiteral("FineChiaveSec|K1")});
        // The program does not end at once but through this timer, which is stopped so that the
        // next case can still launch its job.
        EXPECT_TRUE(ggFrmPrincipale->timChiudi.isActive());
        ggFrmPrincipale->timChiudi.stop();
    }
}

TEST_F(Chiusura, LaChiusuraRimandataRiprovaFinoAChiudere)
{
    JobForm* form = Lancia(QStringLiteral("frmCancFat"));
    ASSERT_NE(form, nullptr);
    // The job ends while a modal window stays open for a while: every
    // attempt fails until it closes, then the program ends.
    bool chiusoConModaleAperta = true;
    ConModaleAperta(
        [&] {
            form->close();
            // The check comes at about 200 ms, while the dialog stays open until about 300 ms. The
            // flag starts as true, so the test fails if the check never runs.
            QTimer::singleShot(200, [&] { chiusoConModaleAperta = ProgrammaChiuso(); });
        },
        300);
    EXPECT_FALSE(chiusoConModaleAperta);
    EXPECT_TRUE(Attendi([] { return ProgrammaChiuso(); }));
    // The failed attempts before the last one must not have disconnected from the menu.
    EXPECT_EQ(menu->Chiamate(QStringLiteral("Disconnetti")).size(), 1);
}

TEST_F(Chiusura, LaChiusuraImmediataNonSiArrendeAlPrimoRifiuto)
{
    auto* form = static_cast<FormProva*>(Lancia(QStringLiteral("frmCancFat")));
    ASSERT_NE(form, nullptr);
    form->rifiutaChiusura = true;
    ChiudiSubito();
    Pausa(300);
    EXPECT_FALSE(ProgrammaChiuso());
    EXPECT_TRUE(form->isVisible());
    // No second request is made: the attempts begun by ChiudiSubito must still be going on.
    form->rifiutaChiusura = false;
    EXPECT_TRUE(Attendi([] { return ProgrammaChiuso(); }));
}

// The menu's FINE arrives while the job window loads and waits for the menu
// (its splash asks for the version, as at the start-up): the program closes
// there, and the launch, resumed with the link gone (every call fails as the
// socket's does), neither reports the menu missing nor ends with an error.
TEST_F(Chiusura, UnaFineDuranteIlCaricamentoChiudeSenzaErrore)
{
    int letture = 0;
    menu->allInfoLancio = [&] {
        // The first two reads come before the load, the third from the splash.
        if (++letture != 3) return;
        EXPECT_EQ(menu->Comando(QStringLiteral("FINE")).toString(), "");
        // From here on the menu counts as gone, and the exception ends the very read that was
        // waiting when FINE arrived.
        menu->assente = true;
        throw ErroreRuntime(5, QStringLiteral("Il collegamento col menu principale si è interrotto"));
    };
    // The splash loader makes the third read, and returning null means no splash window is shown.
    ImpostaCaricaSplash([this]() -> QWidget* {
        menu->InfoLancioCorrente();
        return nullptr;
    });
    // The loader captures the fixture, so it is removed however the test ends.
    const auto senzaSplash = qScopeGuard([] { ImpostaCaricaSplash(nullptr); });
    EXPECT_NO_THROW(Lancia(QStringLiteral("frmCancFat")));
    EXPECT_EQ(letture, 3);
    EXPECT_TRUE(ProgrammaChiuso());
    EXPECT_EQ(CodiceUscita(), 0);
    EXPECT_EQ(FormJob(QStringLiteral("frmCancFat")), nullptr);
    EXPECT_EQ(menu->Chiamate(QStringLiteral("Disconnetti")).size(), 1);
    EXPECT_EQ(messaggi.Testi(), QStringList());
}

TEST_F(Chiusura, UnaFormCheNonSiCaricaChiudeSubitoIlProgramma)
{
    EXPECT_EQ(Lancia(QStringLiteral("frmCancDdt")), nullptr);
    EXPECT_TRUE(ProgrammaChiuso());
    // The failure is reported through the menu's own MsgBox function, and this happens before the
    // link closes.
    const QStringList segnalazioni = menu->Chiamate(QStringLiteral("EseguiFunzione"));
    ASSERT_EQ(segnalazioni.size(), 1);
    EXPECT_TRUE(segnalazioni.first().startsWith(QStringLiteral("EseguiFunzione|MsgBox|Tutti|Lavoro di prova")));
    EXPECT_TRUE(
        segnalazioni.first().endsWith(QStringLiteral("\r\nErrore(3078): Tabella di prova inesistente - FormProva")));
    EXPECT_TRUE(menu->Chiamate(QStringLiteral("AttivaMenu")).isEmpty());
}

}  // namespace
