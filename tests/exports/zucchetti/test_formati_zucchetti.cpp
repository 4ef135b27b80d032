/*
 * Checks the fixed-width accounting records byte by byte, first the helpers that format amounts,
 * dates and names, then the records built from them. Two layouts are covered: RecordZucchetti with
 * records of 200 bytes and RecordAgo with records of 300. The builders Persona, Fattura and
 * Incasso supply valid input, and each test changes the few fields it is about. Expected records
 * are drawn with Linea, whose positions start at 1, while mid and at on the result count from 0,
 * so position 6 of a second 200-byte record is read at 200 + 5.
 */
#include "frame/files/erroredato.h"
#include "jobs/exports/zucchetti/run/formatizucchetti.h"
#include "jobs/exports/zucchetti/run/recordago.h"
#include "jobs/exports/zucchetti/run/recordzucchetti.h"
#include "tests/exports/zucchetti/linea.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace FormatiZucchetti;

namespace {

// A text that is not a valid amount is reported as a failure, but the test goes on with the value
// left in c.
Currency C(const char* testo)
{
    Currency c;
    EXPECT_TRUE(Currency::fromText(QString::fromLatin1(testo), c)) << testo;
    return c;
}

// Turns bytes into std::string so that a mismatch is printed as readable text, blanks included.
std::string S(const QByteArray& b)
{
    return b.toStdString();
}

}  // namespace

TEST(FormatiZucchetti, ImportiInCentesimiDalValore)
{
    // Amounts become cents without a separator and with at least three digits, so 0.07 gives 007
    // and -0.5 gives -050. Zero itself gives an empty text, while 0.004 is not zero and so gives
    // 000.
    const struct {
        const char* valore;
        const char* atteso;
    } casi[] = {{"1234.5", "123450"}, {"0.07", "007"}, {"0.1", "010"},   {"-3", "-300"},
                {"0.004", "000"},     {"0", ""},       {"-0.5", "-050"}, {"1000000", "100000000"}};
    for (const auto& c : casi) EXPECT_EQ(NumeriDbl(C(c.valore)), QString::fromLatin1(c.atteso)) << c.valore;
    // Centesimi drops the sign, which leaves the caller to write it elsewhere in the record.
    EXPECT_EQ(Centesimi(C("-12.34")), QStringLiteral("1234"));
}

TEST(FormatiZucchetti, DateENumeri)
{
    EXPECT_EQ(DataZeriSeVuoto(QDate(2024, 3, 3)), QStringLiteral("20240303"));
    EXPECT_EQ(DataZeriSeVuoto(QDate(1999, 12, 25)), QStringLiteral("19991225"));
    EXPECT_EQ(DataZeriSeVuoto(QVariant()), QStringLiteral("00000000"));
    // Year 100 is a valid QDate, yet it is written as zeros just like a missing value.
    EXPECT_EQ(DataZeriSeVuoto(QDate(100, 1, 1)), QStringLiteral("00000000"));
    EXPECT_EQ(NumeriInt(7), QStringLiteral("7"));
    EXPECT_EQ(NumeriInt(-56), QStringLiteral("-56"));
    // Zero gives an empty text here too, so a field that needs zeros must be padded by whoever
    // writes it.
    EXPECT_EQ(NumeriInt(0), QString());
}

TEST(FormatiZucchetti, DivisioneDelNome)
{
    // A hyphen or underscore wins over a blank that comes earlier; only without them does the
    // first blank divide. One separator is removed and the rest stays: A-B-C gives A and B-C, and
    // AAA - BBB keeps the blanks on both sides. Without a separator the second part is empty.
    const struct {
        const char* descr;
        const char* cogno;
        const char* nome;
    } casi[] = {{"ROSSI-MARIO", "ROSSI", "MARIO"},
                {"DE LUCA_ANNA", "DE LUCA", "ANNA"},
                {"DE LUCA-ANNA MARIA", "DE LUCA", "ANNA MARIA"},
                {"A-B-C", "A", "B-C"},
                {"VERDI GIUSEPPE", "VERDI", "GIUSEPPE"},
                {"ROSSI  MARIO", "ROSSI", " MARIO"},
                {"BIANCHI", "BIANCHI", ""},
                {"-MARIO", "", "MARIO"},
                {"ROSSI-", "ROSSI", ""},
                {"AAA - BBB", "AAA ", " BBB"},
                {"", "", ""}};
    for (const auto& c : casi) {
        QString cogno, nome;
        ElabCognoNome(QString::fromLatin1(c.descr), cogno, nome);
        EXPECT_EQ(cogno, QString::fromLatin1(c.cogno)) << c.descr;
        EXPECT_EQ(nome, QString::fromLatin1(c.nome)) << c.descr;
    }
}

namespace {

ClienteZucchetti Persona()
{
    ClienteZucchetti c;
    c.gruppo = QStringLiteral("06");
    c.mastro = QStringLiteral("01");
    c.conto = QStringLiteral("000001");
    // The leading blank is deliberate input: the records must start the name at its first letter.
    c.ragSoc = QStringLiteral(" ROSSI-MARIO");
    c.statoGiurid = QStringLiteral("F");
    c.codFisc = QStringLiteral("RSSMRA80A01H501U");
    // The two town codes differ, so a record that takes the wrong one is noticed.
    c.codErariale = QStringLiteral("H501");
    c.codErarialeNascita = QStringLiteral("F205");
    c.ceeAssente = true;
    c.datNascita = QDate(1980, 1, 1);
    c.sesso = QStringLiteral("M");
    return c;
}

}  // namespace

TEST(RecordZucchetti, NomeInteroODiviso)
{
    ClienteZucchetti c = Persona();
    QByteArray r = RecordZucchetti::Cliente(c);
    // A customer takes two records of 200 bytes returned as one array, so offsets written as 200 +
    // n fall in the second.
    ASSERT_EQ(r.size(), 400);
    EXPECT_EQ(S(r.mid(18, 50)), S(QByteArray("ROSSI").leftJustified(25) + QByteArray("MARIO").leftJustified(25)));
    EXPECT_EQ(r.at(86), ' ');
    EXPECT_EQ(S(r.mid(68, 16)), "RSSMRA80A01H501U");
    EXPECT_EQ(r.at(200 + 86), 'P');
    EXPECT_EQ(S(r.mid(200 + 40, 4)), "H501");
    EXPECT_EQ(S(r.mid(200 + 100, 4)), "F205");  // the town of birth, not of residence
    EXPECT_EQ(S(r.mid(200 + 92, 8)), "19800101");

    // With status g the name is not divided: it fills the 50 bytes, hyphen included, where status
    // F gave two halves of 25. The tax code field is left blank in this case.
    c.statoGiurid = QStringLiteral("g");
    c.codFisc = QStringLiteral("01234567890");
    r = RecordZucchetti::Cliente(c);
    EXPECT_EQ(S(r.mid(18, 50)), S(QByteArray("ROSSI-MARIO").leftJustified(50)));
    EXPECT_EQ(r.at(86), 'S');
    EXPECT_EQ(S(r.mid(68, 16)), std::string(16, ' '));
    EXPECT_EQ(r.at(200 + 86), 'S');

    c.statoGiurid = QStringLiteral("F");
    // In the 300-byte layout a blank does not divide the name, which stays whole over 60 bytes.
    // The hyphen further down does, giving two halves of 30.
    c.ragSoc = QStringLiteral("ROSSI MARIO");
    r = RecordAgo::Cliente(c);
    ASSERT_EQ(r.size(), 600);
    EXPECT_EQ(S(r.mid(6, 60)), S(QByteArray("ROSSI MARIO").leftJustified(60)));
    EXPECT_EQ(S(r.mid(94, 3)), "PER");
    EXPECT_EQ(r.at(300 + 258), 'M');
    c.ragSoc = QStringLiteral("ROSSI-MARIO");
    r = RecordAgo::Cliente(c);
    EXPECT_EQ(S(r.mid(6, 60)), S(QByteArray("ROSSI").leftJustified(30) + QByteArray("MARIO").leftJustified(30)));
    EXPECT_EQ(S(r.mid(94, 3)), "SOC");
    EXPECT_EQ(S(r.mid(300 + 141, 4)), "F205");
}

namespace {

RigaZucchetti Riga(int rigReg, const char* dareAvere, const char* importo, const char* conto)
{
    RigaZucchetti r;
    r.rigReg = rigReg;
    r.dareAvere = QString::fromLatin1(dareAvere);
    r.importo = C(importo);
    r.contoEsiste = true;
    // The account must be three parts separated by single blanks, since the parts are then taken
    // by index without a check.
    const QStringList parti = QString::fromLatin1(conto).split(u' ');
    r.gruppo = parti[0];
    r.mastro = parti[1];
    r.conto = parti[2];
    // Group 06 marks a customer row, which gets type 3 and no transcoding; any other group gets
    // type 1 and the code 5801.
    r.tipo = r.gruppo == QLatin1String("06") ? QStringLiteral("3") : QStringLiteral("1");
    r.codTrascodifica = r.tipo == QLatin1String("3") ? QString() : QStringLiteral("5801");
    return r;
}

// The rows balance: the customer's 183 on the debit side equals 100 and 50 of taxable goods and
// services plus 33 of tax, itself 22 and 11. Tests that change one amount give up this balance on
// purpose.
MovimentoZucchetti Fattura()
{
    MovimentoZucchetti m;
    m.anno = 2024;
    m.numReg = 1;
    m.dataReg = QDate(2024, 3, 15);
    m.dataDoc = QDate(2024, 3, 14);
    m.numProt = 12;
    m.annoFat = 2024;
    m.numRifFat = 17;
    m.attivitaTradotta = QStringLiteral("1");
    m.prefissoTradotto = QStringLiteral("A");
    m.causaleTradotta = QStringLiteral("FV");
    m.segnoPrinc = QStringLiteral("D");
    RigaZucchetti cliente = Riga(1, "D", "183", "06 01 000001");
    cliente.codFisc = QStringLiteral("RSSMRA80A01H501U");
    RigaZucchetti merce = Riga(2, "A", "100", "04 01 000001");
    merce.iva = QStringLiteral("22");
    // Two codes in one value, parted by §. The 300-byte record writes them in two separate fields;
    // tests of the 200-byte record put a plain 22 here first.
    merce.ivaTradotta = QStringLiteral("22§N1");
    merce.imposta = C("22");
    merce.beneServizio = QStringLiteral("B");
    RigaZucchetti iva = Riga(3, "A", "33", "05 01 000001");
    iva.forzatura = QStringLiteral("i");
    RigaZucchetti servizi = Riga(4, "A", "50", "04 01 000002");
    servizi.iva = QStringLiteral("22");
    servizi.ivaTradotta = QStringLiteral("22");
    servizi.imposta = C("11");
    servizi.codTrascodifica = QStringLiteral("5802");
    servizi.beneServizio = QStringLiteral("s");
    m.righe = {cliente, merce, iva, servizi};
    return m;
}

}  // namespace

TEST(RecordZucchetti, FatturaConDueRigheImponibiliEUnaRigaIva)
{
    qint64 record = 0;
    MovimentoZucchetti m = Fattura();
    m.righe[1].ivaTradotta = QStringLiteral("22");
    const QByteArray r = RecordZucchetti::Fattura(m, record);
    // One D30 and one D31 for each taxable row make 3; the tax row gets no record of its own.
    EXPECT_EQ(record, 3);
    ASSERT_EQ(r.size(), 600);
    Linea d30(200);
    d30.S(1, 3, "D30").S(4, 2, "1").S(6, 4, "2024").S(10, 2, "03").S(12, 4, "2024").S(16, 2, "03").S(18, 2, "A");
    d30.S(20, 1, "1").S(23, 7, "0000012").D(31, 10, "12").S(41, 8, "20240315").S(49, 8, "20240314");
    d30.Z(57, 24).Z(81, 3).Z(85, 4).Z(89, 6).S(95, 1, "F").S(96, 16, "RSSMRA80A01H501U").S(142, 1, "S");
    d30.Z(143, 2).Z(145, 11).Z(157, 11);
    Linea d31(200);
    // D puts the digits at the right end of the field and Z then fills what is left: 10000 takes
    // positions 12 to 16 and the zeros 6 to 11, giving 00000010000. The tax works alike, with 2200
    // at 25 to 28.
    d31.S(1, 3, "D31").S(4, 2, "22").D(6, 11, "10000").Z(6, 6).S(17, 1, "+").D(18, 11, "2200").Z(18, 7);
    d31.S(29, 1, "+").Z(32, 4).S(36, 6, "005801").Z(42, 11).S(53, 1, "+").Z(54, 13).S(67, 1, "+").Z(73, 16);
    d31.S(89, 1, "N");
    Linea ultima = d31;
    ultima.S(1, 3, "D31").S(4, 2, "22").S(6, 11, "00000005000").S(18, 11, "00000001100").S(36, 6, "005802");
    // Only the last D31 carries the invoice total, 18300 cents at position 42; the one before has
    // zeros there.
    ultima.S(42, 11, "00000018300").S(89, 1, "S");
    EXPECT_EQ(S(r.left(200)), S(d30));
    EXPECT_EQ(S(r.mid(200, 200)), S(d31));
    EXPECT_EQ(S(r.mid(400, 200)), S(ultima));
}

TEST(RecordZucchetti, ImportiNegativiPortanoIlSegnoOpposto)
{
    MovimentoZucchetti m = Fattura();
    m.righe[1].ivaTradotta = QStringLiteral("22");
    m.righe[1].importo = C("-100");  // a discount row
    m.righe[0].importo = C("-10");
    qint64 record = 0;
    const QByteArray r = RecordZucchetti::Fattura(m, record);
    // The digits are always the absolute value and the sign follows in the next byte. The tax of
    // this row is still positive, so amount and tax carry different signs.
    EXPECT_EQ(S(r.mid(200 + 5, 12)), "00000010000-");
    EXPECT_EQ(S(r.mid(200 + 17, 12)), "00000002200+");
    EXPECT_EQ(S(r.mid(400 + 41, 12)), "00000001000-");

    // With the main sign on the credit side the signs turn over: the same -100 is now written with
    // a plus and its tax of 22 with a minus. The year and month of the original document are
    // filled in as well.
    m.segnoPrinc = QStringLiteral("A");
    m.dataDocOrig = QDate(2023, 11, 2);
    const QByteArray nota = RecordZucchetti::Fattura(m, record);
    EXPECT_EQ(nota.at(19), '2');
    EXPECT_EQ(S(nota.mid(184, 6)), "202311");
    EXPECT_EQ(S(nota.mid(200 + 5, 12)), "00000010000+");
    EXPECT_EQ(S(nota.mid(200 + 17, 12)), "00000002200-");
}

TEST(RecordZucchetti, FatturaSenzaRigheImponibiliRifiutata)
{
    MovimentoZucchetti m = Fattura();
    // Only the customer and the tax row remain, so there is no row to make a D31 from.
    m.righe = {m.righe[0], m.righe[2]};
    qint64 record = 0;
    try {
        RecordZucchetti::Fattura(m, record);
        FAIL() << "fattura accettata";
    } catch (const ErroreDato& e) {
        EXPECT_EQ(e.Motivo(), QStringLiteral("fattura senza righe imponibili"));
    }
    // AGO Infinity carries the total on its D30: the invoice is one record.
    EXPECT_EQ(RecordAgo::Fattura(m, record).size(), 300);
    EXPECT_EQ(record, 1);
}

namespace {

// The flag changes only the order of the two rows, so both results can be held against the same
// expected record.
MovimentoZucchetti Incasso(bool clientePrima)
{
    MovimentoZucchetti m;
    m.anno = 2024;
    m.numReg = 2;
    m.dataReg = QDate(2024, 3, 20);
    m.causaleTradotta = QStringLiteral("INC");
    m.descrAgg = QStringLiteral("Incasso fattura");
    m.annoFat = 2024;
    m.numRifFat = 17;
    RigaZucchetti cliente = Riga(1, "A", "122", "06 01 000001");
    cliente.partIva = QStringLiteral("01234567890");
    RigaZucchetti banca = Riga(2, "D", "122", "10 01 000001");
    banca.codTrascodifica = QStringLiteral("1801");
    m.righe = clientePrima ? QList<RigaZucchetti>{cliente, banca} : QList<RigaZucchetti>{banca, cliente};
    return m;
}

}  // namespace

TEST(RecordZucchetti, IncassoDaClienteEBancaInQualsiasiOrdine)
{
    Linea d50(200);
    d50.S(1, 3, "D50").S(4, 8, "20240320").S(12, 3, "INC").S(15, 29, "Incasso fattura").S(44, 13, "0000000012200");
    // The customer has a VAT number and no tax code, so the mark at 95 is P; the invoice customer,
    // with a tax code, has F there.
    d50.S(57, 1, "+").Z(58, 4).S(62, 6, "001801").Z(68, 4).Z(72, 6).S(95, 1, "P").S(96, 16, "01234567890");
    d50.S(140, 1, "C").Z(142, 13);
    EXPECT_EQ(S(RecordZucchetti::Pagamento(Incasso(true))), S(d50));
    // The record must not depend on row order: the customer is recognised by what the row holds,
    // not by being first.
    EXPECT_EQ(S(RecordZucchetti::Pagamento(Incasso(false))), S(d50));
}

TEST(RecordAgo, IncassoDaClienteEBanca)
{
    Linea d50(300);
    d50.S(1, 3, "D50").S(4, 8, "20240320").S(12, 10, "INC").S(22, 30, "Incasso fattura").S(87, 16, "0000000000012200");
    // With the customer first, the bank's 1801 is padded with zeros to nine digits. The customer's
    // account is written as its three parts joined by hyphens.
    d50.S(106, 9, "000001801").S(117, 9, "000000000").S(126, 3, "001").S(165, 15, "06-01-000001");
    d50.Z(246, 18).S(267, 2, "00").S(269, 4, "2024").S(273, 8, "00000017").S(281, 1, "1");
    EXPECT_EQ(S(RecordAgo::Pagamento(Incasso(true))), S(d50));
    // The bank first: its account on the left with blanks, as the first debit row sets it.
    d50.S(106, 9, "1801     ");
    EXPECT_EQ(S(RecordAgo::Pagamento(Incasso(false))), S(d50));
}

TEST(RecordAgo, FatturaCodiciIvaDoppiERiferimento)
{
    MovimentoZucchetti m = Fattura();
    m.blackList = QStringLiteral("S");
    m.splitPay = QStringLiteral("s");
    qint64 record = 0;
    const QByteArray r = RecordAgo::Fattura(m, record);
    ASSERT_EQ(record, 3);
    ASSERT_EQ(r.size(), 900);
    Linea d30(300);
    d30.S(1, 3, "D30")
        .S(4, 2, "1")
        .S(6, 2, "A")
        .Z(8, 8)
        .S(16, 10, "FV")
        .S(26, 3, "001")
        .D(29, 10, "12")
        .D(44, 15, "12");
    d30.S(59, 8, "20240315").S(67, 8, "20240314").Z(75, 24).S(104, 1, "0").S(105, 15, "06-01-000001").S(171, 1, "0");
    d30.Z(173, 8).Z(185, 16).Z(205, 16).S(243, 3, "001").S(246, 16, "0000000000018300").Z(265, 17);
    d30.S(282, 4, "2024").S(286, 8, "00000017").S(294, 1, "0");
    EXPECT_EQ(S(r.left(300)), S(d30));
    Linea d31(300);
    // The value 22§N1 comes apart here: 22 goes to position 4 and N1 to 48.
    d31.S(1, 3, "D31").S(4, 2, "22").S(10, 16, "0000000000010000").S(31, 16, "0000000000002200").S(48, 2, "N1");
    d31.S(53, 9, "000005801").S(64, 3, "001").Z(67, 16);
    EXPECT_EQ(S(r.mid(300, 300)), S(d31));
    EXPECT_EQ(S(r.mid(600 + 63, 3)), "002");
    // The second taxable row has a plain 22, so the second code field stays blank, while the
    // progressive number before it rises to 002.
    EXPECT_EQ(S(r.mid(600 + 47, 2)), "  ");

    m.righe[1].importo = C("-100");
    const QByteArray negativa = RecordAgo::Fattura(m, record);
    // Here a negative amount is followed by a minus but a positive one by a blank, where the
    // 200-byte layout writes a plus.
    EXPECT_EQ(S(negativa.mid(300 + 9, 17)), "0000000000010000-");
    EXPECT_EQ(S(negativa.mid(300 + 30, 17)), "0000000000002200 ");
}

TEST(RecordAgo, ValoriCheIlRecordNonPuoPortare)
{
    // Returns the reason of the refusal, or an empty text if the invoice was accepted, so an
    // unexpected success shows up as a mismatch.
    const auto motivo = [](const MovimentoZucchetti& m) {
        qint64 record = 0;
        try {
            RecordAgo::Fattura(m, record);
        } catch (const ErroreDato& e) {
            return e.Motivo();
        }
        return QString();
    };
    MovimentoZucchetti m = Fattura();
    // Nine digits against a field of eight: the value is refused, not cut, and the message names
    // the field, the value and the limit.
    m.numRifFat = 123456789;
    EXPECT_EQ(motivo(m), QStringLiteral("NumRifFat '123456789' più lungo di 8 caratteri"));
    m = Fattura();
    // A taxable row may be negative in this layout, but the invoice total may not, so the same
    // kind of value is refused here.
    m.righe[0].importo = C("-5");
    EXPECT_EQ(motivo(m), QStringLiteral("importo negativo non rappresentabile in totale fattura"));
    MovimentoZucchetti incasso = Incasso(true);
    incasso.righe[1].importo = C("-1");
    EXPECT_THROW(RecordAgo::Pagamento(incasso), ErroreDato);
}

TEST(Testate, SpedizioneAziendaEConteggi)
{
    SpedizioneZucchetti s;
    s.idAzienda = QStringLiteral("42");
    s.numero = 7;
    s.data = QDate(2024, 3, 3);
    const QByteArray t = RecordZucchetti::Testata('I', 2, 29, s);
    EXPECT_EQ(S(t), S(Linea(200)
                          .S(1, 1, "I")
                          .S(2, 3, "002")
                          .S(5, 13, "0000000000029")
                          .S(18, 6, "000042")
                          .S(24, 2, "07")
                          .S(26, 8, "20240303")
                          .S(34, 1, "V")));
    // Opening and closing header differ only in their first byte, so the rest is compared from the
    // second one on.
    EXPECT_EQ(S(RecordZucchetti::Testata('C', 2, 29, s).mid(1)), S(t.mid(1)));
    EXPECT_EQ(S(RecordZucchetti::Chiusura("ECLIEFORN", 20).left(17)), "ECLIEFORN00000020");
    s.idAzienda = QStringLiteral("1234567");
    // A company id that is too long loses its leading digits: 1234567 in six places becomes
    // 234567, while 42 is padded to 000042.
    EXPECT_EQ(S(RecordZucchetti::Testata('I', 2, 29, s).mid(17, 6)), "234567");

    s.idAzienda = QStringLiteral("42");
    s.appReg = QStringLiteral("AB");
    // The kind of accounting sets position 17: g gives 1, and the empty value tried below gives 2.
    s.tipoContabilita = QStringLiteral("g");
    const QByteArray a = RecordAgo::Testata('I', s);
    EXPECT_EQ(S(a), S(Linea(300)
                          .S(1, 1, "I")
                          .S(2, 15, "000000000000042")
                          .S(17, 1, "1")
                          .S(24, 10, "0000000007")
                          .S(34, 8, "20240303")
                          .S(42, 5, "AB")));
    s.tipoContabilita.clear();
    // Seventeen digits for a field of fifteen: the first two are dropped, as in the other header.
    s.idAzienda = QStringLiteral("12345678901234567");
    const QByteArray b = RecordAgo::Testata('C', s);
    EXPECT_EQ(b.at(16), '2');
    EXPECT_EQ(S(b.mid(1, 15)), "345678901234567");
}
