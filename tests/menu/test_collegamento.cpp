/*
 * Tests the link between the menu and a program, with both ends in one process and a real local
 * socket between them. The Collegamento fixture joins a ServerMenu to a MenuClientSocket: each
 * test scripts the menu's answers in `gestore`, and `chiamate` logs what arrived. The MenuGuasto
 * fixture puts a bare QLocalServer in the menu's place, which answers the connection request
 * alone, so that tests can stay silent, write broken lines or close the socket. There the callback
 * given to ImpostaAllaRottura collects the reasons for a broken link in `motivi`.
 */
#include "platform/menusocket/collegamento.h"
#include "platform/menusocket/menuclientsocket.h"
#include "platform/menusocket/protocollomenu.h"
#include "platform/menusocket/servermenu.h"
#include "platform/util/errore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

using namespace ProtocolloMenu;

// A menu and a program in one process, joined by a real local socket.
class Collegamento : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh identifier for each test keeps its server name apart from that of any other menu
        // running on the machine.
        idMenu = QUuid::createUuid().toString(QUuid::WithoutBraces);
        server =
            std::make_unique<ServerMenu>(idMenu, [this](ProgrammaMenu& p, const QString& op, const QVariantList& a) {
                // Logged before the handler runs, so a request whose handler throws is recorded
                // too. The form is the operation and its arguments joined by bars:
                // "AttivaMenu|Tutti", or "Disconnetti|" when there are no arguments.
                chiamate.append(op + QLatin1Char('|') + QVariant(a).toStringList().join(QLatin1Char('|')));
                // `gestore` is looked up at each request, so a test can set it after the server
                // has started. Without one, the empty answer is enough for a connection to
                // succeed.
                return gestore ? gestore(p, op, a) : RispostaLink{};
            });
        server->Avvia();
    }

    // Call it only after Connetti, when exactly one program is linked.
    ProgrammaMenu& Programma()
    {
        EXPECT_EQ(server->Programmi().size(), 1);
        return *server->Programmi().first();
    }

    QString idMenu;
    std::unique_ptr<ServerMenu> server;
    std::function<RispostaLink(ProgrammaMenu&, const QString&, const QVariantList&)> gestore;
    QStringList chiamate;
    // Declared last and so destroyed first, while the server it is linked to still exists.
    MenuClientSocket client;
};

TEST_F(Collegamento, OgniOperazioneArrivaAlMenuEneRiportaLaRisposta)
{
    gestore = [](ProgrammaMenu&, const QString& op, const QVariantList& a) -> RispostaLink {
        // Only Ditta.Moneta has a value. For other names the handler returns the default the
        // program sent along, so the "L." expected below has crossed the link twice.
        if (op == OpLeggiPar)
            return {a.at(0).toString() == QLatin1String("Ditta.Moneta") ? QVariant("Euro") : a.at(1), {}};
        if (op == OpDataLavoro) return {QDate(2026, 3, 31), {}};
        if (op == OpFileIni) return {QStringLiteral("/srv/gruvola/velmar.ini"), {}};
        if (op == OpUtente) return {QStringLiteral("Rossi"), {}};
        if (op == OpIdPostazione) return {QStringLiteral("PC1"), {}};
        // The five values go by position into the fields of InfoLancio, so their order matters.
        if (op == OpInfoLancio)
            return {QVariantList{QStringLiteral("-F frmCancFat -H aiuto.chm"), QStringLiteral("FATT"),
                                 QStringLiteral("K9"), QStringLiteral("p"), QStringLiteral("1")},
                    {}};
        // The second part of an answer carries the arguments as the menu changed them; they are
        // written back into the caller's variable.
        if (op == OpEseguiFunzione) return {QStringLiteral("P17"), {QVariantList{40, QStringLiteral("P17")}}};
        return {};
    };
    client.Connetti(idMenu, QStringLiteral("CARDELLO"), QStringLiteral("K1"));
    EXPECT_EQ(Programma().chiavePrg, "CARDELLO");
    EXPECT_EQ(Programma().chiaveSec, "K1");

    EXPECT_EQ(client.LeggiPar(QStringLiteral("Ditta.Moneta"), QString()).toString(), "Euro");
    EXPECT_EQ(client.LeggiPar(QStringLiteral("Ditta.CodLira"), QStringLiteral("L.")).toString(), "L.");
    EXPECT_EQ(client.DataLavoro(), QDate(2026, 3, 31));
    EXPECT_EQ(client.FileIni(), "/srv/gruvola/velmar.ini");
    EXPECT_EQ(client.Utente(), "Rossi");
    EXPECT_EQ(client.IdPostazione(), "PC1");
    const InfoLancio info = client.InfoLancioCorrente();
    EXPECT_EQ(info.osParam, "-F frmCancFat -H aiuto.chm");
    EXPECT_EQ(info.osChiLancia, "FATT");
    EXPECT_EQ(info.osKeySecLancia, "K9");
    EXPECT_EQ(info.osParamLancia, "p");
    EXPECT_EQ(info.osTipoForm, "1");

    // Must be a variable, since the call overwrites it: the list leaves with "P1" in second place
    // and returns with "P17".
    QVariant param = QVariantList{40, QStringLiteral("P1")};
    EXPECT_EQ(client.EseguiFunzione(QStringLiteral("AddSeg"), QStringLiteral("Tutti"), param).toString(), "P17");
    EXPECT_EQ(param.toList().at(1).toString(), "P17");

    // These calls give nothing back to check, so the log is the evidence. It is read with no event
    // processing in between, so the menu must have served the requests by the time AttivaMenu
    // returns.
    client.AnnunciaForm(QStringLiteral("Cancellazione DDT"), QStringLiteral("frmCancDdt"), QStringLiteral("K1"));
    client.RitornaChiamante(QStringLiteral("FATT"), QStringLiteral("K9"), QStringLiteral("p"));
    client.Attiva(QStringLiteral("K1"));
    client.FineChiaveSec(QStringLiteral("K1"));
    client.AttivaMenu(QStringLiteral("Tutti"));
    EXPECT_TRUE(chiamate.contains(QStringLiteral("AnnunciaForm|Cancellazione DDT|frmCancDdt|K1")));
    EXPECT_TRUE(chiamate.contains(QStringLiteral("RitornaChiamante|FATT|K9|p")));
    EXPECT_EQ(chiamate.last(), "AttivaMenu|Tutti");
}

TEST_F(Collegamento, UnComandoArrivatoDuranteUnaChiamataVieneServito)
{
    gestore = [this](ProgrammaMenu& p, const QString& op, const QVariantList&) -> RispostaLink {
        if (op != OpLeggiPar) return {};
        // The menu sends a command while the program is still waiting for LeggiPar, and uses the
        // command's reply as its answer. If the client did not serve commands while waiting, each
        // side would wait for the other.
        return {p.InviaComando(idMenu, QStringLiteral("K1"), QStringLiteral("ESISTE"), QVariant()), {}};
    };
    client.ImpostaGestoreComando(
        [](const QString&, const QString& keySec, const QString& com, const QVariant&, QVariant& ritorno) {
            // The handler replies by setting `ritorno`. "ESISTE" matches without regard to case
            // and the key is K1, so true goes back to the menu and from there returns as the
            // result of LeggiPar.
            if (com.compare(QLatin1String("esiste"), Qt::CaseInsensitive) == 0 && keySec == QLatin1String("K1"))
                ritorno = true;
        });
    client.Connetti(idMenu, QStringLiteral("CARDELLO"), QStringLiteral("K1"));

    const QVariant risposta = client.LeggiPar(QStringLiteral("qualsiasi"), QString());
    // The type is checked as well, because a text "true" would also convert to true.
    EXPECT_EQ(risposta.typeId(), QMetaType::Bool);
    EXPECT_TRUE(risposta.toBool());
}

TEST_F(Collegamento, GliErroriDelMenuArrivanoComeErroriDiEsecuzione)
{
    gestore = [](ProgrammaMenu&, const QString& op, const QVariantList&) -> RispostaLink {
        // Thrown on the menu's side; number, description and source must all cross the link and
        // reappear in the exception the program catches.
        if (op == OpUtente)
            throw ErroreRuntime(3146, QStringLiteral("Archivio utenti illeggibile"), QStringLiteral("Menu"));
        return {};
    };
    client.Connetti(idMenu, QStringLiteral("CARDELLO"), QString());
    try {
        client.Utente();
        FAIL() << "nessun errore";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 3146);
        EXPECT_EQ(e.descrizione(), "Archivio utenti illeggibile");
        EXPECT_EQ(e.fonte(), "Menu");
    }
}

TEST_F(Collegamento, SenzaMenuInAscoltoIlCollegamentoFallisce)
{
    MenuClientSocket solitario;
    try {
        // SetUp has a server listening on idMenu, so the prefix is needed to get a name nobody
        // listens on.
        solitario.Connetti(QStringLiteral("nessun-menu-") + idMenu, QStringLiteral("CARDELLO"), QString());
        FAIL() << "collegato a un menu inesistente";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), ErroreCollegamentoMenu);
    }
    // After a failed connection a call must throw as well, not wait for an answer.
    EXPECT_THROW(solitario.Utente(), ErroreRuntime);
}

TEST_F(Collegamento, IlComandoCheScollegaRispondeComunque)
{
    client.ImpostaGestoreComando(
        [this](const QString&, const QString&, const QString&, const QVariant&, QVariant& ritorno) {
            // The program disconnects from inside the command it is serving, while the menu still
            // waits for the reply. That reply must get through all the same.
            client.Disconnetti();
            ritorno = QString();
        });
    client.Connetti(idMenu, QStringLiteral("CARDELLO"), QStringLiteral("K1"));
    ProgrammaMenu& p = Programma();

    const QVariant risposta = p.InviaComando(idMenu, QStringLiteral("K1"), QStringLiteral("fine"), QVariant());
    // An empty string is still a string; an invalid variant here would mean that the reply was
    // lost.
    EXPECT_EQ(risposta.typeId(), QMetaType::QString);
    EXPECT_TRUE(chiamate.contains(QStringLiteral("Disconnetti|")));
    try {
        client.Utente();
        FAIL() << "chiamata riuscita dopo la disconnessione";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), ErroreCollegamentoMenu);
    }
}

TEST_F(Collegamento, UnSecondoMenuConLoStessoIdentificativoERifiutato)
{
    // The fixture's server already holds this name, so the second one must fail to start instead
    // of taking it over.
    ServerMenu doppio(idMenu, [](ProgrammaMenu&, const QString&, const QVariantList&) { return RispostaLink{}; });
    EXPECT_THROW(doppio.Avvia(), ErroreRuntime);
}

// A menu that misbehaves: it answers the connection, then does what the
// test asks of it on the raw socket.
class MenuGuasto : public ::testing::Test {
protected:
    void SetUp() override
    {
        idMenu = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // On Unix a socket file left behind under this name would make listen fail.
        QLocalServer::removeServer(NomeServer(idMenu));
        ASSERT_TRUE(server.listen(NomeServer(idMenu)));
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            socket = server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, [this] {
                // One readyRead may bring several lines or only part of one; an unfinished line
                // stays in the buffer until its newline arrives.
                while (socket->canReadLine()) {
                    const QJsonObject richiesta = QJsonDocument::fromJson(socket->readLine()).object();
                    // Other requests are read and dropped, which leaves the program waiting for an
                    // answer.
                    if (richiesta.value(QStringLiteral("op")).toString() != OpConnetti) continue;
                    // The answer repeats the request's id, which pairs the two, and ends with the
                    // newline that closes a message.
                    socket->write(QStringLiteral("{\"tipo\":\"risposta\",\"id\":%1,\"valore\":null}\n")
                                      .arg(richiesta.value(QStringLiteral("id")).toInteger())
                                      .toUtf8());
                    socket->flush();
                }
            });
        });
        client.ImpostaAllaRottura([this](const QString& motivo) { motivi << motivo; });
        // In milliseconds; short enough to keep the timeout test quick, and reported there as "1.5
        // secondi".
        client.ImpostaAttesaMassima(1500);
        client.Connetti(idMenu, QStringLiteral("CARDELLO"), QStringLiteral("K1"));
        // The tests write straight to this socket, so the connection slot must have run before
        // Connetti returned.
        ASSERT_NE(socket, nullptr);
    }

    // Lets the events run until the link broke or two seconds passed.
    void AttendiRottura()
    {
        // Running out of time is no failure here: callers check `motivi` themselves, and a test
        // that expects no break uses the whole wait.
        QElapsedTimer t;
        t.start();
        while (motivi.isEmpty() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QString idMenu;
    QLocalServer server;
    // Set when the program connects; owned by `server`, so never deleted here.
    QLocalSocket* socket = nullptr;
    MenuClientSocket client;
    QStringList motivi;
};

// A request the menu never answers fails after the longest wait, in Italian,
// and the link stays usable for the requests that follow.
TEST_F(MenuGuasto, UnaRichiestaSenzaRispostaScadeConUnMessaggio)
{
    QElapsedTimer t;
    t.start();
    try {
        client.Utente();
        FAIL() << "risposta mai data ma chiamata riuscita";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), ErroreCollegamentoMenu);
        EXPECT_EQ(e.descrizione(), "Il menu principale non ha risposto entro 1.5 secondi");
    }
    // A wide margin over the 1500 ms wait: it shows that the limit is applied without depending on
    // exact timing.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(motivi.isEmpty());
}

// A line that is not a message, or one longer than the link carries, breaks
// the link; the program learns it once, with the reason.
TEST_F(MenuGuasto, UnaRigaGuastaOTroppoLungaInterrompeIlCollegamento)
{
    // The newline matters: it makes this a complete line, which the client then tries to read as a
    // message.
    socket->write("questo non e' un messaggio\n");
    socket->flush();
    AttendiRottura();
    ASSERT_EQ(motivi.size(), 1);
    EXPECT_TRUE(motivi.first().startsWith("Messaggio non valido sul collegamento col menu"))
        << motivi.first().toStdString();
    EXPECT_THROW(client.Utente(), ErroreRuntime);
}

TEST_F(MenuGuasto, UnaRigaSenzaFineOltreIlLimiteInterrompeIlCollegamento)
{
    const QByteArray blocco(1024 * 1024, 'x');
    // No block holds a newline, so the client sees one growing line. The loop goes one block past
    // the limit: if the limit were exactly four blocks, a fifth would still be sent. It stops
    // early once the client has closed the link.
    for (qint64 scritti = 0; scritti <= MassimaRigaCollegamento && socket->state() == QLocalSocket::ConnectedState;
         scritti += blocco.size()) {
        socket->write(blocco);
        // The wait pushes the block out, then the event processing lets the client, living in the
        // same process, read it before the next one.
        socket->waitForBytesWritten(1000);
        QCoreApplication::processEvents();
    }
    AttendiRottura();
    ASSERT_EQ(motivi.size(), 1);
    EXPECT_TRUE(motivi.first().startsWith("Messaggio troppo lungo sul collegamento col menu"))
        << motivi.first().toStdString();
}

// Nor does the program send a line the menu could not take: the request
// fails and the link stays.
TEST_F(MenuGuasto, UnaRichiestaTroppoLungaNonParte)
{
    try {
        // The name alone is as long as the limit, so with the rest of the message around it the
        // line must exceed it.
        client.LeggiPar(QString(MassimaRigaCollegamento, u'x'), QString());
        FAIL() << "richiesta oltre il limite spedita";
    } catch (const ErroreRuntime& e) {
        EXPECT_TRUE(e.descrizione().startsWith("Messaggio troppo lungo per il collegamento col menu"))
            << e.descrizione().toStdString();
    }
    EXPECT_TRUE(motivi.isEmpty());
}

// The program's own disconnection is no break of the link.
TEST_F(MenuGuasto, LaDisconnessioneDelProgrammaNonEUnaRottura)
{
    try {
        client.Disconnetti();
    } catch (const ErroreRuntime&) {
        // This menu answers only the connection.
    }
    // The menu's end closes too, and the client must not report this as a break, since it had
    // already asked to leave.
    socket->disconnectFromServer();
    AttendiRottura();
    EXPECT_TRUE(motivi.isEmpty());
}

}  // namespace
