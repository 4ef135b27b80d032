/*
 * Compares byte for byte the movements file and the tables file that EsportazioneGenerica writes
 * for a fixture company, along with the marks it leaves and the message it returns. Small builders
 * lay out the expected records, which FileMovimenti joins into the whole body so that several
 * tests can share it. Each database test makes its own first extraction, since the marks decide
 * what a later run still finds. Two plain tests at the end check the name of the tables file and
 * the splitting of key conditions without opening a database.
 */
#include "frame/files/codifica1252.h"
#include "jobs/exports/generico/run/esportazionegenerica.h"
#include "jobs/exports/generico/run/tabellegeneriche.h"
#include "tests/exports/support/avanzamentoprova.h"
#include "tests/exports/support/aziendaesportazioni.h"

namespace {

// One line of the generic files: every field followed by TAB, then CR LF, in Windows-1252.
QByteArray L(const QStringList& campi)
{
    // The last field gets its TAB too, so a record of n fields holds n TABs before its CR LF.
    QByteArray byte;
    for (const QString& c : campi) {
        Codifica1252::Accoda(c, byte);
        byte += '\t';
    }
    return byte + "\r\n";
}

QStringList Vuoti(int n)
{
    return QStringList(n, QString());
}

// T fields 1-32 of a fixture movement, then its nine empty extra fields
// (PreDocOrig ... IvaPerCassa of MovPnTesFatt).
QByteArray T(const char* tipo, int numReg, const QString& causale, const QString& numDoc, const QString& data,
             const QString& moneta, const QString& cambio, const QString& cdc, const QString& netto,
             const QString& descrAgg)
{
    // The date fills fields 6 and 13 and the net amount fields 22 and 23. Field 25 follows the
    // causale: "V" gives "Vendite", anything else "Incasso". With the nine extra fields a T line
    // has 41 fields.
    return L(QStringList{"T",      "P",     tipo,  "2024", QString::number(numReg),
                         data,     causale, "",    "",     "",
                         "A",      numDoc,  data,  moneta, cambio,
                         " 3",     " 2024", cdc,   "",     "",
                         "RD",     netto,   netto, "",     causale == "V" ? "Vendite" : "Incasso",
                         descrAgg, "",      "",    "",     "",
                         "",       ""}
             + Vuoti(9));
}

// D fields 1-29, then the two empty extra fields (BlackList, IvaPerCassa).
QByteArray D(int rigLiv, const QString& conto, const QString& da, const QString& importo, const QString& iva,
             const QString& forzatura, const QString& cdc)
{
    // Field 14 depends on the account group: 0601000001 gives "3", 0401000001 gives "1".
    const QString tipo = conto.startsWith("06") ? "3" : "1";
    return L(QStringList{"D",       QString::number(rigLiv),
                         conto,     "",
                         da,        importo,
                         importo,   iva,
                         "",        "",
                         forzatura, "",
                         "",        tipo,
                         "",        "",
                         "",        "",
                         "",        "A",
                         "",        "",
                         cdc,       "",
                         "",        "",
                         "",        "",
                         ""}
             + Vuoti(2));
}

QByteArray I(const QString& iva, const QString& imponibile, const QString& imposta, const QString& conto)
{
    // The account is cut into its three key parts, so 0401000001 becomes 04, 01 and 000001. Both
    // amounts are written twice. Unlike T and D, this record ends without extra fields until a
    // test adds a column.
    return L({"I", "1", iva, imponibile, imponibile, imposta, imposta, "1", conto.left(2), conto.mid(2, 2),
              conto.mid(4), "", "", "", "", "", ""});
}

QByteArray PrimaRiga()
{
    // The nine T: names and two D: names follow the order of the empty fields that close the T and
    // D records. This line has no TAB before its CR LF, so it cannot be built with L.
    return "Fattura\tT:PreDocOrig\t8\tT:NumDocOrig\t8\tT:DataDocOrig\t7\tT:RifAnniPrec\t8\tT:Contratto\t8\tT:CIG\t8"
           "\tT:CUP\t8\tT:BlackList\t8\tT:IvaPerCassa\t8\tD:BlackList\t8\tD:IvaPerCassa\t8\r\n";
}

QByteArray FileMovimenti(const char* tipo)
{
    return T(tipo, 1, "V", "1", "15/03/2024", "Euro", " 1", "CD1", " 72", "Vendita\u00e7\u00a7merce")
           + D(1, "0601000001", "D", "122", "", "", "") + D(2, "0401000001", "A", "100", "22", "", "CD1")
           + D(3, "0501000001", "A", "22", "", "I", "") + I("22", "100", "22", "0401000001")
           + T(tipo, 2, "I", "1", "15/03/2024", "Euro", " 1", "", "-72", "") + D(1, "0601000001", "A", "50", "", "", "")
           + D(2, "1001000001", "D", "50", "", "", "")
           + T(tipo, 3, "V", "3/B", "16/03/2024", "USD", " 1.0825", "", " 0", "")
           + D(1, "0601000002", "D", "110", "", "", "") + D(2, "0401000002", "A", "100", "10", "", "")
           + D(3, "0501000001", "A", "10", "", "I", "") + I("10", "100", "10", "0401000002")
           + T(tipo, 5, "V", "5", "18/03/2024", "Euro", " 1", "", " 0", "") + I("8", "40", "0", "0401000001");
}

class GenericoTest : public SuEsportazioni {
protected:
    // Hides the inherited Esegui that takes SQL, so tests must write SuEsportazioni::Esegui to run
    // a statement.
    std::optional<QString> Esegui(const SelezioneEsportazione& s)
    {
        // A new export object serves each call, so a second run in the same test depends on the
        // database and the files, not on state kept in the object.
        EsportazioneGenerica run({&Db(), Conn(), DialettoDb(), &m_menu}, m_avanzamento);
        return run.Esegui(s);
    }

    // The column names come out as the schema spells them on every engine.
    static void Uguali(const QByteArray& letto, const QByteArray& atteso)
    {
        // As std::string, a mismatch is printed by GoogleTest as readable text, with a line diff.
        EXPECT_EQ(letto.toStdString(), atteso.toStdString());
    }

    QString m_file = Percorso(QStringLiteral("MovPN1.txt"));
    AvanzamentoProva m_avanzamento;
};

TEST_P(GenericoTest, PrimaEstrazioneFileMovimentiESegni)
{
    const std::optional<QString> messaggio = Esegui(PrimaEstrazione(m_file));
    ASSERT_TRUE(messaggio);
    Uguali(Leggi(m_file), PrimaRiga() + FileMovimenti("E"));
    // Five numbers are marked although the run reports four: 7 is not among the written movements
    // and had its mark beforehand.
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "3", "5", "7"}));
    const QString nonTrasferiti = QStringLiteral(
        "\r\nMovimenti non trasferiti:"
        "\r\nAnno:2024 Num.Rif.4 (conto 01 05 000123 inesistente)"
        "\r\nAnno:2024 Num.Rif.8 (carattere non ammesso 'ł' in DescrAgg)");
    EXPECT_EQ(*messaggio, QStringLiteral("Elaborazione terminata\r\nFile scritto: %1\r\nFile scritto: %2"
                                         "\r\nMovimenti scritti: 4, segnati come trasferiti: 4")
                                  .arg(m_file, Percorso(QStringLiteral("MovPN1Tab.txt")))
                              + nonTrasferiti);
    // Nothing left to extract but what failed: no movement written, so both files stay as the first run left them.
    const QByteArray tabelle = Leggi(Percorso(QStringLiteral("MovPN1Tab.txt")));
    // Movements 4 and 8 are still unmarked, so this run picks them up and refuses them again,
    // which is why the same list closes the second message.
    const std::optional<QString> ancora = Esegui(PrimaEstrazione(m_file));
    ASSERT_TRUE(ancora);
    Uguali(Leggi(m_file), PrimaRiga() + FileMovimenti("E"));
    EXPECT_EQ(Leggi(Percorso(QStringLiteral("MovPN1Tab.txt"))), tabelle);
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "3", "5", "7"}));
    EXPECT_EQ(*ancora, QStringLiteral("Elaborazione terminata\r\nMovimenti scritti: 0 (nessun file creato o "
                                      "sostituito, nulla segnato come trasferito)")
                           + nonTrasferiti);
}

TEST_P(GenericoTest, AnagraficaRifiutataTrattieneIMovimentiCheLaUsano)
{
    // Ł has no code in Windows-1252, so this name makes the account row impossible to write.
    SuEsportazioni::Esegui(
        QStringLiteral("Update PianoConti Set RagSoc = 'Bianchi Łukasz' Where Conto = '000002' And Gruppo = '06'"));
    const std::optional<QString> messaggio = Esegui(PrimaEstrazione(m_file));
    ASSERT_TRUE(messaggio);
    // The customer's record stays out of the tables file: its invoice (movement 3) is held back, unmarked.
    EXPECT_FALSE(Leggi(m_file).contains("0601000002"));
    // The tables file separates the key parts with TABs, while the movements file joins them,
    // hence the two search patterns.
    EXPECT_FALSE(Leggi(Percorso(QStringLiteral("MovPN1Tab.txt"))).contains("06\t01\t000002\t"));
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "5", "7"}));
    EXPECT_TRUE(
        messaggio->contains(QStringLiteral("\r\nTabella PianoConti 06 01 000002 (carattere non ammesso 'Ł' in ")));
    EXPECT_TRUE(messaggio->contains(
        QStringLiteral("\r\nAnno:2024 Num.Rif.3 (riga di PianoConti 06 01 000002 non trasferita)")));
    // Written are 1, 2 and 5; the already marked 7 does not count.
    EXPECT_TRUE(messaggio->contains(QStringLiteral("Movimenti scritti: 3, segnati come trasferiti: 3")));
}

TEST_P(GenericoTest, FileDelleTabelle)
{
    Esegui(PrimaEstrazione(m_file));
    const QByteArray tabelle = Leggi(Percorso(QStringLiteral("MovPN1Tab.txt")));
    // Splitting at LF leaves a CR at the end of each piece, so the checks look at prefixes or
    // contents. The seven lines required below are the header and six accounts.
    const QList<QByteArray> righe = tabelle.split('\n');
    // Accounts in key order, each once; a line break in a text written "ç§".
    ASSERT_GE(righe.size(), 7);
    EXPECT_TRUE(righe[0].startsWith("Tabella:\tPianoConti\t")) << righe[0].constData();
    EXPECT_TRUE(righe[0].contains("\tGruppo\t8\tMastro\t8\tConto\t8\tTipo\t8\tDescrizione\t8\t"));
    // The hex escape stops at the "s" of "sede"; a text starting with a to f would be swallowed
    // into it.
    const QByteArrayList conti{"04\t01\t000001\t", "04\t01\t000002\t", "05\t01\t000001\t",
                               "06\t01\t000001\t", "06\t01\t000002\t", "10\t01\t000001\t1\tBanca\xE7\xA7sede\t"};
    for (int i = 0; i < conti.size(); ++i) EXPECT_TRUE(righe[i + 1].startsWith(conti[i])) << righe[i + 1].constData();
    const qsizetype dopoConti = tabelle.indexOf("Tabella:\tCausali");
    ASSERT_GT(dopoConti, 0);
    const QByteArray resto = tabelle.mid(dopoConti);
    EXPECT_TRUE(resto.contains("I\tIncasso\tG\t")) << resto.constData();
    const qsizetype monete = resto.indexOf("Tabella:\tMonete");
    const qsizetype pagamenti = resto.indexOf("Tabella:\tPagamenti");
    ASSERT_GT(monete, 0);
    ASSERT_GT(pagamenti, monete);
    // The slice runs up to the next header, so it also proves the order of these tables and that
    // nothing stands between them. The number after a table name counts its columns: 6 for Monete,
    // 2 for Banche.
    Uguali(resto.mid(monete, pagamenti - monete),
           "Tabella:\tMonete\t6\tMoneta\t8\tDescrizione\t8\tNumDec\t2\tNumDecGest\t2\tOperatore\t8\tCee\t8\t\r\n"
           "Euro\tEuro\t2\t2\t\t\t\r\n"
           "USD\tDollaro\t2\t2\t/\t\t\r\n"
           "Tabella:\tCentriDiCosto\t2\tCentroDiCosto\t8\tDescrizione\t8\t\r\n"
           "CD1\tSede\t\r\n"
           "Tabella:\tBanche\t2\tBanca\t8\tDescrizione\t8\t\r\n"
           "B01\tBanca prova\t\r\n");
    EXPECT_TRUE(resto.contains("Tabella:\tPagTipi\t"));
    const qsizetype iva = resto.indexOf("Tabella:\tTabIva");
    ASSERT_GT(iva, 0);
    const QList<QByteArray> codiciIva = resto.mid(iva).split('\n');
    // Five pieces are the header, three codes and the empty piece after the final CR LF, so TabIva
    // must be the last table. Codes sort as text: 10, 22, 8.
    ASSERT_EQ(codiciIva.size(), 5);
    EXPECT_TRUE(codiciIva[1].startsWith("10\t"));
    EXPECT_TRUE(codiciIva[2].startsWith("22\t"));
    EXPECT_TRUE(codiciIva[3].startsWith("8\t"));
}

TEST_P(GenericoTest, RiestrazioneEColonnaAggiunta)
{
    Esegui(PrimaEstrazione(m_file));
    SuEsportazioni::Esegui(QStringLiteral("ALTER TABLE MovPnIvaFatt ADD NotaIva VARCHAR(20)"));
    SelezioneEsportazione s;
    s.riestrazione = true;
    s.prefisso = QStringLiteral("A");
    s.numeroDa = 3;
    s.numeroA = 3;
    s.dataDa = QDate(2024, 3, 1);
    s.dataA = QDate(2024, 3, 31);
    s.nomeFile = m_file;
    s.accoda = true;
    ASSERT_TRUE(Esegui(s));
    QByteArray ivaConNota = I("10", "100", "10", "0401000002");
    // The new empty field is one more TAB, put before the two bytes of the CR LF.
    ivaConNota.insert(ivaConNota.size() - 2, "\t");
    QByteArray prima = PrimaRiga();
    // A column added outside the schema has the spelling the database gives it.
    prima.insert(prima.size() - 2, GetParam() == Motore::Postgres ? "\tI:notaiva\t8" : "\tI:NotaIva\t8");
    // Appending leaves the first run intact and adds a second header line, then movement 3 alone,
    // with "R" in place of "E".
    Uguali(Leggi(m_file), PrimaRiga() + FileMovimenti("E") + prima
                              + T("R", 3, "V", "3/B", "16/03/2024", "USD", " 1.0825", "", " 0", "")
                              + D(1, "0601000002", "D", "110", "", "", "")
                              + D(2, "0401000002", "A", "100", "10", "", "")
                              + D(3, "0501000001", "A", "10", "", "I", "") + ivaConNota);
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "3", "5", "7"}));
}

TEST(TabelleGeneriche, NomeDelFileDelleTabelle)
{
    // A .txt extension is replaced whatever its case; another one stays in the name.
    EXPECT_EQ(TabelleGeneriche::NomeFile(QStringLiteral("/dati/Mov.TXT")), QStringLiteral("/dati/MovTab.txt"));
    EXPECT_EQ(TabelleGeneriche::NomeFile(QStringLiteral("/dati/Mov.dat")), QStringLiteral("/dati/Mov.datTab.txt"));
}

TEST(CodiciUsati, LottiDiCondizioni)
{
    CodiciUsati causali, conti;
    for (int i = 0; i < 81; ++i) causali.Aggiungi(QString::number(i));
    // A duplicate must not take a place: if kept, it would join '80' in the second batch and
    // change the text checked below.
    causali.Aggiungi(QStringLiteral("1"));
    for (int i = 0; i < 28; ++i) conti.Aggiungi({"04", "01", QString::number(i)});
    const ContestoAzienda sqlite{.db = nullptr, .connessione = QString(), .dialetto = Dialetto::Sqlite};
    EXPECT_EQ(causali.Condizioni(sqlite, {"Causale"}).size(), 2);
    // One column allows 80 codes per batch, so the 81st stands alone. Insertion order is kept;
    // sorted as text, '9' would come last.
    EXPECT_EQ(causali.Condizioni(sqlite, {"Causale"})[1], QStringLiteral("\"Causale\" = '80'"));
    EXPECT_EQ(conti.Condizioni(sqlite, {"Gruppo", "Mastro", "Conto"}).size(), 2);
    conti = {};
    // With three columns 27 keys still fit one batch, while the 28 above needed two.
    for (int i = 0; i < 27; ++i) conti.Aggiungi({"04", "01", QString::number(i)});
    EXPECT_EQ(conti.Condizioni(sqlite, {"Gruppo", "Mastro", "Conto"}).size(), 1);
}

ISTANZIA_SU_MOTORE(GenericoTest);

}  // namespace
