/*
 * Exercises the document locks kept as LockGest rows: taking, checking, retrying and releasing
 * them, plus the next free number and the log of attempts. The fixture plays two workstations in
 * one process, each with its own connection to the same database; Usa() installs one of them, and
 * the calls then work on it through ContestoAzienda::Corrente(). Recordsets live in ggGestRs(),
 * which both share, so B takes names of its own where A's recordset must stay on its row. The
 * tests compare the codes handed back and, where it matters, the table itself as read by Campo().
 */
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/data/tabelleprova.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/databaseprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Fixed at build time, so one binary tries one engine; a test that needs engine-specific SQL
// branches on it.
const Motore kMotore = CARDELLO_MOTORE_PROVA;

// The primary key on Tipo, Anno and NumReg is what lets only one of two workstations insert the
// row of a document.
const QString kDdl = QStringLiteral(
    "CREATE TABLE LockGest (Tipo TEXT COLLATE NOCASE NOT NULL, Anno SMALLINT NOT NULL, NumReg INTEGER NOT NULL,"
    " Utente TEXT COLLATE NOCASE, Stato TEXT COLLATE NOCASE, Ora TIMESTAMP, Gestione TEXT COLLATE NOCASE,"
    " Varie TEXT COLLATE NOCASE, PadreTipo TEXT COLLATE NOCASE, PadreAnno SMALLINT, PadreNumReg INTEGER,"
    " PRIMARY KEY (Tipo, Anno, NumReg));"
    "CREATE TABLE MovMagTes (Anno SMALLINT NOT NULL, NumReg INTEGER NOT NULL, PRIMARY KEY (Anno, NumReg))");

// Two workstations on one company database: each has its own connection and
// user; Usa() makes one of them the program's current one.
class LockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(kMotore)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        prova = std::make_unique<DatabaseProva>(kMotore);
        prova->Applica(kDdl);
        connB = dbB.ApriConnessione(prova->NomeDb());
        ggMenuClient = &menu;
        Usa("A");
    }
    // Runs after a skipped SetUp too, when prova is still null, so nothing here may use it. The
    // globals are reset because they outlive the fixture, while the menu they point to does not.
    void TearDown() override
    {
        ggGestRs().Close(gsNomeRsLock);
        gsNomeRsLock.clear();
        ggMenuClient = nullptr;
        m_postazione.reset();
    }
    // Any name but "A" means B. A context taken from ContestoAzienda::Corrente() before a switch
    // belongs to the earlier workstation, so take it again afterwards.
    void Usa(const QString& postazione)
    {
        const bool a = postazione == QLatin1String("A");
        m_postazione.reset();
        m_postazione.emplace(a ? prova->Db() : dbB, a ? prova->Conn() : connB);
        menu.utente = a ? QStringLiteral("ANNA") : QStringLiteral("BRUNO");
    }
    // Reads through A's connection whichever workstation is current, with a RecDat of its own so
    // that the recordsets under test are not moved. The query must name its column x; a missing
    // row gives a text that no stored value is mistaken for.
    QString Campo(const QString& sql)
    {
        RecDat rs;
        const QString nome = rs.Open(prova->Db(), prova->Conn(), QString(), sql, false, RsSolaLettura);
        return rs.NoRecords(nome) ? QStringLiteral("<nessuna riga>") : rs.Value(nome, QStringLiteral("x")).toString();
    }

    // Declared first, so destroyed last, after dbB and its connection. m_postazione would outlive
    // dbB by the same rule, which is why TearDown resets it.
    std::unique_ptr<DatabaseProva> prova;
    std::optional<AziendaInstallata> m_postazione;
    DbAzienda dbB;
    QString connB;
    MenuProva menu;
};

Blocco Ddt(long numero)
{
    return {.stato = "0",
            .tipo = "D",
            .anno = 2026,
            .numReg = numero,
            .nomeRs = "rsDdt",
            .descrizione = "Il DDT",
            .gestione = "D"};
}

TEST_F(LockTest, CodiciDiEsito)
{
    MessaggiScriptati msg;
    // The last two fields are what the call must write back into the Blocco: the holder's name and
    // the state found on the row, both empty when there was no holder to report.
    struct Passo {
        const char* postazione;
        Blocco blocco;
        int codice;
        QString utente;
        QString statoRiga;
    };
    // With ricerca off the request does not look for a holder: it writes the new state on the row
    // A already has under rsDdt. A's plain request for the same row is instead refused as in use.
    Blocco fase = Ddt(7);
    fase.ricerca = false;
    fase.stato = "3";
    Blocco controllo = Ddt(7);
    // A check never takes the key: it answers BloccoPreso for a held row and BloccoLibero for a
    // free one, and number 8 is still without a row at the end.
    controllo.soloControllo = true;
    Blocco controlloProprio = controllo;
    // Copied from the check, so both options are on; the check prevails and the answer is
    // BloccoPreso, not BloccoProprio.
    controlloProprio.accettaProprio = 1;
    Blocco libero = Ddt(8);
    libero.soloControllo = true;
    Blocco proprio = Ddt(7);
    proprio.accettaProprio = 1;
    Blocco proprioMeno = Ddt(7);
    // With -1 the user's own row counts as in use, as it does when the field is left alone; only 1
    // gives BloccoProprio.
    proprioMeno.accettaProprio = -1;

    // The order matters, since the steps share row 7. A takes it with state 0, B is refused and
    // told ANNA and 0, then A's phase step writes 3, which B's last check reads back.
    const QList<Passo> passi = {
        {"A", Ddt(7), BloccoPreso, "", ""},         {"B", Ddt(7), BloccoInUso, "ANNA", "0"},
        {"B", controllo, BloccoPreso, "ANNA", "0"}, {"B", libero, BloccoLibero, "", ""},
        {"A", Ddt(7), BloccoInUso, "ANNA", "0"},    {"A", proprioMeno, BloccoInUso, "ANNA", "0"},
        {"A", proprio, BloccoProprio, "ANNA", "0"}, {"A", controlloProprio, BloccoPreso, "ANNA", "0"},
        {"A", fase, BloccoPreso, "", ""},           {"B", controllo, BloccoPreso, "ANNA", "3"},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(std::string(p.postazione) + " " + std::to_string(p.codice));
        Usa(QString::fromLatin1(p.postazione));
        // A copy, because the call writes utente and statoRiga into the Blocco it is given.
        Blocco b = p.blocco;
        if (b.nomeRs == QLatin1String("rsDdt") && QString::fromLatin1(p.postazione) == QLatin1String("B")) {
            b.nomeRs = QStringLiteral("rsDdtB");
        }
        EXPECT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), b), p.codice);
        EXPECT_EQ(b.utente, p.utente);
        EXPECT_EQ(b.statoRiga, p.statoRiga);
        if (p.blocco.soloControllo) {
            EXPECT_TRUE(b.ricerca);
        }
    }
    EXPECT_EQ(Campo("Select Stato as x from LockGest where NumReg = 7"), "3");
    EXPECT_EQ(Campo("Select Utente as x from LockGest where NumReg = 7"), "ANNA");
    EXPECT_EQ(Campo("Select Gestione as x from LockGest where NumReg = 7"), "D");
    EXPECT_EQ(Campo("Select count(*) as x from LockGest where NumReg = 8"), "0");
    EXPECT_TRUE(msg.Mostrati().isEmpty());

    Usa("A");
    // Year 0 finds the row of 2026, so it does not filter by year, while 2025 finds nothing; the
    // kind matches in lower case too.
    EXPECT_TRUE(EsisteLock(ContestoAzienda::Corrente(), 2026, "d"));
    EXPECT_TRUE(EsisteLock(ContestoAzienda::Corrente(), 0, "D"));
    EXPECT_FALSE(EsisteLock(ContestoAzienda::Corrente(), 2025, "D"));
    QString nome = QStringLiteral("rsDdt");
    SbloccaDocumento(nome, true);
    EXPECT_TRUE(nome.isEmpty());
    EXPECT_FALSE(EsisteLock(ContestoAzienda::Corrente(), -1, "D"));
    // The name was emptied by the first release, and a second one with an empty name must pass
    // quietly.
    SbloccaDocumento(nome, true);
}

TEST_F(LockTest, MessaggioDiConflittoParolaPerParola)
{
    MessaggiScriptati msg;
    Blocco a = Ddt(9);
    a.gestione = "7";
    ASSERT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), a), BloccoPreso);
    Blocco b = {.stato = "0",
                .tipo = "F",
                .anno = 2026,
                .numReg = 10,
                .nomeRs = "standard",
                .descrizione = "La fattura",
                .gestione = "F"};
    // For "standard" the real recordset name goes to gsNomeRsLock and the Blocco keeps the word;
    // TearDown closes that recordset.
    ASSERT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), b), BloccoPreso);
    EXPECT_FALSE(gsNomeRsLock.isEmpty());
    EXPECT_EQ(b.nomeRs, "standard");

    Usa("B");
    Blocco c = Ddt(9);
    c.nomeRs = "rsB";
    c.mostraMessaggi = true;
    EXPECT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), c), BloccoInUso);
    // gestione is left out here, so the utility named at the end of the second message cannot come
    // from the request's own gestione.
    Blocco d = {.stato = "0",
                .tipo = "F",
                .anno = 2026,
                .numReg = 10,
                .mostraMessaggi = true,
                .nomeRs = "rsB",
                .descrizione = "La fattura"};
    EXPECT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), d), BloccoInUso);
    ASSERT_EQ(msg.Mostrati().size(), 2);
    EXPECT_EQ(msg.Mostrati().at(0).testo,
              "Il DDT (anno: 2026 - Num.: 9) è in uso da:\r\nANNA\r\nImpossibile effettuare variazioni\r\n"
              "Se nessuno lo sta usando sbloccare con l'utility: \r\nGestione ");
    EXPECT_EQ(msg.Mostrati().at(1).testo,
              "La fattura (anno: 2026 - Num.: 10) è in uso da:\r\nANNA\r\nImpossibile effettuare variazioni\r\n"
              "Se nessuno lo sta usando sbloccare con l'utility: \r\nGestione Fatture Interrotte");
    EXPECT_EQ(msg.Mostrati().at(1).pulsanti, QStringList({"&Ok"}));
    ggGestRs().Close("rsB");
    ggGestRs().Close("rsDdt");
}

TEST_F(LockTest, DueConnessioniSiContendonoUnaChiave)
{
    // B looks the key up and finds it free; A takes it; B's insert then meets the key.
    const QString cerca = "Select * from LockGest Where Tipo = 'D' AND Anno = 2026 AND NumReg = 11";
    // Opened before A's insert, so B's recordset stays empty and its AddNew knows nothing of A's
    // row.
    const QString nomeB = ggGestRs().Open(dbB, connB, "rsB", cerca, false, RsAggiornabile);
    ASSERT_TRUE(ggGestRs().NoRecords(nomeB));
    Blocco a = Ddt(11);
    EXPECT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), a), BloccoPreso);
    ggGestRs().AddNew(nomeB);
    ggGestRs().SetValue(nomeB, "Tipo", "D");
    ggGestRs().SetValue(nomeB, "Anno", 2026);
    ggGestRs().SetValue(nomeB, "NumReg", 11);
    ggGestRs().SetValue(nomeB, "Utente", "BRUNO");
    try {
        ggGestRs().Update(nomeB);
        FAIL() << "la seconda riga e' stata scritta";
    } catch (const ErroreRuntime& e) {
        // A duplicate key must come out as 3022 on either engine, once NumeroErrore has reduced
        // the raised number.
        EXPECT_EQ(UtilComuni::NumeroErrore(e.numero()), 3022);
    }
    ggGestRs().Close(nomeB);
    EXPECT_EQ(Campo("Select Utente as x from LockGest where NumReg = 11"), "ANNA");

    // Asked again with retry, B sees the key held; "Esci" gives up.
    MessaggiScriptati msg;
    // Queued before the call, which asks while it runs; 2 is the second button, "Esci".
    msg.Rispondi(2);
    Usa("B");
    bool abbandona = false;
    int tentativi = 0;
    QString log;
    Blocco r = Ddt(11);
    r.nomeRs = "rsB";
    EXPECT_EQ(BloccaConRiprova(ContestoAzienda::Corrente(), abbandona, r, tentativi, log), BloccoInUso);
    EXPECT_TRUE(abbandona);
    EXPECT_EQ(msg.Ultimo().testo, "Il DDT in uso da ANNA");
    EXPECT_EQ(msg.Ultimo().pulsanti, QStringList({"Riprova", "Esci"}));
    ggGestRs().Close("rsB");
    ggGestRs().Close("rsDdt");
}

TEST_F(LockTest, RiprovaFinisceQuandoNonPuoChiedere)
{
    Blocco a = Ddt(12);
    ASSERT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), a), BloccoPreso);
    Usa("B");
    MessaggiScriptati msg;
    // With a dialog already open no question can be put, so the retry must give up by itself and
    // set abbandona, or it would go round without end.
    msg.DialogoGiaAperto(true);
    bool abbandona = false;
    int tentativi = 0;
    QString log;
    Blocco b = Ddt(12);
    b.nomeRs = "rsB";
    EXPECT_EQ(BloccaConRiprova(ContestoAzienda::Corrente(), abbandona, b, tentativi, log), BloccoInUso);
    EXPECT_TRUE(abbandona);
    msg.DialogoGiaAperto(false);

    // Cleared by hand to show that a free key leaves it false.
    abbandona = false;
    Blocco c = Ddt(13);
    c.nomeRs = "rsB";
    c.soloControllo = true;
    EXPECT_EQ(BloccaConRiprova(ContestoAzienda::Corrente(), abbandona, c, tentativi, log), BloccoLibero);
    EXPECT_FALSE(abbandona);
    ggGestRs().Close("rsB");
    ggGestRs().Close("rsDdt");
}

TEST_F(LockTest, ProssimoNumeroNellAnnoEFraGliAnni)
{
    prova->Db().Execute(prova->Conn(),
                        "INSERT INTO MovMagTes (Anno, NumReg) VALUES (2001, 40), (2001, 57), (2002, 3), "
                        "(2003, 9)");
    struct Caso {
        int anno;
        bool traAnni;
        bool usaMassimo;
        QString azzera;
        long atteso;
    };
    // Across years, the reset year splits the numbering: with 2002, year 2001 gets 57 + 1 = 58,
    // while 2002 and 2003 share the highest of 3 and 9 and get 10. An empty or "0" reset year does
    // not split. A year without rows starts at 1.
    const QList<Caso> casi = {
        {2001, false, true, "", 58},     {2001, false, false, "", 58},   {2005, false, true, "", 1},
        {2005, false, false, "", 1},     {2001, true, true, "2002", 58}, {2003, true, true, "2002", 10},
        {2002, true, false, "2002", 10}, {2001, true, true, "", 58},     {2001, true, true, "0", 58},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.anno) + " " + c.azzera.toStdString());
        menu.parametri.insert("Coge.AnnoAzzera", c.azzera);
        EXPECT_EQ(ProssimoNumero(ContestoAzienda::Corrente(), c.anno, "MovMagTes", "NumReg", c.traAnni, c.usaMassimo),
                  c.atteso);
    }
}

TEST(LockLog, TieneTrentaVociEUnaRigaDiPuntini)
{
    // Counter and log are globals, and the exact totals need both to start empty. The attempts
    // past the thirtieth add a single run of dots, while the counter goes on to 32.
    for (int i = 1; i <= 32; ++i) RegistraTentativo(3022, QStringLiteral("x"));
    EXPECT_EQ(giNumTentativi, 32);
    EXPECT_EQ(gsLogTentativi, QStringLiteral("Errore n°3022 : x").repeated(30) + QStringLiteral(".............."));
}

// Only a row already gone leaves nothing to unlock: a delete the database
// refuses raises, and the row, its recordset and its name stay for the
// caller's error path, so that a retry can still release it.
TEST_F(LockTest, SbloccoRifiutatoSiSollevaSoloUnaRigaGiaTolta)
{
    const ContestoAzienda contesto = ContestoAzienda::Corrente();
    const bool sqlite = kMotore == Motore::Sqlite;
    Blocco a = Ddt(1);
    ASSERT_EQ(BloccaDocumento(contesto, a), BloccoPreso);
    QString nome = a.nomeRs;
    // Makes A's connection refuse writes while reads still work, so the delete fails with the row
    // in place; B's connection is not touched.
    prova->Db().Execute(prova->Conn(), sqlite ? QStringLiteral("PRAGMA query_only = ON")
                                              : QStringLiteral("SET default_transaction_read_only = on"));
    EXPECT_EQ(ErroreDi([&] { SbloccaDocumento(nome, true); }), 3027);
    EXPECT_EQ(nome, a.nomeRs);
    EXPECT_EQ(ErroreDi([&] { SbloccaDocumento(contesto, QStringLiteral("D"), 2026, 1); }), 3027);
    prova->Db().Execute(prova->Conn(), sqlite ? QStringLiteral("PRAGMA query_only = OFF")
                                              : QStringLiteral("SET default_transaction_read_only = off"));
    EXPECT_EQ(Campo("Select count(*) as x from LockGest where NumReg = 1"), "1");
    SbloccaDocumento(nome, true);
    EXPECT_TRUE(nome.isEmpty());
    EXPECT_EQ(Campo("Select count(*) as x from LockGest where NumReg = 1"), "0");

    // Deleted meanwhile by another workstation, or never there: nothing to unlock.
    Blocco b = Ddt(2);
    ASSERT_EQ(BloccaDocumento(contesto, b), BloccoPreso);
    // Removes the row under A's open recordset, so the release finds nothing to delete: it must
    // not raise (ErroreDi gives 0) and must still empty the name.
    dbB.Execute(connB, QStringLiteral("DELETE FROM LockGest"));
    QString altro = b.nomeRs;
    EXPECT_EQ(ErroreDi([&] { SbloccaDocumento(altro, true); }), 0);
    EXPECT_TRUE(altro.isEmpty());
    EXPECT_EQ(ErroreDi([&] { SbloccaDocumento(altro, true); }), 0);
    EXPECT_EQ(ErroreDi([&] { SbloccaDocumento(contesto, QStringLiteral("D"), 2026, 2); }), 0);
}

// A recordset that is not open tells nothing about its row: a name never
// opened, and one whose connection has gone, raise 3420 with the name kept
// and the row left in the journal, instead of passing for a row unlocked.
TEST_F(LockTest, SbloccoSuUnRecordsetNonApertoSiSollevaELasciaLaRiga)
{
    Blocco a = Ddt(3);
    ASSERT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), a), BloccoPreso);
    QString maiAperto = QStringLiteral("rsMaiAperto");
    EXPECT_EQ(ErroreDi([&] { SbloccaDocumento(maiAperto, true); }), 3420);
    EXPECT_EQ(maiAperto, QStringLiteral("rsMaiAperto"));

    Usa("B");
    Blocco b = Ddt(4);
    b.nomeRs = QStringLiteral("rsDdtB");
    ASSERT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), b), BloccoPreso);
    // A becomes current before B's connection closes, so that the installed company is not left on
    // a closed connection.
    Usa("A");
    dbB.ChiudiConnessione(connB);
    EXPECT_EQ(ErroreDi([&] { SbloccaDocumento(b.nomeRs, true); }), 3420);
    EXPECT_EQ(b.nomeRs, QStringLiteral("rsDdtB"));
    EXPECT_EQ(Campo("Select count(*) as x from LockGest where NumReg in (3, 4)"), "2");
    ggGestRs().Close(b.nomeRs);
}

}  // namespace
