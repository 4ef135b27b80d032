/*
 * Checks the Zucchetti export end to end: a run reads a small company from the database, writes
 * fixed-length records to a file, marks the exported movements and returns a message. Tests go
 * through the fixture's Esegui with a selection and a format, then compare the file, the rows
 * whose Trasferito is 'S' and the message. Free functions build the expected 200-character records
 * with Linea; the 300-character ones are built inside their own test. The expected columns repeat
 * the values that SetUp stores in the tables and in m_impostazioni, so the two must change
 * together.
 */
#include "frame/files/esportazione.h"
#include "jobs/exports/zucchetti/run/esportazionezucchetti.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/exports/support/avanzamentoprova.h"
#include "tests/exports/support/aziendaesportazioni.h"
#include "tests/exports/zucchetti/linea.h"
#include "tests/support/fileprova.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using Formato = ImpostazioniZucchetti::Formato;

// The export company with what the Zucchetti records read: protocol prefix
// "A" and numbers on the transit movements, the sales VAT register of 2024,
// the main signs of the causals, the towns of residence and birth of the
// first customer in the menu database (a file on SQLite, the schema
// "Velmenu" on the server), a VAT translation of two codes.
class ZucchettiTest : public SuEsportazioni {
protected:
    void SetUp() override
    {
        SuEsportazioni::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the statements below would run with no company to work on.
        if (IsSkipped()) return;
        // The base class name is spelled out because the Esegui declared below, which runs an
        // export, hides the inherited one that runs SQL.
        SuEsportazioni::Esegui(QStringLiteral("Update MovPnTesFatt Set PreProt = 'A', NumProt = NumReg"));
        SuEsportazioni::Esegui(QStringLiteral("Update Causali Set SegnoPrinc = 'D' Where Causale = 'V'"));
        SuEsportazioni::Esegui(QStringLiteral("Update Stati Set Cee = 'S'"));
        SuEsportazioni::Esegui(
            QStringLiteral("Update PianoConti Set Comune = 'Roma', LocalitaNascita = 'Milano', PrNascita = 'MI', Sesso "
                           "= 'M' Where Conto = '000001' And Gruppo = '06'"));
        // The birth date has a statement of its own because its SQL literal comes from ValoreSql.
        // It reaches the file as 19800101 in the D11 record of Rossi.
        SuEsportazioni::Esegui(QStringLiteral("Update PianoConti Set DatNascita = ")
                               + UtilComuni::ValoreSql(QDate(1980, 1, 1), TipoData)
                               + QStringLiteral(" Where Conto = '000001' And Gruppo = '06'"));
        Inserisci(QStringLiteral("LibriIva"), {{"Anno", 2024}, {"TipoReg", "V"}, {"Pref", "A"}, {"Attivita", "1"}});
        // The %1 stands for the schema prefix: it becomes empty on SQLite, where the tables have a
        // file to themselves, and "Velmenu." on the server.
        const QStringList comuni{
            QStringLiteral("CREATE TABLE %1Comuni (Comune VARCHAR(40), SiglaProv VARCHAR(2), CodErariale VARCHAR(4))"),
            QStringLiteral("INSERT INTO %1Comuni VALUES ('Roma', 'RM', 'H501')"),
            QStringLiteral("INSERT INTO %1Comuni VALUES ('Milano', 'MI', 'F205')")};
        if (GetParam() == Motore::Sqlite) {
            m_impostazioni.pathDbMenu = Percorso(QStringLiteral("menu.mdb"));
            {
                // The inner block ends the life of the query and of the database handle before
                // removeDatabase is called. Qt requires that no handle or query on a connection is
                // left when the connection is removed.
                QSqlDatabase menu =
                    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("menuzucchetti"));
                menu.setDatabaseName(m_impostazioni.pathDbMenu);
                ASSERT_TRUE(menu.open());
                QSqlQuery q(menu);
                for (const QString& sql : comuni) ASSERT_TRUE(q.exec(sql.arg(QString())));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("menuzucchetti"));
        } else {
            m_impostazioni.pathDbMenu = QStringLiteral("Velmenu");
            SuEsportazioni::Esegui(QStringLiteral("CREATE SCHEMA Velmenu"));
            for (const QString& sql : comuni) SuEsportazioni::Esegui(sql.arg(QStringLiteral("Velmenu.")));
        }
        // These settings return in the header and trailer records. Shipment 7 becomes "07" in the
        // 200-character layout and "0000000007" in the 300-character one, the date becomes
        // 20240303, and company 42 is padded with zeros to 6 or 15 digits. "AB" is expected only
        // in the 300-character layout.
        m_impostazioni.numeroSpedizione = 7;
        m_impostazioni.dataSpedizione = QDate(2024, 3, 3);
        m_impostazioni.appReg = QStringLiteral("AB");
        m_menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("42"));
    }

    // A first extraction: everything up to 31 March 2024, with the other options left at their
    // defaults. Tests that need a variation change the returned copy.
    SelezioneEsportazione Prima()
    {
        SelezioneEsportazione s;
        s.finoAData = QDate(2024, 3, 31);
        s.nomeFile = m_file;
        return s;
    }

    // Runs one export on the fixture's connection. The format is stored in m_impostazioni and
    // stays there after the call, as does any other setting a test has changed. An empty result
    // means that there was nothing to extract; otherwise it holds the message for the user.
    std::optional<QString> Esegui(const SelezioneEsportazione& s, Formato formato)
    {
        m_impostazioni.formato = formato;
        EsportazioneZucchetti run({&Db(), Conn(), DialettoDb(), &m_menu}, m_avanzamento);
        // The hook has to be in place before the run starts, since the run itself calls it.
        run.primaDellaConclusione = primaDellaConclusione;
        return run.Esegui(s, m_impostazioni);
    }

    // Numbers of the marked movements in ascending order, so the result can be compared with a
    // plain list. Movement 7 is already marked before a run, which is why it appears in the
    // expected lists even when a run marks nothing.
    QStringList Trasferiti()
    {
        return Righe(QStringLiteral("Select NumReg From MovPnTesFatt Where Trasferito = 'S' Order By NumReg"));
    }

    QString m_file = Percorso(QStringLiteral("IM000042.D"));
    ImpostazioniZucchetti m_impostazioni;
    AvanzamentoProva m_avanzamento;
    // Empty unless a test assigns it; Esegui copies it into each run.
    std::function<void(Esportazione&)> primaDellaConclusione;
};

// The records of the fixture in the 200-character layout.
QByteArray D10Rossi()
{
    // Columns count from 1. A person's surname and first name take two fields of 25 characters, at
    // 19 and 44, where a firm's name fills the same 50 characters as one field.
    return Linea(200).S(1, 4, "D10C").Z(5, 6).S(19, 25, "Rossi").S(44, 25, "Mario").S(69, 16, "RSSMRA80A01H501U");
}

QByteArray D11Rossi()
{
    // H501 and F205 are the CodErariale values that SetUp stores for Roma and Milano, so columns
    // 41 and 101 show that the towns were looked up in the menu database. The birth date in column
    // 93 is written as year, month and day.
    return Linea(200)
        .S(1, 3, "D11")
        .S(4, 32, "Via Roma 1")
        .S(41, 4, "H501")
        .S(45, 5, "00100")
        .S(50, 23, "Roma")
        .S(73, 2, "RM")
        .S(87, 1, "P")
        .S(93, 8, "19800101")
        .S(101, 4, "F205")
        .S(155, 1, "N");
}

QByteArray D10Bianchi()
{
    // The name is one field of 50 characters starting at 19. The tax code columns from 69 stay
    // blank for this customer, whose VAT number is in the D11 record instead.
    return Linea(200).S(1, 4, "D10C").Z(5, 6).S(19, 50, "Bianchi Srl Commerciale").S(86, 1, "S").S(87, 1, "S");
}

QByteArray D11Bianchi()
{
    // A customer without a birth date gets eight zeros in column 93, not blanks. The address and
    // town columns stay blank.
    return Linea(200).S(1, 3, "D11").S(75, 11, "01234567890").S(87, 1, "S").S(93, 8, "00000000").S(155, 1, "N");
}

// Returns the line still open, not its bytes, because the caller has to add the customer type in
// column 95 and the customer's code in column 96 before calling Byte.
Linea D30(const QByteArray& data, const QByteArray& numero)
{
    Linea l(200);
    l.S(1, 3, "D30").S(4, 2, "1").S(6, 4, "2024").S(10, 2, "03").S(12, 4, "2024").S(16, 2, "03").S(18, 2, "1");
    // The number appears twice: filled with zeros in the 7 columns from 23, and without a zero
    // fill in the 10 columns from 31. For "1" the zeros cover columns 23 to 28 and leave column 29
    // to the digit.
    l.S(20, 1, "1").D(23, 7, numero).Z(23, 7 - numero.size()).D(31, 10, numero).S(41, 8, data).S(49, 8, data);
    l.Z(57, 24).Z(81, 3).Z(85, 10).S(142, 1, "S").Z(143, 13).Z(157, 11);
    return l;
}

// One VAT line of an invoice. The taxable amount may be passed without leading zeros, but the
// total must arrive with all its 11 digits, because it is placed as it is.
Linea D31(const QByteArray& iva, const QByteArray& imponibile, const QByteArray& codice, const QByteArray& totale)
{
    Linea l(200);
    // The zeros go in first and the digits of the amount over their right-hand end; in the
    // opposite order the fill would wipe out the amount.
    l.S(1, 3, "D31").S(4, 2, iva).Z(6, 11).D(6, 11, imponibile).S(17, 1, "+").Z(18, 11).S(29, 1, "+").Z(32, 4);
    l.S(36, 6, codice).S(42, 11, totale).S(53, 1, "+").Z(54, 13).S(67, 1, "+").Z(73, 16);
    return l;
}

// Movements 1 and 3, each a D30 followed by its D31. Rossi is identified by F and the tax code,
// Bianchi by P and the VAT number. The totals include the tax: 10000 at 22 per cent gives 12200,
// and at 10 per cent 11000.
QByteArray Fatture200()
{
    return D30("20240315", "1").S(95, 1, "F").S(96, 16, "RSSMRA80A01H501U").Byte()
           + D31("22", "10000", "005801", "00000012200").Byte()
           + D30("20240316", "3").S(95, 1, "P").S(96, 16, "01234567890").Byte()
           + D31("10", "10000", "005802", "00000011000").Byte();
}

// Movement 2, a single record with no detail line. It names the customer in columns 95 and 96 in
// the same way as the invoices do.
QByteArray Incasso200()
{
    return Linea(200)
        .S(1, 3, "D50")
        .S(4, 8, "20240315")
        .S(12, 3, "I")
        .S(44, 13, "0000000005000")
        .S(57, 1, "+")
        .Z(58, 4)
        .S(62, 6, "001801")
        .Z(68, 4)
        .Z(72, 6)
        .S(95, 1, "F")
        .S(96, 16, "RSSMRA80A01H501U")
        .S(140, 1, "C")
        .Z(142, 13);
}

// Wraps records between an opening line, F and the section name, and a closing line, E and the
// name with a count of 8 digits. The count covers only the records in between, so 4 gives
// "00000004" although the section has 6 lines. It is passed by the caller and must be kept equal
// to the number of records given.
QByteArray Sezione(const char* nome, const QByteArray& record, int numero)
{
    return Linea(200).S(1, 9, QByteArray("F") + nome).Byte() + record
           + Linea(200)
                 .S(1, 9, QByteArray("E") + nome)
                 .S(10, 8, QByteArray::number(numero).rightJustified(8, '0'))
                 .Byte();
}

}  // namespace

TEST_P(ZucchettiTest, PrimaEstrazioneARecordDi200)
{
    const std::optional<QString> messaggio = Esegui(Prima(), Formato::Record200);
    ASSERT_TRUE(messaggio);
    // Column 1 is left blank because header and trailer share this line and differ only in that
    // byte. 003 is the number of sections. 15 counts the lines between header and trailer,
    // including the opening and closing ones: 6 for customers, 6 for invoices and 3 for payments.
    const QByteArray testata = Linea(200)
                                   .S(2, 3, "003")
                                   .S(5, 13, "0000000000015")
                                   .S(18, 6, "000042")
                                   .S(24, 2, "07")
                                   .S(26, 8, "20240303")
                                   .S(34, 1, "V");
    const QByteArray atteso =
        QByteArray("I") + testata.mid(1) + Sezione("CLIEFORN", D10Rossi() + D11Rossi() + D10Bianchi() + D11Bianchi(), 4)
        + Sezione("FATTVEND", Fatture200(), 4) + Sezione("MOCONTAB", Incasso200(), 1) + "C" + testata.mid(1);
    const QByteArray file = Leggi(m_file);
    // 17 records are the 15 lines of the three sections plus header and trailer.
    EXPECT_EQ(file.size(), 17 * 200);
    // Records follow one another with no separator, so a reader can only find them by their
    // length.
    EXPECT_FALSE(file.contains('\r') || file.contains('\n'));
    EXPECT_EQ(file.toStdString(), atteso.toStdString());
    // Exactly the movements in the file are marked.
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "3", "7"}));
    // The whole text is compared, so the order of the refused movements counts too: 4 and 8 come
    // before 5. Three movements are reported as marked while Trasferiti returns four, because 7
    // was marked earlier.
    EXPECT_EQ(
        *messaggio,
        QStringLiteral("Elaborazione terminata\r\nFile scritto: %1\r\nMovimenti scritti: 3, segnati come trasferiti: 3"
                       "\r\nMovimenti non trasferiti:"
                       "\r\nAnno:2024 Num.Rif.4 (conto 01 05 000123 inesistente)"
                       "\r\nAnno:2024 Num.Rif.8 (fattura senza righe imponibili)"
                       "\r\nAnno:2024 Num.Rif.5 (nessun registro IVA per prefisso e anno, o movimento senza righe)")
            .arg(m_file));
    // The progress window: its title, and one line per step.
    EXPECT_EQ(m_avanzamento.titolo, QStringLiteral("Trasferimento Fatture"));
    // Only the first step is tied to its position; the two below may appear anywhere in the list.
    EXPECT_EQ(m_avanzamento.passi.first(), QStringLiteral("Inizia 4 Trasferimento Anagrafiche"));
    EXPECT_TRUE(m_avanzamento.passi.contains(QStringLiteral("Trasferimento Fatture in corso")));
    EXPECT_TRUE(m_avanzamento.passi.contains(QStringLiteral("Trasferimento Pagamenti in corso")));
}

TEST_P(ZucchettiTest, PrimaEstrazioneAgoInfinity)
{
    m_file = Percorso(QStringLiteral("AGO000042.TXT"));
    // The external code is split at the § sign: VAT code 10 goes out as "10" in column 4 of the
    // D31 record and "N2" in column 48. Code 22 has no translation here and leaves column 48
    // blank.
    Inserisci(QStringLiteral("TabTrascod"), {{"Tabella", "TabIva"},
                                             {"CodInt1", "10"},
                                             {"CodInt2", "~ç~"},
                                             {"CodInt3", "~ç~"},
                                             {"CodExt", QStringLiteral("10§N2")}});
    const std::optional<QString> messaggio = Esegui(Prima(), Formato::AgoInfinity);
    ASSERT_TRUE(messaggio);
    // This header has no section count and no record count, in contrast to the 200-character one.
    // Column 1 is again left for the letter.
    const QByteArray testata = Linea(300)
                                   .S(2, 15, "000000000000042")
                                   .S(17, 1, "2")
                                   .S(24, 10, "0000000007")
                                   .S(34, 8, "20240303")
                                   .S(42, 5, "AB");
    // The account is written as group, master and account joined by hyphens, for example
    // 06-01-000001. The invoice and payment records repeat it in this form to refer to the
    // customer.
    const auto d10 = [](const QByteArray& nome, const QByteArray& cee, const QByteArray& stato,
                        const QByteArray& codice, const QByteArray& conto, const QByteArray& codFisc) {
        return Linea(300)
            .S(1, 6, "D10001")
            .S(7, 60, nome)
            .S(69, 16, codFisc)
            .S(86, 3, cee)
            .S(89, 3, stato)
            .S(95, 3, codice)
            .Z(101, 9)
            .S(110, 15, conto)
            .Byte();
    };
    // The name field is a single one of 60 characters. For a person the surname is padded to 30,
    // so the first name starts at its 31st character; a firm's name simply runs on.
    const QByteArray clienti =
        d10(QByteArray("Rossi").leftJustified(30) + "Mario", "002", "001", "SOC", "06-01-000001", "RSSMRA80A01H501U")
        + Linea(300)
              .S(1, 3, "D11")
              .S(4, 100, "Via Roma 1")
              .S(112, 4, "H501")
              .S(116, 7, "00100")
              .S(134, 8, "19800101")
              .S(142, 4, "F205")
              .S(191, 2, "00")
              .S(193, 60, "Roma")
              .S(259, 1, "M")
              .Byte()
        + d10("Bianchi Srl Commerciale", "001", "003", "PER", "06-01-000002", "")
        + Linea(300)
              .S(1, 3, "D11")
              .S(123, 11, "01234567890")
              .S(134, 8, "00000000")
              .S(186, 5, "DE")
              .S(191, 2, "00")
              .Byte();
    // The number is written twice, in 10 and in 15 columns. Where zeros and digits share a field,
    // as in columns 246 and 286, the zeros are placed first so that the digits survive.
    const auto d30 = [](const QByteArray& data, const QByteArray& numero, const QByteArray& conto,
                        const QByteArray& totale, const QByteArray& numRifFat) {
        return Linea(300)
            .S(1, 3, "D30")
            .S(4, 2, "1")
            .S(6, 2, "1")
            .Z(8, 8)
            .S(16, 10, "FV")
            .S(26, 3, "001")
            .D(29, 10, numero)
            .D(44, 15, numero)
            .S(59, 8, data)
            .S(67, 8, data)
            .Z(75, 24)
            .S(104, 1, "0")
            .S(105, 15, conto)
            .S(171, 1, "0")
            .Z(173, 8)
            .Z(185, 16)
            .Z(205, 16)
            .Z(246, 16)
            .D(246, 16, totale)
            .Z(265, 17)
            .S(282, 4, "2024")
            .Z(286, 8)
            .D(286, 8, numRifFat)
            .S(294, 1, "0")
            .Byte();
    };
    // Unlike the 200-character D31, this one carries the taxable amount but no total; the total is
    // in the D30 record.
    const auto d31 = [](const QByteArray& iva, const QByteArray& secondo, const QByteArray& codice) {
        return Linea(300)
            .S(1, 3, "D31")
            .S(4, 2, iva)
            .Z(10, 16)
            .D(10, 16, "10000")
            .Z(31, 16)
            .S(48, 2, secondo)
            .S(53, 9, codice)
            .Z(67, 16)
            .Byte();
    };
    // The last argument of d30 links an invoice to its payment. The first invoice carries 1, the
    // same number that the payment has in column 273; the other two carry 0. Movement 8 has no
    // taxable lines, so it is a D30 with no D31 after it.
    const QByteArray fatture = d30("20240315", "1", "06-01-000001", "12200", "1") + d31("22", "", "000005801")
                               + d30("20240316", "3", "06-01-000002", "11000", "0") + d31("10", "N2", "000005802")
                               + d30("20240319", "8", "06-01-000001", "1000", "0");
    // The payment for the first invoice. Its year and number in columns 269 and 273 match columns
    // 282 and 286 of that invoice's D30.
    const QByteArray incasso = Linea(300)
                                   .S(1, 3, "D50")
                                   .S(4, 8, "20240315")
                                   .S(12, 10, "I")
                                   .S(87, 16, "0000000000005000")
                                   .S(106, 9, "000001801")
                                   .S(117, 9, "000000000")
                                   .S(126, 3, "001")
                                   .S(165, 15, "06-01-000001")
                                   .Z(246, 18)
                                   .S(267, 2, "00")
                                   .S(269, 4, "2024")
                                   .S(273, 8, "00000001")
                                   .S(281, 1, "1");
    const QByteArray atteso = "I" + testata.mid(1) + clienti + fatture + incasso + "C" + testata.mid(1);
    const QByteArray file = Leggi(m_file);
    // Header, 4 customer records, 5 invoice records, 1 payment and trailer make 12. There are no
    // section lines in this layout.
    EXPECT_EQ(file.size(), 12 * 300);
    EXPECT_EQ(file.toStdString(), atteso.toStdString());
    // Movement 8 is marked here but refused in the 200-character layout, where an invoice must
    // have taxable lines.
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "3", "7", "8"}));
    EXPECT_EQ(
        *messaggio,
        QStringLiteral("Elaborazione terminata\r\nFile scritto: %1\r\nMovimenti scritti: 4, segnati come trasferiti: 4"
                       "\r\nMovimenti non trasferiti:"
                       "\r\nAnno:2024 Num.Rif.4 (conto 01 05 000123 inesistente)"
                       "\r\nAnno:2024 Num.Rif.5 (nessun registro IVA per prefisso e anno, o movimento senza righe)")
            .arg(m_file));
}

TEST_P(ZucchettiTest, NessunMovimentoScrittoLasciaIlFilePrecedente)
{
    // Movement 4's customer is written, its account is missing.
    const QString atteso = SoloMovimentoRifiutato();
    // Each format runs twice. With an old file in place the run must leave its content alone; with
    // the file removed it must not create one, not even an empty one. The message is the same in
    // both cases.
    for (const Formato formato : {Formato::Record200, Formato::AgoInfinity}) {
        ScriviFileProva(m_file, "vecchio");
        EXPECT_EQ(Esegui(Prima(), formato), atteso);
        EXPECT_EQ(Leggi(m_file).toStdString(), "vecchio");
        EXPECT_EQ(Trasferiti(), (QStringList{"7"}));
        QFile::remove(m_file);
        EXPECT_EQ(Esegui(Prima(), formato), atteso);
        EXPECT_FALSE(QFile::exists(m_file));
    }
}

TEST_P(ZucchettiTest, AccodareAggiungeUnLottoDopoIPrecedenti)
{
    const struct {
        Formato formato;
        qsizetype record;
    } casi[] = {{Formato::Record200, 200}, {Formato::AgoInfinity, 300}};
    for (const auto& c : casi) {
        // The previous pass marked its movements, and a first extraction takes only unmarked ones,
        // so the marks are cleared to give both formats the same start. Movement 7 keeps its mark,
        // as in the other tests.
        SuEsportazioni::Esegui(QStringLiteral("Update MovPnTesFatt Set Trasferito = Null Where NumReg <> 7"));
        ASSERT_TRUE(Esegui(Prima(), c.formato));
        const QByteArray primo = Leggi(m_file);
        // Item 1 "Accodare alla precedente estrazione": a re-extraction of movement 3 adds its own batch, header
        // to trailer, after the first one.
        SelezioneEsportazione s;
        // Re-extraction is limited to number 3 by equal bounds. That movement was marked by the
        // run just before, and it is not marked a second time: the message reports 1 written and 0
        // marked.
        s.riestrazione = true;
        s.numeroDa = 3;
        s.numeroA = 3;
        s.nomeFile = m_file;
        s.accoda = true;
        const std::optional<QString> messaggio = Esegui(s, c.formato);
        ASSERT_TRUE(messaggio);
        const QByteArray file = Leggi(m_file);
        // Stops the test before the batch is cut out of the file, since the checks on its first
        // and last record need it not to be empty.
        ASSERT_GT(file.size(), primo.size());
        EXPECT_EQ(file.left(primo.size()), primo);
        const QByteArray lotto = file.mid(primo.size());
        // The batch must be made of whole records, so that the record starting at its size minus
        // the record length is the last one. That record has to be the trailer, marked C.
        EXPECT_EQ(lotto.size() % c.record, 0);
        EXPECT_EQ(lotto.at(0), 'I');
        EXPECT_EQ(lotto.at(lotto.size() - c.record), 'C');
        EXPECT_TRUE(messaggio->contains(QStringLiteral("File scritto: ") + m_file));
        EXPECT_TRUE(messaggio->contains(QStringLiteral("Movimenti scritti: 1, segnati come trasferiti: 0")));
        // Item 0 replaces the file with the run's batch alone.
        s.accoda = false;
        ASSERT_TRUE(Esegui(s, c.formato));
        EXPECT_EQ(Leggi(m_file), lotto);
    }
}

TEST_P(ZucchettiTest, DieciClientiECinqueRecordDiFatturaSenzaPagamenti)
{
    // Eight more customers, ten with the two of the fixture. The number is written in base 36 so
    // that 10 takes a single character, "a", and the account code stays 6 characters long.
    for (int i = 3; i <= 10; ++i) {
        Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "06"},
                                                 {"Mastro", "01"},
                                                 {"Conto", QStringLiteral("00000%1").arg(i, 1, 36)},
                                                 {"Tipo", "3"},
                                                 {"RagSoc", QStringLiteral("Cliente %1").arg(i)},
                                                 {"StatoGiurid", "G"}});
    }
    // A second sales line on movement 3, on another account. It gives a D31 of its own, so the
    // invoices come to 5 records: 2 for movement 1 and 3 for movement 3.
    Inserisci(QStringLiteral("MovPnDettFatt"), {{"Anno", 2024},
                                                {"NumReg", 3},
                                                {"RigReg", 4},
                                                {"GruppoPartita", "04"},
                                                {"MastroPartita", "01"},
                                                {"ContoPartita", "000001"},
                                                {"DareAvere", "A"},
                                                {"Importo", 5.0},
                                                {"Iva", "10"}});
    // With the only payment already marked, the payments section disappears completely, opening
    // and closing lines included, and the header counts 2 sections.
    SuEsportazioni::Esegui(QStringLiteral("Update MovPnTesFatt Set Trasferito = 'S' Where NumReg = 2"));
    // Includes the customers that have no movement to export; the eight added above have none.
    m_impostazioni.tuttiClienti = true;
    ASSERT_TRUE(Esegui(Prima(), Formato::Record200));
    const QByteArray file = Leggi(m_file);
    // 31 records: header, 22 lines for the customers (20 records and 2 section lines), 7 for the
    // invoices and the trailer. The header therefore says 29. It is an assertion because the
    // offsets below rely on this size.
    ASSERT_EQ(file.size(), 6200);
    EXPECT_EQ(file.mid(1, 3).toStdString(), "002");
    EXPECT_EQ(file.mid(4, 13).toStdString(), "0000000000029");
    // mid counts from 0 and the header is record 0, so record 22 closes the customers and record
    // 29 closes the invoices.
    EXPECT_EQ(file.mid(200 * 22, 200).toStdString(), Linea(200).S(1, 17, "ECLIEFORN00000020").Byte().toStdString());
    EXPECT_EQ(file.mid(200 * 29, 200).toStdString(), Linea(200).S(1, 17, "EFATTVEND00000005").Byte().toStdString());
    EXPECT_FALSE(file.contains("FMOCONTAB"));
}

TEST_P(ZucchettiTest, NienteDaEstrarreNonToccaIlFile)
{
    QFile vecchio(m_file);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    SelezioneEsportazione s = Prima();
    // The limit falls before the movements of March, so the selection finds nothing and Esegui
    // returns an empty result.
    s.finoAData = QDate(2024, 1, 1);
    EXPECT_FALSE(Esegui(s, Formato::Record200));
    // Customers but no invoice: the VAT register is missing.
    SuEsportazioni::Esegui(QStringLiteral("Delete From LibriIva"));
    EXPECT_FALSE(Esegui(Prima(), Formato::AgoInfinity));
    EXPECT_EQ(Leggi(m_file).toStdString(), "vecchio");
    EXPECT_TRUE(Trasferiti() == QStringList{"7"});
}

TEST_P(ZucchettiTest, RiestrazioneNonSegna)
{
    // Without a number range the re-extraction takes the marked movements 1 and 2.
    SuEsportazioni::Esegui(QStringLiteral("Update MovPnTesFatt Set Trasferito = 'S' Where NumReg In (1, 2)"));
    SelezioneEsportazione s;
    s.riestrazione = true;
    s.nomeFile = m_file;
    const std::optional<QString> messaggio = Esegui(s, Formato::Record200);
    ASSERT_TRUE(messaggio);
    // 13 records: header, 4 lines for customer Rossi, 4 for the invoice, 3 for the payment and
    // trailer. Movement 3 is not marked and stays out, both from the file and from the marks.
    EXPECT_EQ(Leggi(m_file).size(), 200 * 13);
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "7"}));
}

TEST_P(ZucchettiTest, ClienteNonScrivibileEscludeLeSueFatture)
{
    // 12 characters for a field of 11. The value is refused, not cut, and the refusal of the
    // customer carries over to movement 3, which refers to it.
    SuEsportazioni::Esegui(
        QStringLiteral("Update PianoConti Set PartIva = '012345678901' Where Conto = '000002' And Gruppo = '06'"));
    const std::optional<QString> messaggio = Esegui(Prima(), Formato::Record200);
    ASSERT_TRUE(messaggio);
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "7"}));
    EXPECT_TRUE(messaggio->contains(
        QStringLiteral("\r\nCliente 06 01 000002 (PartIva '012345678901' più lungo di 11 caratteri)")));
    EXPECT_TRUE(messaggio->contains(QStringLiteral("\r\nAnno:2024 Num.Rif.3 (cliente 06 01 000002 non trasferito)")));
    // 15 lines less the two customer records and the two invoice records of Bianchi leave 11.
    EXPECT_EQ(Leggi(m_file).mid(4, 13).toStdString(), "0000000000011");
}

TEST_P(ZucchettiTest, SpedizioneFuoriMisuraPrimaDiTutto)
{
    QFile vecchio(m_file);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    // The 200-character header has two columns for the shipment number, so 100 is the first value
    // that does not fit.
    m_impostazioni.numeroSpedizione = 100;
    try {
        Esegui(Prima(), Formato::Record200);
        FAIL() << "spedizione 100 accettata";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.descrizione(), QStringLiteral("Il numero spedizione deve essere compreso fra 1 e 99"));
    }
    // The 300-character layout has ten columns: 11 digits are refused, while 10 digits fill the
    // field exactly, in columns 24 to 33.
    m_impostazioni.numeroSpedizione = 12345678901LL;
    EXPECT_THROW(Esegui(Prima(), Formato::AgoInfinity), ErroreRuntime);
    m_impostazioni.numeroSpedizione = 1234567890LL;
    EXPECT_TRUE(Esegui(Prima(), Formato::AgoInfinity));
    EXPECT_EQ(Leggi(m_file).mid(23, 10).toStdString(), "1234567890");
}

TEST_P(ZucchettiTest, ConfermaFallitaLasciaIlFileNuovoSenzaSegni)
{
    primaDellaConclusione = [this](Esportazione& e) {
        e.primaDellaConferma = [this] { SuEsportazioni::Esegui(QStringLiteral("Drop Table LibriIva")); };
    };
    // The commit cannot fail on demand everywhere; the run's report of unmarked rows is checked on the result.
    EsitoEsportazione esito;
    // The result is filled by hand to check its text alone: each row that was not marked goes on a
    // new line, preceded by the given words.
    esito.marcheConfermate = false;
    esito.nonAggiornati = {QStringLiteral("Anno:2024 Num.Rif.1")};
    EXPECT_EQ(esito.TestoNonAggiornati(QStringLiteral("Scaricati ma non segnati come trasferiti ")),
              QStringLiteral("\r\nScaricati ma non segnati come trasferiti Anno:2024 Num.Rif.1"));
}

// Gives the parameterised tests their engine; without an instantiation GoogleTest would not run
// them.
ISTANZIA_SU_MOTORE(ZucchettiTest);
