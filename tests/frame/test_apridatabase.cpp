/*
 * Runs the opening of the company database against INI files written for each case, and checks the
 * INI chosen, the messages shown and the connection obtained. Answers must be queued before Apri,
 * which asks its questions during the call. A start-up that stops returns -1, while a database
 * that fails to open returns 0 and leaves "Err: " with a number in gsNomeConn. Apri also puts the
 * folder in front of gsNomeDBAzie, so tests that open again first set the bare name.
 */
#include "frame/launch/lanciaform.h"
#include "tests/frame/apridb.h"

namespace {

TEST_F(ApriDb, IniDellAziendaSceltoDallElenco)
{
    // OrdIniDBase is the default and the numbered keys are the choices. Only velmar.ini is written
    // here, so DirDB is found although the chosen seconda.ini does not exist.
    Scrivi(QStringLiteral("velmar.ini"),
           QStringLiteral("[Parametri Generali]\nNumIni=2\nOrdIniDBase=base.ini\n"
                          "[Lista File Ini]\nOrdIniDBase1=prima.ini\nOrdIniDBase2=seconda.ini\n"
                          "[Base]\nDirDB=dati\n"));
    messaggi.RispondiTesto(QStringLiteral("2"));
    EXPECT_EQ(Apri(), 0);
    EXPECT_EQ(gsIniFile2, "seconda.ini");
    EXPECT_TRUE(Aperto()) << gsNomeConn.toStdString();
    EXPECT_EQ(gsNomeDBAzie, "dati/azienda.db");
    EXPECT_EQ(messaggi.Mostrati().first().testo,
              "Numero di ini scelto\r\n(da 0 a  2)\r\n 1 -> prima.ini\r\n 2 -> seconda.ini");
    EXPECT_EQ(messaggi.Mostrati().first().titolo, "Scelta dell'INI");

    // A choice outside the list, or a text, falls back on the default company INI.
    for (const QString& risposta : {QStringLiteral("5"), QStringLiteral("terza"), QString()}) {
        // Each round starts like a new start-up: the previous connection closed and the database
        // name without its folder.
        db.ChiudiConnessione(gsNomeConn);
        gsNomeDBAzie = QStringLiteral("azienda.db");
        messaggi.RispondiTesto(risposta);
        EXPECT_EQ(Apri(), 0);
        EXPECT_EQ(gsIniFile2, "base.ini") << risposta.toStdString();
    }
}

// A count larger than the list offers what the list holds, read once; a count
// beyond any real list stops the program with a message instead of reading
// the file for ever.
TEST_F(ApriDb, NumIniOltreLElencoOAssurdo)
{
    Scrivi(QStringLiteral("velmar.ini"),
           QStringLiteral("[Parametri Generali]\nNumIni=50\nOrdIniDBase=base.ini\n"
                          "[Lista File Ini]\nOrdIniDBase1=prima.ini\nOrdIniDBase2=seconda.ini\n"
                          "[Base]\nDirDB=dati\n"));
    messaggi.RispondiTesto(QStringLiteral("1"));
    EXPECT_EQ(Apri(), 0);
    EXPECT_EQ(gsIniFile2, "prima.ini");
    EXPECT_EQ(messaggi.Mostrati().first().testo,
              "Numero di ini scelto\r\n(da 0 a  2)\r\n 1 -> prima.ini\r\n 2 -> seconda.ini");

    db.ChiudiConnessione(gsNomeConn);
    gsNomeDBAzie = QStringLiteral("azienda.db");
    Scrivi(QStringLiteral("velmar.ini"), QStringLiteral("[Parametri Generali]\nNumIni=999999999\nOrdIniDBase=base.ini\n"
                                                        "[Base]\nDirDB=dati\n"));
    // No answer is queued, because the count is refused before the list is ever offered.
    EXPECT_EQ(Apri(), -1);
    EXPECT_EQ(messaggi.Ultimo().testo,
              "Il parametro NumIni della sezione \"Parametri Generali\" vale 999999999: i file INI in elenco possono "
              "essere al massimo 999.\nCorreggere e rieseguire il programma.");
    EXPECT_EQ(messaggi.Ultimo().icona, IconaCritica);
}

TEST_F(ApriDb, ConfermaDeiParametriLettiRichiedeLaScelta)
{
    Scrivi(QStringLiteral("velmar.ini"),
           QStringLiteral("[Parametri Generali]\nNumIni=1\nOrdIniDBase=base.ini\nVisParam=tutto\n"
                          "[Lista File Ini]\nOrdIniDBase1=prima.ini\n[Base]\nDirDB=dati\n"));
    // The answers are used in the order of the questions: INI 1, No to the parameters shown, which
    // leads back to the choice, then INI 0 and Yes. Choice 0 takes the default, so base.ini is the
    // one that remains.
    messaggi.RispondiTesto(QStringLiteral("1"))
        .RispondiBox(RispNo)
        .RispondiTesto(QStringLiteral("0"))
        .RispondiBox(RispSi);
    EXPECT_EQ(Apri(), 0);
    EXPECT_EQ(gsIniFile2, "base.ini");
    // Asking again completes the name as the menu gave it, once.
    EXPECT_EQ(gsNomeDBAzie, "dati/azienda.db");
    EXPECT_TRUE(Aperto());
    EXPECT_EQ(messaggi.Ultimo().testo,
              "Parametri letti:\r\nFile dei parametri: base.ini\r\nDatabase: dati/azienda.db\r\n"
              "Tipo Connessione: \r\n");

    db.ChiudiConnessione(gsNomeConn);
    // Cleared so that Aperto, further down, cannot mistake the name left by the first opening for
    // a new connection.
    gsNomeConn.clear();
    gsNomeDBAzie = QStringLiteral("azienda.db");
    messaggi.RispondiTesto(QStringLiteral("1")).RispondiBox(RispAnnulla);
    EXPECT_EQ(Apri(), -1);
    EXPECT_FALSE(Aperto());
    // Cancelling signs off from the menu. The count of 1 also shows that the successful opening
    // before it did not.
    EXPECT_EQ(menu->Chiamate(QStringLiteral("Disconnetti")).size(), 1);
}

TEST_F(ApriDb, IniMancantiFermanoIlProgramma)
{
    struct Caso {
        QString suite;
        QString messaggio;
    };
    // The first case has no INI path at all; the second has a file that lacks OrdIniDBase. Each
    // stops with a message of its own.
    const Caso casi[] = {
        {QString(), QStringLiteral("File ini non trovato\r\nSistemare e rieseguire")},
        {QStringLiteral("[Parametri Generali]\nNumIni=0\n"),
         QStringLiteral("File di inizializzazione non trovato\no con informazioni non corrette.\n"
                        "Correggere e rieseguire il programma.")},
    };
    for (const Caso& c : casi) {
        if (c.suite.isEmpty()) {
            gsIniFile.clear();
        } else {
            // The case before this one cleared the path, so it has to be set again.
            gsIniFile = cartella.filePath(QStringLiteral("velmar.ini"));
            Scrivi(QStringLiteral("velmar.ini"), c.suite);
        }
        EXPECT_EQ(Apri(), -1);
        EXPECT_EQ(messaggi.Ultimo().testo, c.messaggio);
        EXPECT_EQ(messaggi.Ultimo().icona, IconaCritica);
    }
    // One sign-off from the menu for each of the two cases.
    EXPECT_EQ(menu->Chiamate(QStringLiteral("Disconnetti")).size(), 2);
}

TEST_F(ApriDb, FileDatabaseConPasswordOMancanteOIlleggibile)
{
    // The password comes from a parameter of the menu. The database file itself has none and opens
    // all the same, so the property read below is what shows that the password arrived.
    menu->parametri.insert(QStringLiteral("pwddbazie"), QStringLiteral("segreta"));
    Scrivi(QStringLiteral("velmar.ini"),
           QStringLiteral("[Parametri Generali]\nOrdIniDBase=base.ini\n[Base]\nDirDB=dati\n"));
    EXPECT_EQ(Apri(), 0);
    EXPECT_TRUE(Aperto());
    EXPECT_EQ(db.Proprieta(QStringLiteral("DbAccPWD"), 12).toString(), "segreta");

    // Plain text where SQLite expects its file header: the file exists and can be read, but is no
    // database.
    Scrivi(QStringLiteral("dati/rotto.db"),
           QStringLiteral("questo non è un database, ma testo qualunque\n").repeated(200));
    struct Caso {
        const char* nome;
        const char* risultato;
    };
    // SQLite by itself would create a missing file, so the first case also guards against opening
    // an empty company by mistake. The two failures must remain distinct: 3024 for the missing
    // file, 3343 for the unreadable one.
    for (const Caso& c : {Caso{"manca.db", "Err: 3024"}, Caso{"rotto.db", "Err: 3343"}}) {
        const QString nome =
            ChiediPassword(db, QStringLiteral("dati/") + QString::fromLatin1(c.nome), QString(), QString());
        EXPECT_EQ(nome, QString::fromLatin1(c.risultato));
        // "Err: " has five characters, so mid(5) leaves the number: "Err: 3024" must go with a
        // message that begins "Errore(3024): ".
        EXPECT_TRUE(messaggi.Ultimo().testo.startsWith(QStringLiteral("Errore(") + nome.mid(5) + QStringLiteral("): ")))
            << messaggi.Ultimo().testo.toStdString();
        EXPECT_EQ(messaggi.Ultimo().pulsanti, QStringList{QStringLiteral("&Ok")});
    }
}

// The company file keeps its journal without [Connessioni] GiornaleSqlite in
// the INI, and takes the one the key names (no other program holding it); a
// value it does not know keeps the company closed, with the reason.
TEST_F(ApriDb, GiornaleDelFileDallIni)
{
    struct Caso {
        const char* riga;
        const char* nome;  // the connection's name, or the error it gives
        const char* giornale;
    };
    // The order matters, because all the cases use the same file and SQLite stores WAL mode in it.
    // The third case has no key and still finds "wal", left by the second; only Rollback brings
    // "delete" back.
    for (const Caso& c :
         {Caso{"", "", "delete"}, Caso{"GiornaleSqlite=WAL\n", "", "wal"}, Caso{"", "", "wal"},
          Caso{"GiornaleSqlite=Rollback\n", "", "delete"}, Caso{"GiornaleSqlite=Giornale\n", "Err: 3000", ""}}) {
        SCOPED_TRACE(c.riga);
        // [Connessioni] is the last section, so the line appended to the text falls inside it.
        Scrivi(QStringLiteral("velmar.ini"),
               QStringLiteral("[Parametri Generali]\nOrdIniDBase=base.ini\n[Base]\nDirDB=dati\n"
                              "[Connessioni]\n")
                   + QString::fromLatin1(c.riga));
        gsNomeDBAzie = QStringLiteral("azienda.db");
        // Also 0 for the unknown value, whose error is found in gsNomeConn.
        EXPECT_EQ(Apri(), 0);
        if (*c.nome) {
            EXPECT_EQ(gsNomeConn, QString::fromLatin1(c.nome));
            EXPECT_TRUE(messaggi.Ultimo().testo.contains(QStringLiteral("GiornaleSqlite")))
                << messaggi.Ultimo().testo.toStdString();
            gsNomeConn.clear();
            continue;
        }
        ASSERT_TRUE(Aperto());
        QSqlQuery q(db.Database(gsNomeConn));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        EXPECT_EQ(q.value(0).toString().toStdString(), c.giornale);
        // Ends the read, so that no statement is still active when the connection is closed.
        q.finish();
        db.ChiudiConnessione(gsNomeConn);
        gsNomeConn.clear();
    }
}

// A key written in a second section of the same name is read by no program
// of the suite: the start-up says so, before the company opens, and the key
// is still not read (the company keeps its journal).
TEST_F(ApriDb, UnaSezioneRipetutaSiSegnalaPrimaDiAprireLAzienda)
{
    // The second [Connessioni] is the ninth line of this text, the number the warning must give.
    // The company INI is the suite file itself, and the warning must still come only once.
    Scrivi(QStringLiteral("velmar.ini"),
           QStringLiteral("[Parametri Generali]\nOrdIniDBase=velmar.ini\n[Base]\nDirDB=dati\n[Connessioni]\n"
                          "Descrizione=Ditta\n[Menu]\nNomeDB=menu.db\n[Connessioni]\nGiornaleSqlite=WAL\n"));
    const QString avviso =
        QStringLiteral(
            "Il file di inizializzazione '%1' ha la sezione [Connessioni] scritta di nuovo alla riga 9: "
            "la chiave GiornaleSqlite non viene letta, né da questo programma né dagli altri programmi "
            "della suite, perché vale solo la prima sezione [Connessioni]. Spostarla nella prima sezione "
            "[Connessioni] e togliere la sezione ripetuta.")
            .arg(gsIniFile);
    EXPECT_EQ(Apri(), 0);
    ASSERT_TRUE(Aperto());
    ASSERT_EQ(messaggi.Mostrati().size(), 1);
    EXPECT_EQ(messaggi.Mostrati().first().testo, avviso);
    EXPECT_EQ(messaggi.Mostrati().first().icona, IconaAvviso);
    QSqlQuery q(db.Database(gsNomeConn));
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    // WAL stands only in the repeated section, so "delete" proves that the key had no effect.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("delete"));
    q.finish();
    db.ChiudiConnessione(gsNomeConn);
    gsNomeConn.clear();

    // Told before the opening, also where the opening then fails.
    gsNomeDBAzie = QStringLiteral("manca.db");
    EXPECT_EQ(Apri(), 0);
    EXPECT_EQ(gsNomeConn, QStringLiteral("Err: 3024"));
    // The list still holds the warning of the first opening. The second adds its own at index 1
    // and the error at index 2, which proves their order.
    ASSERT_EQ(messaggi.Mostrati().size(), 3);
    EXPECT_EQ(messaggi.Mostrati().at(1).testo, avviso);
    EXPECT_TRUE(messaggi.Mostrati().at(2).testo.startsWith(QStringLiteral("Errore(3024): ")))
        << messaggi.Mostrati().at(2).testo.toStdString();
}

// A job's window opens on a company that cannot be written, as on any
// other, without a message: what refuses is a run that writes, when it is
// asked for.
TEST_F(ApriDb, UnAziendaCheNonSiPuoModificareApreLaFinestraDelLavoro)
{
    Scrivi(QStringLiteral("velmar.ini"),
           QStringLiteral("[Parametri Generali]\nOrdIniDBase=base.ini\n[Base]\nDirDB=dati\n"));
    ASSERT_EQ(Apri(), 0);
    ASSERT_TRUE(Aperto());
    // The launched form finds the database through this global, which points to the fixture's own
    // object and is therefore reset right after the launch.
    ggDb = &db;
    // Makes SQLite refuse every change through this connection while reads go on working, which
    // gives a company that cannot be written without touching the file's permissions.
    db.Execute(gsNomeConn, QStringLiteral("PRAGMA query_only = ON"));
    LanciaForm(QStringLiteral("frmCancFat"), true, QStringLiteral("K1"), QString(), QStringLiteral("K9"),
               QStringLiteral("p1"));
    ggDb = nullptr;
    JobForm* form = FormJob(QStringLiteral("frmCancFat"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->oiLoadOk(), 1);
    // Together with the load state of 1, this shows that the load neither fails nor warns when
    // writing is impossible.
    EXPECT_TRUE(messaggi.Mostrati().isEmpty());
    EXPECT_TRUE(menu->Chiamate(QStringLiteral("EseguiFunzione")).isEmpty())
        << menu->Chiamate(QStringLiteral("EseguiFunzione")).join(u'|').toStdString();
}

}  // namespace
