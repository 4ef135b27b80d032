/*
 * Checks the commands the menu sends to the program and what each one answers, shows or opens.
 * Comando plays the menu's side, while hooks on the menu's reads let a test slip a second command
 * in while a launch is waiting for an answer. That is how the tests reach windows still being
 * loaded, where a command must neither act too early nor load the form twice. The last tests cover
 * the decoder's signals and the texts for electronic invoice results.
 */
#include "frame/forms/forms.h"
#include "frame/forms/splash.h"
#include "frame/launch/lanciaform.h"
#include "frame/launch/registromaschere.h"
#include "frame/menulink/eseguicomandomenu.h"
#include "frame/menulink/messaggife.h"
#include "frame/menulink/scvelutilprg.h"
#include "frame/startup/serviziosenzaschermo.h"
#include "platform/decoder/velaiutodecoddb.h"
#include "platform/menusocket/protocollomenu.h"
#include "tests/frame/ambienteframe.h"

#include <QPushButton>

namespace {

using Comandi = AmbienteFrame;

TEST_F(Comandi, RisposteDelleInterrogazioni)
{
    struct Caso {
        const char* comando;
        QVariant atteso;
    };
    // This global is what "keyprgprim" answers with, so it is set before the table runs.
    gsLanciaKeyPrim = QStringLiteral("ARTICOLI");
    // Command names ignore case. An unknown or empty one gets an empty string, the same reply as a
    // query with nothing to tell, and shows no message.
    const Caso casi[] = {
        {"esiste", true},
        {"ESISTE", true},
        {"paramprgclie", QStringLiteral("$Default$")},
        {"ParamPrgClie", QStringLiteral("$Default$")},
        {"comandoprgclie", QString()},
        {"keyprgprim", QStringLiteral("ARTICOLI")},
        {"keyprgsec", QString()},
        {"sconosciuto", QString()},
        {"", QString()},
    };
    for (const Caso& c : casi) {
        const QVariant r = menu->Comando(QString::fromLatin1(c.comando));
        // The type is checked apart from the value, because "esiste" must answer with a real
        // boolean and the others with text.
        EXPECT_EQ(r.typeId(), c.atteso.typeId()) << c.comando;
        EXPECT_EQ(r, c.atteso) << c.comando;
    }
    EXPECT_TRUE(messaggi.Mostrati().isEmpty());
    EXPECT_EQ(comandi->UltCom, "");
}

// Without a screen the menu answers the questions to come ("rispondi") and
// presses a button of the job window ("premi"); a question beyond the
// answers, or one that names no button, gets the Esc key.
TEST_F(Comandi, IlMenuRispondeEPremeSenzaSchermo)
{
    // An array queues one answer per element, and the single string sent next is added after them,
    // which makes five answers for the six questions below.
    EXPECT_EQ(menu->Comando(QStringLiteral("rispondi"), QVariantList{"&ok", "Ignora", "si", "2023"}).toString(), "");
    EXPECT_EQ(menu->Comando(QStringLiteral("RISPONDI"), QStringLiteral("Tutte")).toString(), "");
    ServizioSenzaSchermo senzaSchermo;
    // "&ok" picks button 1 although no first caption is given here, so the default one is matched,
    // and without regard to case.
    EXPECT_EQ(senzaSchermo.MostraMsgCom({.psLabel = QStringLiteral("Confermi?"), .pvCom2 = QStringLiteral("&Annulla")}),
              1);
    // A button is chosen by its caption, not by its place in the queue: "Ignora" is the third
    // caption, hence 3.
    EXPECT_EQ(senzaSchermo.MostraMsgCom({.psLabel = QStringLiteral("Orfani"),
                                         .psCom1 = QStringLiteral("Elimina"),
                                         .pvCom2 = QStringLiteral("Stampa"),
                                         .pvCom3 = QStringLiteral("Ignora")}),
              3);
    EXPECT_EQ(senzaSchermo.MostraMsgBox(QStringLiteral("Continuo?"), MbSiNo, IconaDomanda, QString()), RispSi);
    // For an input box the queued answer is the typed text itself.
    EXPECT_EQ(senzaSchermo.MostraInputBox(QStringLiteral("Anno"), QString(), QString()), "2023");
    // "Tutte" is no caption of this question, so it is used up and the Esc key gives 2, the
    // "&Annulla" button.
    EXPECT_EQ(senzaSchermo.MostraMsgCom({.psLabel = QStringLiteral("Di nuovo?"), .pvCom2 = QStringLiteral("&Annulla")}),
              2);
    // The queue is empty by now, and the result is again that of the Esc key.
    EXPECT_EQ(senzaSchermo.MostraMsgCom({.psLabel = QStringLiteral("Ancora?"), .pvCom2 = QStringLiteral("&Annulla")}),
              2);

    // Like FINE, "premi" answers with an empty string on success and with the reason otherwise.
    EXPECT_EQ(menu->Comando(QStringLiteral("premi"), QStringLiteral("comOk")).toString(),
              "Nessuna finestra di lavoro aperta");
    menu->Comando(QStringLiteral("passaa"), QStringLiteral("frmCancFat"));
    JobForm* form = FormJob(QStringLiteral("frmCancFat"));
    ASSERT_NE(form, nullptr);
    // The button is a child of the job window because "premi" looks for it there, by object name
    // and ignoring case.
    auto* pulsante = new QPushButton(QStringLiteral("&Ok"), form);
    pulsante->setObjectName(QStringLiteral("comOk"));
    pulsante->show();
    int premuto = 0;
    QObject::connect(pulsante, &QPushButton::clicked, [&premuto] { ++premuto; });
    EXPECT_EQ(menu->Comando(QStringLiteral("premi"), QStringLiteral("COMOK")).toString(), "");
    EXPECT_EQ(premuto, 1);
    EXPECT_EQ(menu->Comando(QStringLiteral("premi"), QStringLiteral("comStampa")).toString(),
              "Pulsante inesistente: comStampa");
    pulsante->setEnabled(false);
    EXPECT_EQ(menu->Comando(QStringLiteral("premi"), QStringLiteral("comOk")).toString(),
              "Pulsante non disponibile: comOk");
    // The count is still 1, so the refused presses never reached the button.
    EXPECT_EQ(premuto, 1);
}

TEST_F(Comandi, PassaAApreIlLavoroEPrepPassaALoAnnuncia)
{
    // The caller's data is not part of the command: it comes from the menu's launch information,
    // so it must be in place before "passaa".
    menu->info.osChiLancia = QStringLiteral("FATT");
    menu->info.osKeySecLancia = QStringLiteral("K9");
    menu->info.osParamLancia = QStringLiteral("p1");
    // The name is trimmed and matched ignoring case. The form then carries the registered
    // spelling, as in "-F frmCancFat", while UltParam keeps the text just as it came.
    EXPECT_EQ(menu->Comando(QStringLiteral("passaa"), QStringLiteral("  FRMCANCFAT "), QStringLiteral("K7")).toString(),
              "");
    JobForm* form = FormJob(QStringLiteral("frmCancFat"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->oiLoadOk(), 1);
    EXPECT_EQ(form->osKeySec, "K7");
    EXPECT_EQ(form->osKeyLancia, "FATT");
    EXPECT_EQ(form->osKeySecLancia, "K9");
    EXPECT_EQ(form->osParamLancia, "p1");
    EXPECT_EQ(form->osParam, "-F frmCancFat");
    EXPECT_EQ(comandi->UltParam, "  FRMCANCFAT ");

    menu->Comando(QStringLiteral("preppassaa"));
    ASSERT_EQ(menu->Chiamate(QStringLiteral("AnnunciaForm")).size(), 1);
    // Only the end of the call is compared here; the title before it has its own test below.
    EXPECT_TRUE(menu->Chiamate(QStringLiteral("AnnunciaForm")).first().endsWith(QStringLiteral("|frmCancFat|K7")));
}

// While it lives, the loading splash asks the menu for the version, as the
// real one does: the program serves the menu's commands while it waits.
class SplashCheChiedeLaVersione {
public:
    // The read passes through the menu's allaLettura hook, so a test that answers the key
    // "Versione" there runs its code in the middle of the load.
    SplashCheChiedeLaVersione()
    {
        ImpostaCaricaSplash([] {
            ggMenuClient->LeggiPar(QStringLiteral("Versione"), QString());
            return new QWidget;
        });
    }
    // The splash still open is closed first, then the loader is removed, so that later launches do
    // not ask for the version again.
    ~SplashCheChiedeLaVersione()
    {
        ChiudiSplash();
        ImpostaCaricaSplash({});
    }
    // The loader is shared by the whole program: a copy, on being destroyed, would remove it while
    // the first object still counts on it.
    SplashCheChiedeLaVersione(const SplashCheChiedeLaVersione&) = delete;
    SplashCheChiedeLaVersione& operator=(const SplashCheChiedeLaVersione&) = delete;
};

// The loading splash asks the menu for the version; while the program waits
// for that answer it serves the menu's commands, and "preppassaa" has the
// window being loaded announce itself: with its full title already.
TEST_F(Comandi, UnaFinestraAnnunciataMentreSiCaricaHaGiaIlSuoTitolo)
{
    const SplashCheChiedeLaVersione splash;
    menu->allaLettura = [this](const QString& chiave) {
        if (chiave == QLatin1String("Versione")) menu->Comando(QStringLiteral("preppassaa"));
    };
    menu->Comando(QStringLiteral("passaa"), QStringLiteral("frmCancFat"), QStringLiteral("K7"));
    // The hook is cleared once the launch is over, so a later read of the version cannot send the
    // command again.
    menu->allaLettura = {};
    const QStringList annunci = menu->Chiamate(QStringLiteral("AnnunciaForm"));
    ASSERT_FALSE(annunci.isEmpty());
    const QString atteso =
        QStringLiteral("AnnunciaForm|%1|frmCancFat|K7").arg(TitoloForm(QStringLiteral("Lavoro di prova")));
    // The window may announce itself more than once, and each time the title must already be the
    // full one.
    for (const QString& annuncio : annunci) EXPECT_EQ(annuncio.toStdString(), atteso.toStdString());
}

// A button pressed while its window is still loading would act on what the
// window has not read yet: the press is refused, saying so, and once the
// window has loaded the same press goes through.
TEST_F(Comandi, UnaFinestraCheSiCaricaNonSiPreme)
{
    const SplashCheChiedeLaVersione splash;
    QString durante;
    menu->allaLettura = [&](const QString& chiave) {
        // The reply is kept for later, because here the launch is still waiting inside the read.
        if (chiave == QLatin1String("Versione"))
            durante = menu->Comando(QStringLiteral("premi"), QStringLiteral("comOk")).toString();
    };
    menu->Comando(QStringLiteral("passaa"), QStringLiteral("frmCancFat"), QStringLiteral("K7"));
    menu->allaLettura = {};
    EXPECT_EQ(durante, ProtocolloMenu::FinestraInCaricamento + QStringLiteral("frmCancFat"));
    JobForm* form = FormJob(QStringLiteral("frmCancFat"));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->InCaricamento());
    // The button is created only now, yet the earlier press was answered with the loading message
    // and not with "Pulsante inesistente": the loading state decides before the button is looked
    // for.
    auto* pulsante = new QPushButton(QStringLiteral("&Ok"), form);
    pulsante->setObjectName(QStringLiteral("comOk"));
    pulsante->show();
    int premuto = 0;
    QObject::connect(pulsante, &QPushButton::clicked, [&premuto] { ++premuto; });
    EXPECT_EQ(menu->Comando(QStringLiteral("premi"), QStringLiteral("comOk")).toString(), "");
    EXPECT_EQ(premuto, 1);
}

TEST_F(Comandi, UnComandoArrivatoDuranteIlLancioNonSostituisceLaForm)
{
    // The same job asked for again while its first launch, about to load the
    // form, waits for the menu's launch information.
    int create = 0;
    // Registering the name again replaces how the form is made, so that every construction is
    // counted, even of a form discarded afterwards.
    RegistraMaschera(QStringLiteral("frmCancFat"), [&create] {
        ++create;
        return new FormProva(QStringLiteral("frmCancFat"));
    });
    int letture = 0;
    menu->allInfoLancio = [&] {
        // Only the second read sends the command. Testing for equality keeps the nested launch,
        // should it read the information too, from sending it over and over.
        if (++letture == 2) menu->Comando(QStringLiteral("passaa"), QStringLiteral("frmCancFat"), QStringLiteral("K2"));
    };
    menu->Comando(QStringLiteral("passaa"), QStringLiteral("frmCancFat"), QStringLiteral("K1"));
    JobForm* form = FormJob(QStringLiteral("frmCancFat"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->oiLoadOk(), 1);
    // K1 shows that the first launch kept its form; with K2 the nested command would have taken it
    // over.
    EXPECT_EQ(form->osKeySec, "K1");
    int caricate = 0;
    // Each comparison adds 1 or 0, so the sum is the number of loaded forms with this name.
    for (QWidget* f : FormsCaricate()) caricate += f->objectName() == QLatin1String("frmCancFat");
    EXPECT_EQ(caricate, 1);
    EXPECT_EQ(create, 1);
}

TEST_F(Comandi, AttivaLanciaIlLavoroDelleInformazioniDiLancio)
{
    // The job name comes from "-F" in the launch information, not from the command, whose first
    // argument is empty; the command only brings the key K3.
    menu->info.osParam = QStringLiteral("-F frmCancFat -H aiuto.chm");
    menu->Comando(QStringLiteral("attiva"), QString(), QStringLiteral("K3"));
    EXPECT_EQ(menu->Chiamate(QStringLiteral("Attiva")), QStringList{QStringLiteral("Attiva|K3")});
    JobForm* form = FormJob(QStringLiteral("frmCancFat"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->osKeySec, "K3");
}

TEST_F(Comandi, RitornoAUnaFormNonCaricataNonApreNulla)
{
    // Unlike "passaa", "ritornoa" never loads a form: with an empty name or a job that is not open
    // it does nothing and says nothing.
    for (const QString& nome : {QString(), QStringLiteral("frmCancFat")}) {
        EXPECT_EQ(menu->Comando(QStringLiteral("ritornoa"), nome).toString(), "");
        EXPECT_EQ(FormJob(QStringLiteral("frmCancFat")), nullptr);
    }
    EXPECT_TRUE(messaggi.Mostrati().isEmpty());
}

TEST_F(Comandi, UnNomeCheNonELavoroERifiutatoEChiudeIlProgramma)
{
    for (const char* nome : {"frmCaricDDT", "frmScaMoFat"}) {
        menu->Comando(QStringLiteral("passaa"), QString::fromLatin1(nome));
        ASSERT_FALSE(messaggi.Mostrati().isEmpty()) << nome;
        EXPECT_EQ(messaggi.Ultimo().testo, "La form richiesta e' inesistente") << nome;
        EXPECT_EQ(messaggi.Ultimo().tipo, MessaggiScriptati::Tipo::MsgBox);
        EXPECT_TRUE(ggFrmPrincipale->timChiudi.isActive()) << nome;
        // The timer is stopped so that the program stays open, and so that the check for the
        // second name cannot pass on a timer started by the first.
        ggFrmPrincipale->timChiudi.stop();
    }
}

TEST_F(Comandi, EventiDelDecodificatore)
{
    // ScVelUtilPrg takes ownership of the decoder, so the pointer taken from it is valid only as
    // long as util lives.
    ScVelUtilPrg util(std::make_unique<VelAiutoDecodDb>());
    VelAiutoDecod* decoder = util.ogVelAiuti();
    // The signals store the two keys, and the menu reads them back with its queries.
    emit decoder->LanciaKeyPrim(QStringLiteral("ARTICOLI"));
    emit decoder->LanciaKeySec(QStringLiteral("A-001"));
    EXPECT_EQ(menu->Comando(QStringLiteral("keyprgprim")).toString(), "ARTICOLI");
    EXPECT_EQ(menu->Comando(QStringLiteral("keyprgsec")).toString(), "A-001");

    QVariant base, opzione, tasto, ritorno;
    // The last four arguments are filled in by the receiver. An empty tasto becomes 113, while the
    // 114 set before the second signal is left alone.
    emit decoder->ClsPrepDecod(QStringLiteral("Articolo"), QString(), QString(), base, opzione, tasto, ritorno);
    EXPECT_EQ(ritorno.toInt(), -1);
    EXPECT_EQ(tasto.toLongLong(), 113);
    tasto = 114;
    emit decoder->ClsPrepDecod(QStringLiteral("Articolo"), QString(), QString(), base, opzione, tasto, ritorno);
    EXPECT_EQ(tasto.toInt(), 114);

    emit decoder->ClsMainMenuFrm();
    EXPECT_EQ(menu->Chiamate(QStringLiteral("AttivaMenu")), QStringList{QStringLiteral("AttivaMenu|Tutti")});
    // With the menu gone its window cannot be activated, so the user is told by a message and no
    // exception leaves the signal.
    menu->assente = true;
    emit decoder->ClsMainMenuFrm();
    EXPECT_EQ(messaggi.Ultimo().testo, "Il menu non è più disponibile");
}

TEST_F(Comandi, EsitiDellaFatturaElettronica)
{
    struct Caso {
        QString (*messaggio)(const QVariantList&);
        QVariantList param;
        const char* atteso;
    };
    // Element 2 is the error code, as a number or as text, and 0 means success. On an error
    // element 3 is its description. On success MessaggioFEInvio reads the count from element 6, so
    // 1234 becomes "1.234", and adds any text of element 3 as invoices not sent; MessaggioFEAttesa
    // takes element 3 as the count. An empty result means there is nothing to show.
    const Caso casi[] = {
        {MessaggioFEInvio,
         {QVariant(), QVariant(), 0, QString(), QVariant(), QVariant(), 1234},
         "Inviate 1.234 fatture"},
        {MessaggioFEInvio,
         {QVariant(), QVariant(), QStringLiteral("0"), QStringLiteral("FT 12"), QVariant(), QVariant(), 3},
         "Inviate 3 fatture\r\nFatture non inviate per erroriFT 12"},
        {MessaggioFEInvio,
         {QVariant(), QVariant(), 57, QStringLiteral("Servizio non raggiungibile")},
         "Errore nell'invio delle fatture\r\nErr: 57 - Servizio non raggiungibile"},
        {MessaggioFEAttesa, {QVariant(), QVariant(), 0, 4}, "Ci sono 4 fatture in attesa"},
        {MessaggioFEAttesa, {QVariant(), QVariant(), 0, 0}, ""},
        {MessaggioFEAttesa,
         {QVariant(), QVariant(), 9, QStringLiteral("timeout")},
         "Errore nella richiesta di fatture in attesa\r\nErr: 9 - timeout"},
        {MessaggioFEInfo, {QVariant(), QVariant(), 0, QStringLiteral("informazioni")}, ""},
        {MessaggioFEInfo,
         {QVariant(), QVariant(), -1, QStringLiteral("negata")},
         "Errore nella richiesta informazioni\r\nErr: -1 - negata"},
    };
    for (const Caso& c : casi) EXPECT_EQ(c.messaggio(c.param), QString::fromUtf8(c.atteso));

    // The same text must reach the user when the result arrives as a command, in one message with
    // a single button.
    menu->Comando(QStringLiteral("FEInvio"),
                  QVariantList{QVariant(), QVariant(), 0, QString(), QVariant(), QVariant(), 2});
    ASSERT_EQ(messaggi.Mostrati().size(), 1);
    EXPECT_EQ(messaggi.Ultimo().testo, "Inviate 2 fatture");
    EXPECT_EQ(messaggi.Ultimo().pulsanti, QStringList{QStringLiteral("&Ok")});

    // A parameter that is not an array is reported and the program goes on.
    EXPECT_EQ(menu->Comando(QStringLiteral("feattesa"), QStringLiteral("4")).toString(), "");
    // The message names the command before the error, while the menu gets just an empty reply.
    EXPECT_EQ(messaggi.Ultimo().testo,
              "Comando del menu \"feattesa\": Errore(13): Il comando feattesa richiede una matrice di valori");
}

}  // namespace
