#include "tests/schema/casischema.h"

#include "platform/util/errore.h"
#include "schema/schema.h"
#include "tests/schema/interrogazioni.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

void SchemaAzienda::SetUp()
{
    if (GetParam() == Dialetto::Postgres && !BaseDatiProva::PostgresDisponibile()) {
        GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    }
    m_base = std::make_unique<BaseDatiProva>(GetParam());
    ASSERT_TRUE(m_base->Errore().isEmpty()) << m_base->Errore().toStdString();
    try {
        ApplicaSchemaAzienda(m_base->Db(), GetParam());
    } catch (const ErroreRuntime& e) {
        FAIL() << e.descrizione().toStdString();
    }
}

namespace {

QStringList Colonne(QSqlDatabase& db, const QString& tabella)
{
    QStringList nomi;
    const QSqlRecord record = db.record(db.driverName() == QLatin1String("QODBC") ? tabella.toLower() : tabella);
    for (int i = 0; i < record.count(); ++i) nomi << record.fieldName(i).toLower();
    return nomi;
}

// The columns of index `indice` of `tabella`, lower-cased, in key order
// (empty when the table has no such index).
QStringList ColonneIndice(QSqlDatabase& db, Dialetto dialetto, const QString& tabella, const QString& indice)
{
    const QString sql = dialetto == Dialetto::Postgres
                            ? QStringLiteral(
                                  "SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid"
                                  " JOIN pg_class t ON t.oid = i.indrelid"
                                  " JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey)"
                                  " WHERE c.relname = lower('%1') AND t.relname = lower('%2')"
                                  " ORDER BY array_position(i.indkey::int2[], a.attnum)")
                                  .arg(indice, tabella)
                            : QStringLiteral(
                                  "SELECT c.name FROM pragma_index_list('%2') AS l, pragma_index_info(l.name) AS c"
                                  " WHERE l.name = '%1' ORDER BY c.seqno")
                                  .arg(indice, tabella);
    QSqlQuery q(db);
    QStringList colonne;
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << "\n" << q.lastError().text().toStdString();
        return colonne;
    }
    while (q.next()) colonne << q.value(0).toString().toLower();
    return colonne;
}

// The plan the backend chooses for `sql`, one line per step, lower-cased. On
// PostgreSQL sequential scans are priced out first, so that an empty table
// still shows whether an index can serve the statement.
QString Piano(QSqlDatabase& db, Dialetto dialetto, const QString& sql)
{
    QSqlQuery q(db);
    const bool postgres = dialetto == Dialetto::Postgres;
    if (postgres) Esegui(db, QStringLiteral("SET enable_seqscan = off"));
    QStringList righe;
    if (!q.exec((postgres ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql)) {
        ADD_FAILURE() << sql.toStdString() << "\n" << q.lastError().text().toStdString();
    }
    while (q.next()) righe << q.value(postgres ? 0 : 3).toString().toLower();
    if (postgres) Esegui(db, QStringLiteral("RESET enable_seqscan"));
    return righe.join(u'\n');
}

}  // namespace

TEST_P(SchemaAzienda, OgniFamigliaCreataENomiInQualsiasiMaiuscolo)
{
    const QStringList tabelle = {
        "LockGest",
        "Articoli",
        "pianoconti",
        "TABIVA",
        "MovMagDettApp",
        "DdtRintracciaApp",
        "FatTest",
        "ordventest",
        "MovPnIvaFitt",
        "Scadenze",
        "FatXmlPag",
        // Names that begin with a digit stand quoted, in lower case as the program writes them.
        "\"0_righeddt\"",
        "\"0_tiskentab\"",
        "\"0kes_tabclipag\"",
    };
    for (const QString& tabella : tabelle) {
        EXPECT_EQ(Scalare(Db(), "SELECT COUNT(*) FROM " + tabella).toInt(), 0) << tabella.toStdString();
    }
}

TEST_P(SchemaAzienda, GemelliConLeColonneDelleTabelleVive)
{
    const QList<std::pair<QString, QString>> coppie = {
        {"DdtDett", "DdtDettApp"},
        {"DdtDett", "FatDett"},
        {"DdtDett", "FatDettApp"},
        {"DdtLiv", "DdtLivApp"},
        {"DdtLiv", "FatLivApp"},
        {"DdtMatr", "FatMatrApp"},
        {"MovMagDett", "MovMagDettApp"},
        {"MovMagLiv", "MovMagLivApp"},
        {"MovMagRintraccia", "DdtRintraccia"},
        {"MovMagRintraccia", "FattRintracciaApp"},
        {"MovPnTesFatt", "MovPnTes"},
        {"MovPnDettFatt", "MovPnDettFitt"},
        {"FatDetFe", "FatDetFeApp"},
    };
    for (const auto& [viva, gemella] : coppie) {
        const QStringList colonne = Colonne(Db(), viva);
        EXPECT_FALSE(colonne.isEmpty()) << viva.toStdString();
        EXPECT_EQ(Colonne(Db(), gemella), colonne) << gemella.toStdString();
    }
    const QStringList fattura = Colonne(Db(), "FatTest");
    EXPECT_EQ(fattura.mid(0, Colonne(Db(), "DdtTest").size()), Colonne(Db(), "DdtTest"));
    EXPECT_TRUE(fattura.contains("annocont"));
}

TEST_P(SchemaAzienda, CodiciConfrontatiSenzaMaiuscole)
{
    Esegui(Db(), "INSERT INTO FattDocumenti (FattDocumento, Tipo, Segno) VALUES ('FV', 'F', '+')");
    Esegui(Db(), "INSERT INTO FatTest (Anno, NumRif, FattDocumento, Moneta) VALUES (2024, 1, 'fv', 'Eur')");
    Esegui(Db(), "INSERT INTO Monete (Moneta, NumDec) VALUES ('EUR', 2)");
    const QList<std::pair<QString, int>> casi = {
        {"SELECT COUNT(*) FROM FattDocumenti WHERE Tipo = 'f'", 1},
        {"SELECT COUNT(*) FROM fattdocumenti WHERE TIPO = 'F'", 1},
        {"SELECT COUNT(*) FROM FatTest INNER JOIN FattDocumenti ON FatTest.FattDocumento = FattDocumenti.FattDocumento"
         " WHERE FattDocumenti.Tipo = 'f'",
         1},
        {"SELECT COUNT(*) FROM FatTest LEFT JOIN Monete ON FatTest.Moneta = Monete.Moneta WHERE Monete.NumDec = 2", 1},
        {"SELECT COUNT(*) FROM FatTest WHERE FattDocumento IN ('FV', 'NC')", 1},
        {"SELECT COUNT(*) FROM FattDocumenti WHERE Tipo = 'B'", 0},
    };
    for (const auto& [sql, attesi] : casi) EXPECT_EQ(Scalare(Db(), sql).toInt(), attesi) << sql.toStdString();
}

TEST_P(SchemaAzienda, MarcatoreAssenteConservatoByteAByte)
{
    const QString marcatore = QString::fromUtf8("~ç~");
    QSqlQuery q(Db());
    ASSERT_TRUE(
        q.prepare("INSERT INTO DdtLiv (Anno, NumRif, RigLiv, Livello1, Livello2) VALUES (2024, 1, 1, ?, '~ç~')"));
    q.addBindValue(marcatore);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();

    ASSERT_TRUE(q.exec("SELECT Livello1, Livello2 FROM DdtLiv"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toUtf8(), QByteArray("~\xC3\xA7~"));
    EXPECT_EQ(q.value(1).toString().toUtf8(), QByteArray("~\xC3\xA7~"));

    const QList<std::pair<QString, int>> casi = {
        {"SELECT COUNT(*) FROM DdtLiv WHERE Livello1 = '~ç~' AND Livello2 = '~ç~'", 1},
        {"SELECT COUNT(*) FROM DdtLiv WHERE Livello1 = '~c~'", 0},
        {"SELECT COUNT(*) FROM DdtLiv WHERE Livello1 <> '~ç~'", 0},
    };
    for (const auto& [sql, attesi] : casi) EXPECT_EQ(Scalare(Db(), sql).toInt(), attesi) << sql.toStdString();
}

TEST_P(SchemaAzienda, ChiaveDiLockGestRifiutaIDoppioni)
{
    Esegui(Db(), "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato) VALUES ('F', 2024, 1, 'demo', '0')");
    const QList<std::pair<QString, bool>> casi = {
        {"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente) VALUES ('F', 2024, 1, 'altro')", false},
        {"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente) VALUES ('f', 2024, 1, 'altro')", false},
        {"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente) VALUES ('F', 2024, 2, 'altro')", true},
        {"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente) VALUES ('D', 2024, 1, 'altro')", true},
        {"INSERT INTO LockGest (Tipo, Anno, NumReg, Utente) VALUES ('F', 2025, 1, 'altro')", true},
    };
    for (const auto& [sql, accettata] : casi) EXPECT_EQ(Prova(Db(), sql), accettata) << sql.toStdString();
    EXPECT_EQ(Scalare(Db(), "SELECT Utente FROM LockGest WHERE Tipo = 'F' AND Anno = 2024 AND NumReg = 1").toString(),
              "demo");
}

TEST_P(SchemaAzienda, RigheCreateConLaSolaChiavePartonoDaZero)
{
    Esegui(Db(),
           "INSERT INTO ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2) VALUES (2024, '01', 'A1', '~ç~', "
           "'~ç~')");
    Esegui(Db(), "INSERT INTO ArticoliCosti (Anno, Articolo, Livello1, Livello2) VALUES (2024, 'A1', '~ç~', '~ç~')");
    Esegui(Db(),
           "INSERT INTO PdcProg (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto) VALUES (2024, '1', '60', "
           "'01', '0001')");
    Esegui(Db(), "INSERT INTO Scadenze (Anno, NumProg) VALUES (2024, 1)");
    const QStringList zeri = {
        "SELECT QtaCarico + ValCarico + ProgrQta5 + ProgrQtaIniz1 + QtaImpCli FROM ArticoliProg",
        "SELECT MedioPonderale + CostoUltimo + QtaVenduto + ValMedioCLire FROM ArticoliCosti",
        "SELECT SaldoIniziale + ProgrDare + ProgrAvere FROM PdcProg",
        "SELECT NumRegPag + NumDist + NumReg + ImpPagato FROM Scadenze",
    };
    for (const QString& sql : zeri) {
        const QVariant v = Scalare(Db(), sql);
        EXPECT_FALSE(v.isNull()) << sql.toStdString();
        EXPECT_EQ(v.toDouble(), 0.0) << sql.toStdString();
    }
    EXPECT_EQ(Scalare(Db(), "SELECT COUNT(*) FROM ArticoliProg WHERE DataUltCarico IS NULL AND DataUltScarico IS NULL")
                  .toInt(),
              1);
    EXPECT_EQ(Scalare(Db(), "SELECT COUNT(*) FROM Scadenze WHERE DataDist IS NULL").toInt(), 1);
}

TEST_P(SchemaAzienda, IstruzioneErrataNonLasciaNulla)
{
    const QString ddl = "CREATE TABLE ProvaUno (A VARCHAR);\nCREATE INDEX ProvaDue_A ON TabellaInesistente (A);";
    try {
        ApplicaDdl(Db(), DialettoDb(), ddl);
        FAIL() << "nessun errore";
    } catch (const ErroreRuntime& e) {
        EXPECT_TRUE(e.descrizione().contains("TabellaInesistente")) << e.descrizione().toStdString();
    }
    EXPECT_FALSE(Prova(Db(), "SELECT COUNT(*) FROM ProvaUno"));
}

TEST_P(SchemaAzienda, ParametriDelMenuPerChiaveSenzaMaiuscole)
{
    ApplicaSchemaMenu(Db(), DialettoDb());
    const QString tabella = DialettoDb() == Dialetto::Postgres ? "Velmenu.ParametriMenu" : "ParametriMenu";
    Esegui(Db(), "INSERT INTO " + tabella + " (Chiave, Valore) VALUES ('CoGe.AnnoCorr', '2024')");
    EXPECT_EQ(Scalare(Db(), "SELECT Valore FROM " + tabella + " WHERE Chiave = 'coge.annocorr'").toString(), "2024");
    EXPECT_FALSE(Prova(Db(), "INSERT INTO " + tabella + " (Chiave, Valore) VALUES ('COGE.ANNOCORR', '2025')"));
}

TEST_P(SchemaAzienda, ComuniDelMenuUnitiAlPianoDeiConti)
{
    QString fileMenu;
    if (DialettoDb() == Dialetto::Sqlite) {
        fileMenu = Base().File("menu.db");
        {
            QSqlDatabase menu = QSqlDatabase::addDatabase("QSQLITE", "menu_prova");
            menu.setDatabaseName(fileMenu);
            ASSERT_TRUE(menu.open());
            ApplicaSchemaMenu(menu, Dialetto::Sqlite);
            Esegui(menu,
                   "INSERT INTO Comuni (Comune, SiglaProv, CodErariale) VALUES ('Forlì', 'FC', 'D704'), ('Roma', 'RM', "
                   "'H501')");
            menu.close();
        }
        QSqlDatabase::removeDatabase("menu_prova");
    } else {
        ApplicaSchemaMenu(Db(), Dialetto::Postgres);
        Esegui(Db(),
               "INSERT INTO Velmenu.Comuni (Comune, SiglaProv, CodErariale) VALUES ('Forlì', 'FC', 'D704'), ('Roma', "
               "'RM', 'H501')");
    }
    Esegui(Db(),
           "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Comune, Pr) VALUES ('14', '01', '00001', 'FORLì', 'fc')");
    Esegui(Db(),
           "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Comune, Pr) VALUES ('14', '01', '00002', 'Roma', 'MI')");

    CollegaDbMenu(Db(), DialettoDb(), fileMenu);
    CollegaDbMenu(Db(), DialettoDb(), fileMenu);
    const QString sql =
        "SELECT PianoConti.Conto, Comuni.CodErariale FROM PianoConti"
        " LEFT JOIN Velmenu.Comuni AS Comuni ON PianoConti.Comune = Comuni.Comune AND PianoConti.Pr = Comuni.SiglaProv"
        " ORDER BY PianoConti.Conto";
    QSqlQuery q(Db());
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), "D704");
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(1).isNull());
}

TEST_P(SchemaAzienda, MenuMancanteSegnalato)
{
    const QString fileMenu = Base().File("inesistente.db");
    EXPECT_THROW(CollegaDbMenu(Db(), DialettoDb(), fileMenu), ErroreRuntime);
    if (DialettoDb() == Dialetto::Sqlite) {
        EXPECT_FALSE(QFile::exists(fileMenu));
    }
}

TEST_P(SchemaAzienda, IdentitaDelLottoIndicizzataInOgniTabellaDeiLotti)
{
    // The identity first, then what a balance reads of each row.
    const QStringList colonne = {"articolo", "lotto",  "nrproglotto", "gruppoclifor", "mastroclifor", "contoclifor",
                                 "anno",     "numreg", "rigliv",      "tipope",       "qta"};
    const QStringList tabelle = {"MovMagRintraccia", "MovMagRintracciaApp", "DdtRintraccia",
                                 "DdtRintracciaApp", "FattRintraccia",      "FattRintracciaApp"};
    for (const QString& tabella : tabelle) {
        const QString indice = tabella + "_Lotto";
        EXPECT_EQ(ColonneIndice(Db(), DialettoDb(), tabella, indice), colonne) << tabella.toStdString();
        // The balance of a lot looks its rows up by the identity, codes in any
        // case, and on SQLite reads them from the index alone.
        const QString ricerca = "SELECT Anno, NumReg, TipOpe, Qta FROM " + tabella +
                                " WHERE Lotto = 'l1' AND NrProgLotto = 1 AND Articolo = 'art' AND GruppoCliFor = '40'"
                                " AND MastroCliFor = '01' AND ContoCliFor = '00001'";
        const QString piano = Piano(Db(), DialettoDb(), ricerca);
        const QString atteso = (DialettoDb() == Dialetto::Sqlite ? "using covering index " : "") + indice.toLower();
        EXPECT_TRUE(piano.contains(atteso)) << tabella.toStdString() << "\n" << piano.toStdString();
    }
}

TEST_P(SchemaAzienda, TestataDiOgniRigaDiLottoLettaDaUnIndiceStretto)
{
    // The balance of a lot reads, for each of its rows, the header's state and
    // warehouses (and an invoice's summary flag): on SQLite from the narrow
    // index alone, even with no statistics gathered.
    struct Caso {
        const char* tabella;
        QStringList colonne;
        const char* ricerca;
    };
    const char* lotto =
        " WHERE r.Lotto = 'l1' AND r.NrProgLotto = 1 AND r.Articolo = 'art' AND r.GruppoCliFor = '40'"
        " AND r.MastroCliFor = '01' AND r.ContoCliFor = '00001'";
    const Caso casi[] = {
        {"DdtTest",
         {"anno", "numrif", "stato", "magazzprov", "magazzdest"},
         "SELECT Sum(r.Qta) FROM DdtRintraccia r JOIN DdtTest ON DdtTest.Anno = r.Anno AND DdtTest.NumRif = r.NumReg%1"
         " AND (DdtTest.MagazzProv = '01' OR DdtTest.MagazzDest = '01') AND DdtTest.Stato IS NULL"},
        {"FatTest",
         {"anno", "numrif", "stato", "riepilogativa", "magazzprov"},
         "SELECT Sum(r.Qta) FROM FattRintraccia r JOIN FatTest ON FatTest.Anno = r.Anno AND FatTest.NumRif = r.NumReg%1"
         " AND r.TipOpe = 'S' AND FatTest.MagazzProv = '01' AND FatTest.Stato IS NULL AND FatTest.Riepilogativa = 'N'"},
    };
    for (const Caso& c : casi) {
        const QString indice = QString::fromLatin1(c.tabella) + "_Lotti";
        EXPECT_EQ(ColonneIndice(Db(), DialettoDb(), c.tabella, indice), c.colonne) << c.tabella;
        if (DialettoDb() != Dialetto::Sqlite) continue;
        const QString piano = Piano(Db(), DialettoDb(), QString::fromLatin1(c.ricerca).arg(QLatin1String(lotto)));
        EXPECT_TRUE(piano.contains("using covering index " + indice.toLower())) << c.tabella << "\n"
                                                                                << piano.toStdString();
    }
}

TEST_P(SchemaAzienda, GiornaleTrovaLaRigaDaAnnoENumeroConUnIndice)
{
    EXPECT_EQ(ColonneIndice(Db(), DialettoDb(), "LockGest", "LockGest_Numero"), QStringList({"anno", "numreg"}));
    // The journal compares the type itself, trimmed and without case: the
    // year and number alone must find the row without reading the others,
    // and the index of job kinds (type and job code in the same form) must
    // not take their place, nor that of the ledger recovery's reader of its
    // job's row.
    const QStringList ricerche = {
        "UPDATE LockGest SET Stato = 'L' WHERE Anno = 2024 AND NumReg = 7 AND UPPER(TRIM(Tipo)) = 'O'",
        "DELETE FROM LockGest WHERE Anno = 2024 AND NumReg = 7 AND UPPER(TRIM(Tipo)) = 'O'",
        "SELECT Tipo, Utente, Stato FROM LockGest WHERE Anno = 2024 AND NumReg = 7 ORDER BY Tipo, Anno, NumReg",
        "SELECT * FROM LockGest WHERE UPPER(TRIM(Gestione)) = '7' AND Anno = 2024 AND NumReg = 7 AND "
        "COALESCE(TRIM(PadreTipo), '') = ''",
    };
    for (const QString& ricerca : ricerche) {
        const QString piano = Piano(Db(), DialettoDb(), ricerca);
        EXPECT_TRUE(piano.contains("lockgest_numero")) << ricerca.toStdString() << "\n" << piano.toStdString();
    }
}
