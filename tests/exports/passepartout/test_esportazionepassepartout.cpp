/*
 * Runs the Passepartout export on the fixture company and compares the customers, heads and rows
 * files byte for byte with contents spelled out here. A fixture class, run on a database engine
 * given as parameter, prepares the company, a temporary folder and a small towns table. Each test
 * may alter the data or the selection, runs the export, then reads back the files, the Trasferito
 * marks, the closing text or the messages. The expected contents depend on the fixture's amounts
 * and codes, so the two change together. The last test checks the formatting functions without a
 * database.
 */
#include "frame/core/contestoazienda.h"
#include "frame/files/esportazione.h"
#include "jobs/exports/passepartout/run/esportazionepassepartout.h"
#include "jobs/exports/passepartout/run/formatipassepartout.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "tests/exports/passepartout/aziendapassepartout.h"
#include "tests/support/avanzamentoregistrato.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/fileprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/suazienda.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Builds one expected line: {"a", "b"} gives a;b and a line end, or a;b; with separatoreFinale.
// Nothing is quoted here, so a field that holds a semicolon must be passed with its quotes already
// in place.
QByteArray Riga(const QStringList& campi, bool separatoreFinale = false)
{
    return (campi.join(u';') + (separatoreFinale ? QStringLiteral(";") : QString()) + QStringLiteral("\r\n"))
        .toLatin1();
}

// Appended to other fields, n empty ones add n semicolons: {"4"} with CampiVuoti(2) becomes 4;;
// once joined.
QStringList CampiVuoti(int numero)
{
    return QStringList(numero, QString());
}

// Both lines have 38 fields, but only the first ends with a further separator. The account is
// Gruppo, Mastro and Conto run together (01, 01, 000001 give 0101000001), dates become ddMMyyyy,
// codes turn upper-case and the credit limit 1500.75 loses its decimals. The 7 matches the place
// of MARIO in ROSSI MARIO, counted from 1, while the company has 0. F205 comes from the towns
// table. Customer 000003 has no line because its name cannot be written.
const QByteArray Rubrica =
    (EsportazionePassepartout::IntestazioneRubrica() + QStringLiteral("\r\n")).toLatin1()
    + Riga(
        QStringList{
            "0101000001", "ROSSI MARIO", "C",           "04052020", "Via Roma 1",       "20100", "Milano",   "MI",
            "P",          "I",           "0",           "IT",       "RSSMRA80A01F205X", "7",     "01011980", "Milano",
            "MI",         "02 123",      "ROSSI MARIO", "N"}
            + CampiVuoti(7) + QStringList{"RD30", "N"} + CampiVuoti(5) + QStringList{"F205", "N", "", ""},
        true)
    + Riga(QStringList{"0101000002", "Muller GmbH", "C"} + CampiVuoti(5)
           + QStringList{"NDE123", "C", "USD", "DE", "", "0"} + CampiVuoti(4) + QStringList{"Muller GmbH", "N"}
           + CampiVuoti(7) + QStringList{"", "S", "", "1500"} + CampiVuoti(4) + QStringList{"N", "UFABCD", "F"});

// Each head has 26 fields: ten of the movement, eight for co-holder accounts and eight for their
// percentages in the same order. Causale FV becomes 001 and prefix A becomes 1 through TabTrascod,
// while INC has no entry there and stays as it is. The co-holder with a CodTrascodifica appears as
// C001, the other as its joined account 010200003. Collection 4 leaves the fields of an invoice
// empty.
const QByteArray Testate =
    (EsportazionePassepartout::IntestazioneTestate() + QStringLiteral("\r\n")).toLatin1()
    + Riga(QStringList{"1", "10012024", "0", "001", "\"Fattura; vendita\"", "V", "1", "1", "1", "10012024"}
           + CampiVuoti(16))
    + Riga(QStringList{"2", "15012024", "0", "001", "", "V", "", "2", "2", "15012024", "C001", "010200003"}
           + CampiVuoti(6) + QStringList{"60,00", "40,00"} + CampiVuoti(6))
    + Riga(QStringList{"4", "20012024", "0", "INC"} + CampiVuoti(5) + QStringList{"20012024"} + CampiVuoti(16));

// Each row has 20 fields and one signed amount, debits positive and credits negative, so movement
// 1 adds up to zero: 122 - 100 - 22. The sign must not depend on letter case, since the VAT row is
// stored with 'a' and the row of customer 000002 with 'd'. Only the revenue rows carry taxable
// amount, tax and VAT code.
const QByteArray Righe =
    (EsportazionePassepartout::IntestazioneRighe() + QStringLiteral("\r\n")).toLatin1()
    + Riga(QStringList{"1", "10012024", "0101000001", "122,00"} + CampiVuoti(16))
    + Riga(QStringList{"1", "10012024", "R01", "-100,00", "100,00", "22,00", "22", ""} + CampiVuoti(12))
    + Riga(QStringList{"1", "10012024", "0205000001", "-22,00"} + CampiVuoti(16))
    + Riga(QStringList{"2", "15012024", "0101000002", "50,00"} + CampiVuoti(16))
    + Riga(QStringList{"2", "15012024", "R01", "-50,00", "50,00", "0,00", "NI8", ""} + CampiVuoti(12))
    + Riga(QStringList{"4", "20012024", "0103000001", "122,00"} + CampiVuoti(16))
    + Riga(QStringList{"4", "20012024", "0101000001", "-122,00"} + CampiVuoti(16));

class ProvaPassepartout : public SuAzienda {
protected:
    void SetUp() override
    {
        SuAzienda::SetUp();
        // A skip inside the base SetUp only leaves that function, so it has to be checked here
        // before the database is touched.
        if (IsSkipped()) return;
        QSqlDatabase db = Db().Database(Conn());
        m_azienda.emplace(Prova());
        ApplicaAziendaPassepartout(Db(), Conn());
        ASSERT_TRUE(m_cartella.isValid());
        if (DialettoDb() == Dialetto::Sqlite) {
            m_dbMenu = m_cartella.filePath(QStringLiteral("menu.db"));
            {
                // The inner block makes the query and the connection handle go away before
                // removeDatabase, which Qt requires: a connection removed while a handle still
                // exists is reported as in use.
                QSqlDatabase menu = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("menupass"));
                menu.setDatabaseName(m_dbMenu);
                ASSERT_TRUE(menu.open());
                QSqlQuery q(menu);
                // NOCASE lets the customer's province 'mi' compare equal to the 'MI' of this
                // table.
                ASSERT_TRUE(
                    q.exec(QStringLiteral("CREATE TABLE Comuni (Comune TEXT COLLATE NOCASE, SiglaProv TEXT "
                                          "COLLATE NOCASE, CodErariale TEXT)")));
                ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Comuni VALUES ('Milano', 'MI', 'F205')")));
                menu.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("menupass"));
        } else {
            // On the other engine the towns are in a schema of the test database, so m_dbMenu
            // holds a connection string instead of a file path and the folder gets no menu.db.
            m_dbMenu = DatabaseProva::StringaServer();
            Prova().Applica(
                QStringLiteral("CREATE SCHEMA Velmenu; CREATE TABLE Velmenu.Comuni (Comune VARCHAR "
                               "COLLATE NOCASE, SiglaProv VARCHAR COLLATE NOCASE, CodErariale VARCHAR);"
                               "INSERT INTO Velmenu.Comuni VALUES ('Milano', 'MI', 'F205')"));
        }
    }
    // Also runs after a skipped SetUp, when the optional is still empty and reset does nothing.
    void TearDown() override { m_azienda.reset(); }

    SelezionePassepartout Selezione(bool riestrazione = false) const
    {
        SelezionePassepartout s;
        s.estrazione.riestrazione = riestrazione;
        // Leaves out movement 7, dated 1 March 2024.
        s.estrazione.finoAData = QDate(2024, 1, 31);
        // The final slash is needed because the file name is appended to the folder as it is.
        s.cartella = m_cartella.path() + u'/';
        s.idAzienda = QStringLiteral("7");
        s.ragDdt = QStringLiteral("S");
        s.dbMenu = m_dbMenu;
        return s;
    }
    // Starts each run with an empty progress record, which stays readable after the run has gone.
    // The hook `prima` lets a test step in, or throw, before the run concludes. An empty result
    // means that nothing was extracted.
    std::optional<QString> Esegui(const SelezionePassepartout& s, std::function<void(Esportazione&)> prima = {})
    {
        ContestoAzienda contesto{.db = &Db(), .connessione = Conn(), .dialetto = DialettoDb()};
        m_avanzamento = AvanzamentoRegistrato();
        EsportazionePassepartout run(contesto, m_avanzamento);
        run.primaDellaConclusione = std::move(prima);
        return run.Esegui(s);
    }
    QString File(const char* nome) const { return m_cartella.filePath(QLatin1String(nome)); }
    QStringList Marcati()
    {
        QStringList marcati;
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("SELECT NumReg FROM MovPnTesFatt WHERE Trasferito = 'S' ORDER BY NumReg"));
        while (q.next()) marcati += q.value(0).toString();
        return marcati;
    }

    QTemporaryDir m_cartella;
    AvanzamentoRegistrato m_avanzamento;
    QString m_dbMenu;
    std::optional<AziendaInstallata> m_azienda;
};

// Movements 1, 2 and 4 are written and marked. Movement 3 is refused for its customer's name and 6
// for its missing account, and both are reported; 5 is a purchase and 7 falls after the end date,
// so neither is mentioned.
TEST_P(ProvaPassepartout, PrimaEstrazioneScriveITreFileESegnaEsattamenteCioCheContengono)
{
    MessaggiScriptati msg;
    const std::optional<QString> fine = Esegui(Selezione());
    ASSERT_TRUE(fine);
    EXPECT_EQ(LeggiFileProva(File("rubr_000007.CSV")), Rubrica);
    EXPECT_EQ(LeggiFileProva(File("pnt1_000007.CSV")), Testate);
    EXPECT_EQ(LeggiFileProva(File("pnr1_000007.CSV")), Righe);
    EXPECT_EQ(Marcati(), QStringList({"1", "2", "4"}));
    const QStringList righe = fine->split(QStringLiteral("\r\n"));
    // One opening line, three files, one count, one heading, one customer and two movements make
    // nine, with no line end after the last.
    ASSERT_EQ(righe.size(), 9) << fine->toStdString();
    EXPECT_EQ(righe[0], "Elaborazione terminata");
    EXPECT_EQ(righe[1], "File scritto: " + File("rubr_000007.CSV"));
    EXPECT_EQ(righe[2], "File scritto: " + File("pnt1_000007.CSV"));
    EXPECT_EQ(righe[3], "File scritto: " + File("pnr1_000007.CSV"));
    EXPECT_EQ(righe[4], "Movimenti scritti: 3, segnati come trasferiti: 3");
    EXPECT_EQ(righe[5], "Movimenti non trasferiti:");
    EXPECT_TRUE(righe[6].startsWith("Cliente 01 01 000003 ")) << righe[6].toStdString();
    EXPECT_EQ(righe[7], "Anno:2024 Num.Reg.3 (cliente 01 01 000003 non trasferito)");
    EXPECT_EQ(righe[8], "Anno:2024 Num.Reg.6 (conto 09 09 999 inesistente nel piano dei conti)");
}

TEST_P(ProvaPassepartout, ImportoDellaRigaConUnSoloSegno)
{
    // The customer's row as a credit of -122 (a debit of 122), the VAT row as a credit of 0.
    Db().Execute(Conn(), QStringLiteral("UPDATE MovPnDettFatt SET DareAvere = 'A', Importo = -122 WHERE NumReg = 1 "
                                        "AND RigReg = 1"));
    // A credit is written with its sign reversed, so this zero could come out as "-0,00"; the test
    // wants "0,00". In the same way the credit of -122 must become 122,00.
    Db().Execute(Conn(), QStringLiteral("UPDATE MovPnDettFatt SET Importo = 0 WHERE NumReg = 1 AND RigReg = 3"));
    MessaggiScriptati msg;
    ASSERT_TRUE(Esegui(Selezione()));
    const QList<QByteArray> righe = LeggiFileProva(File("pnr1_000007.CSV")).split('\n');
    ASSERT_GT(righe.size(), 3);
    // Splitting at the line feed leaves the carriage return on each piece, so the expected line
    // drops only its last character. Index 0 is the heading line.
    EXPECT_EQ(righe[1], Riga(QStringList{"1", "10012024", "0101000001", "122,00"} + CampiVuoti(16)).chopped(1));
    EXPECT_EQ(righe[3], Riga(QStringList{"1", "10012024", "0205000001", "0,00"} + CampiVuoti(16)).chopped(1));
}

TEST_P(ProvaPassepartout, NessunMovimentoScrittoNonCreaNeSostituisceFile)
{
    // The previous heads file; every selected movement now names an account missing from the chart.
    ScriviFileProva(File("pnt1_000007.CSV"), "vecchio\r\n");
    Db().Execute(Conn(), QStringLiteral("UPDATE MovPnDettFatt SET ContoPartita = '999999'"));
    SelezionePassepartout s = Selezione();
    // Even with all customers asked for, no customers file may appear when no movement is written.
    s.anagrafiche = AnagrafichePassepartout::Tutte;
    MessaggiScriptati msg;
    const std::optional<QString> fine = Esegui(s);
    ASSERT_TRUE(fine);
    EXPECT_EQ(LeggiFileProva(File("pnt1_000007.CSV")), QByteArray("vecchio\r\n"));
    EXPECT_FALSE(QFile::exists(File("pnr1_000007.CSV")));
    EXPECT_FALSE(QFile::exists(File("rubr_000007.CSV")));
    EXPECT_TRUE(Marcati().isEmpty());
    EXPECT_TRUE(
        fine->startsWith(QStringLiteral("Elaborazione terminata\r\nMovimenti scritti: 0 (nessun file creato o "
                                        "sostituito, nulla segnato come trasferito)\r\nMovimenti non "
                                        "trasferiti:\r\n")))
        << fine->toStdString();
    EXPECT_TRUE(fine->contains(QStringLiteral("\r\nAnno:2024 Num.Reg.1 (conto "))) << fine->toStdString();
}

// The progress window: one title for the run, a line for each file and its rows.
TEST_P(ProvaPassepartout, FinestraDiAvanzamentoConTitoloERighePerFile)
{
    MessaggiScriptati msg;
    ASSERT_TRUE(Esegui(Selezione()));
    EXPECT_EQ(m_avanzamento.Titolo(), "Trasferimento Fatture");
    EXPECT_EQ(m_avanzamento.Righe(), QStringList({"Trasferimento Anagrafiche", "Trasferimento Anagrafiche in corso",
                                                  "Trasferimento Fatture", "Trasferimento Fatture in corso",
                                                  "Trasferimento Pagamenti", "Trasferimento Pagamenti in corso"}));
}

TEST_P(ProvaPassepartout, RiestrazioneNonSegnaNullaESenzaClientiTieneLaVecchiaRubrica)
{
    ScriviFileProva(File("rubr_000007.CSV"), "vecchio\r\n");
    // Movement 2 stays unmarked on purpose: a run that marked anything would show it in the final
    // list.
    Db().Execute(Conn(), QStringLiteral("UPDATE MovPnTesFatt SET Trasferito = 'S' WHERE NumReg IN (1, 4)"));
    SelezionePassepartout s = Selezione(true);
    s.anagrafiche = AnagrafichePassepartout::Nessuna;
    MessaggiScriptati msg;
    ASSERT_TRUE(Esegui(s));
    EXPECT_EQ(LeggiFileProva(File("rubr_000007.CSV")), QByteArray("vecchio\r\n"));
    // The heading and two heads, as many as the movements marked beforehand.
    EXPECT_EQ(LeggiFileProva(File("pnt1_000007.CSV")).count('\n'), 3);
    EXPECT_EQ(Marcati(), QStringList({"1", "4"}));
}

TEST_P(ProvaPassepartout, SenzaMovimentiDiFatturaNonScriveNulla)
{
    // With FV moved to register type A no sales invoice is left. Collection 4 is still in the
    // period, but alone it does not make the export start.
    Db().Execute(Conn(), QStringLiteral("UPDATE Causali SET TipoReg = 'A' WHERE Causale = 'FV'"));
    MessaggiScriptati msg;
    SelezionePassepartout s = Selezione();
    s.anagrafiche = AnagrafichePassepartout::Nessuna;
    EXPECT_FALSE(Esegui(s));
    EXPECT_EQ(msg.Testi(), QStringList({"Non ci sono Fatture da estrarre"}));
    EXPECT_TRUE(QDir(m_cartella.path()).entryList({"*.CSV"}, QDir::Files).isEmpty());
    EXPECT_TRUE(Marcati().isEmpty());
}

TEST_P(ProvaPassepartout, UnFallimentoPrimaCheIFileSianoAlPostoTieneIVecchiENonSegnaNulla)
{
    ScriviFileProva(File("pnt1_000007.CSV"), "vecchio\r\n");
    MessaggiScriptati msg;
    EXPECT_THROW(Esegui(Selezione(), [](Esportazione&) { throw ErroreRuntime(61, QStringLiteral("Disco pieno")); }),
                 ErroreRuntime);
    EXPECT_EQ(LeggiFileProva(File("pnt1_000007.CSV")), QByteArray("vecchio\r\n"));
    EXPECT_FALSE(QFile::exists(File("rubr_000007.CSV")));
    EXPECT_TRUE(Marcati().isEmpty());
    // Hidden files are counted too, so a leftover temporary would show up. What remains is the old
    // heads file and, on SQLite, menu.db.
    EXPECT_EQ(QDir(m_cartella.path()).entryList(QDir::Files | QDir::Hidden).size(),
              DialettoDb() == Dialetto::Sqlite ? 2 : 1);
}

TEST_P(ProvaPassepartout, UnContoConDieciCointestatariElencaIPrimiOtto)
{
    QString ddl;
    // Adds eight co-holders to the two of the fixture, with accounts padded to six digits: 3 gives
    // 000003 and 10 gives 000010.
    for (int i = 3; i <= 10; ++i)
        ddl += QStringLiteral(
                   "INSERT INTO PdcCointDett (Cointest, Gruppo, Mastro, Conto, Perc) VALUES ('CO1', '06', "
                   "'01', '%1', 0);")
                   .arg(i, 6, 10, QChar(u'0'))
               + QStringLiteral("INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo) VALUES ('06', '01', '%1', '3');")
                     .arg(i, 6, 10, QChar(u'0'));
    Prova().Applica(ddl);
    MessaggiScriptati msg;
    ASSERT_TRUE(Esegui(Selezione()));
    const QList<QByteArray> righe = LeggiFileProva(File("pnt1_000007.CSV")).split('\n');
    // The accounts ending in 9 and 10 are left out because the head has only eight places. A
    // co-holder with percentage 0 is written as 0,00, whereas an unused place stays empty.
    EXPECT_EQ(righe[2],
              Riga(QStringList{"2",          "15012024",   "0",          "001",        "",           "V",
                               "",           "2",          "2",          "15012024",   "C001",       "010200003",
                               "0601000003", "0601000004", "0601000005", "0601000006", "0601000007", "0601000008",
                               "60,00",      "40,00",      "0,00",       "0,00",       "0,00",       "0,00",
                               "0,00",       "0,00"})
                  .chopped(1));
}

// Each invoice head carries the co-holders of its own account, whichever
// accounts came before it: two accounts with different co-holders, one
// without, and an account met again after another.
TEST_P(ProvaPassepartout, OgniTestataConICointestatariDelSuoConto)
{
    Prova().Applica(
        "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, RagSoc, Cointest)"
        " VALUES ('01', '01', '000004', '3', 'Bianchi Snc', 'CO2');"
        "INSERT INTO PdcCointTest (Cointest) VALUES ('CO2');"
        "INSERT INTO PdcCointDett (Cointest, Gruppo, Mastro, Conto, Perc) VALUES ('CO2', '01', '01', '000010', 100);"
        "INSERT INTO MovPnTesFatt (Anno, NumReg, DataReg, DataDoc, Causale, NumDoc, NumProt)"
        " VALUES (2024, 8, '2024-01-25', '2024-01-25', 'FV', '8', 8);"
        "INSERT INTO MovPnTesFatt (Anno, NumReg, DataReg, DataDoc, Causale, NumDoc, NumProt)"
        " VALUES (2024, 9, '2024-01-26', '2024-01-26', 'FV', '9', 9);"
        "INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, "
        "Importo)"
        " VALUES (2024, 8, 1, '01', '01', '000004', 'D', 10);"
        "INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita, DareAvere, "
        "Importo)"
        " VALUES (2024, 9, 1, '01', '01', '000002', 'D', 20);");
    MessaggiScriptati msg;
    ASSERT_TRUE(Esegui(Selezione()));
    const QList<QByteArray> righe = LeggiFileProva(File("pnt1_000007.CSV")).split('\n');
    // The heading, five heads (1, 2, 8, 9 and 4) and the empty piece after the last line end.
    // Invoices 8 and 9 take indexes 3 and 4 although collection 4 has an earlier date, so heads do
    // not simply follow the date.
    ASSERT_EQ(righe.size(), 7);
    // Fits only invoices without description and prefix whose registration, document and protocol
    // numbers are the same, which is why movement 1 is written out in full. The caller passes all
    // 16 co-holder fields.
    const auto testata = [](const char* numero, const char* data, const QStringList& cointestatari) {
        const QString n = QString::fromLatin1(numero);
        const QString d = QString::fromLatin1(data);
        return Riga(QStringList{n, d, "0", "001", "", "V", "", n, n, d} + cointestatari).chopped(1);
    };
    EXPECT_EQ(righe[1],
              Riga(QStringList{"1", "10012024", "0", "001", "\"Fattura; vendita\"", "V", "1", "1", "1", "10012024"}
                   + CampiVuoti(16))
                  .chopped(1));
    EXPECT_EQ(righe[2], testata("2", "15012024",
                                QStringList{"C001", "010200003"} + CampiVuoti(6) + QStringList{"60,00", "40,00"}
                                    + CampiVuoti(6)));
    EXPECT_EQ(righe[3],
              testata("8", "25012024", QStringList{"C001"} + CampiVuoti(7) + QStringList{"100,00"} + CampiVuoti(7)));
    // Account 000002 comes back after 000004, so its two co-holders must return and nothing of the
    // single 100% one may remain.
    EXPECT_EQ(righe[4], testata("9", "26012024",
                                QStringList{"C001", "010200003"} + CampiVuoti(6) + QStringList{"60,00", "40,00"}
                                    + CampiVuoti(6)));
}

ISTANZIA_SU_MOTORE(ProvaPassepartout);

TEST(FormatiPassepartout, LunghezzaDelCognomeNomiDeiFileEDate)
{
    // The result is the length of the surname. A hyphen or underscore wins over a space, so "DE
    // LUCA-MARIO" gives 7 and not 2; with no separator, or with one at the very start, it is 0.
    const QList<std::pair<const char*, int>> nomi = {
        {"ROSSI MARIO", 5}, {"DE LUCA-MARIO", 7}, {"DE LUCA_ANNA", 7}, {"BIANCHI", 0}, {"-ANNA", 0}};
    for (const auto& [nome, lunghezza] : nomi)
        EXPECT_EQ(FormatiPassepartout::CercoInizioNome(QString::fromLatin1(nome)), lunghezza) << nome;
    EXPECT_EQ(FormatiPassepartout::NomeFile("/e/", "rubr_", "7"), "/e/rubr_000007.CSV");
    // Short codes are padded with zeros to six digits and longer ones keep their last six, so two
    // companies whose codes end in the same six digits get the same file names.
    EXPECT_EQ(FormatiPassepartout::NomeFile("/e/", "pnt1_", "1234567"), "/e/pnt1_234567.CSV");
    EXPECT_EQ(FormatiPassepartout::NomeFile("/e/", "pnr1_", ""), "/e/pnr1_000000.CSV");
    EXPECT_EQ(FormatiPassepartout::DataBiancaSeVuoto(QDate(2024, 3, 5)), "05032024");
    EXPECT_EQ(FormatiPassepartout::DataBiancaSeVuoto(QVariant()), "");
    EXPECT_EQ(FormatiPassepartout::Importo(Currency::fromVariant(-3)), "-3,00");
}

}  // namespace
