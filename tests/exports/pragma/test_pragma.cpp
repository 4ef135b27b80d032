#include "frame/files/erroredato.h"
#include "frame/files/formativalori.h"
#include "jobs/exports/pragma/run/esportazionepragma.h"
#include "jobs/exports/pragma/run/lineepragma.h"
#include "tests/exports/support/avanzamentoprova.h"
#include "tests/exports/support/aziendaesportazioni.h"
#include "tests/support/secondaazienda.h"

namespace {

// A movement line: 37 fields joined by TAB (field 37 empty), CR LF. `campi`
// gives fields by number; the others are empty.
QByteArray Mov(const QMap<int, QString>& campi)
{
    QStringList f;
    for (int i = 1; i <= 37; ++i) f << campi.value(i);
    return f.join(u'\t').toLatin1() + "\r\n";
}

// The header fields of a fixture movement: number, dates, VAT period, document, causal, prefix.
QMap<int, QString> Testata(int numReg, const QString& data, const QString& numDoc, const QString& causale,
                           const QString& descr = QString())
{
    return {{1, QString::number(numReg)},
            {2, data},
            {4, "20240301"},
            {5, data},
            {6, numDoc},
            {7, causale},
            {8, descr},
            {10, "1"}};
}

QMap<int, QString> Con(QMap<int, QString> base, const QMap<int, QString>& altri)
{
    for (auto i = altri.begin(); i != altri.end(); ++i) base[i.key()] = i.value();
    return base;
}

QByteArray Movimenti()
{
    const auto t1 = Testata(1, "20240315", "1", "FV", "Vendita merce");
    const auto t2 = Testata(2, "20240315", "1", "I");
    const auto t3 = Testata(3, "20240316", "3/B", "FV");
    return Mov(Con(t1, {{12, "0601"}, {14, "C1"}, {16, "122,00"}, {20, "0"}, {29, "S"}}))
           + Mov(Con(t1, {{12, "5801"}, {16, "-100,00"}, {17, "100,00"}, {18, "22"}, {20, "0"}}))
           + Mov(Con(t1, {{12, "2601"}, {16, "-22,00"}, {29, "I"}}))
           + Mov(Con(t2, {{12, "0601"}, {14, "C1"}, {16, "-50,00"}, {29, "S"}}))
           + Mov(Con(t2, {{12, "1801"}, {16, "50,00"}}))
           + Mov(Con(t3, {{12, "0601"}, {14, "C2"}, {16, "110,00"}, {20, "0"}, {29, "S"}}))
           + Mov(Con(t3, {{12, "5802"}, {16, "-100,00"}, {17, "100,00"}, {18, "10"}, {20, "0"}}))
           + Mov(Con(t3, {{12, "2601"}, {16, "-10,00"}, {29, "I"}}));
}

QString P(const QString& testo, int n)
{
    return testo.leftJustified(n, u' ', true);
}

// A customer line: 49 fields, each followed by TAB, CR LF.
QByteArray Cliente(const QString& codice, const QString& nome, const QString& nome2, const QString& indirizzo,
                   const QString& localita, const QString& cap, const QString& pr, const QString& regione,
                   const QString& paese, const QString& fisica, const QString& iso, const QString& partIva,
                   const QString& codFisc)
{
    const QStringList f{codice,
                        P(nome, 40),
                        P(nome2, 40),
                        P(indirizzo, 40),
                        P(localita, 62),
                        P(cap, 9),
                        P(pr, 2),
                        P(regione, 3),
                        paese,
                        P("", 40),
                        P("", 5),
                        P("", 5),
                        P("", 10),
                        P("", 5),
                        P("", 5),
                        P("", 10),
                        P("", 5),
                        P("", 5),
                        P("", 10),
                        P("", 30),
                        nome,
                        P("", 80),
                        fisica,
                        " ",
                        "",
                        P("", 62),
                        P("", 25),
                        P("", 25),
                        P("", 40),
                        P("", 62),
                        P("", 9),
                        P("", 2),
                        P("", 3),
                        P(iso, 2),
                        P(partIva, 12),
                        P(codFisc, 16),
                        P("", 16),
                        P("0601", 12),
                        P("", 12),
                        P("", 12),
                        P("", 3),
                        P("", 3),
                        P("", 1),
                        "",
                        P("", 1),
                        partIva.isEmpty() ? "N" : "S",
                        P("", 24),
                        P("", 35),
                        P("", 24)};
    EXPECT_EQ(f.size(), 49);
    return (f.join(u'\t') + u'\t').toLatin1() + "\r\n";
}

// The customer lines of the fixture: 06 01 000001 under its translation code "C1", 06 01 000002 under "C2".
QByteArray Rossi()
{
    return Cliente("C1    ", "Rossi Mario", "", "Via Roma 1", "Roma", "00100", "RM", "12", "390", "S", "", "",
                   "RSSMRA80A01H501U");
}

QByteArray Bianchi()
{
    return Cliente("C2    ", "Bianchi Srl", "Commerciale", "", "", "", "", "", "DE ", "N", "DE", "01234567890", "");
}

// Field `campo` (from 1) of every line of a movements file.
QStringList Campo(const QByteArray& file, int campo)
{
    QStringList valori;
    for (const QByteArray& riga : file.split('\n')) {
        if (!riga.isEmpty()) valori << QString::fromLatin1(riga.split('\t').value(campo - 1));
    }
    return valori;
}

class PragmaTest : public SuEsportazioni {
protected:
    void SetUp() override
    {
        SuEsportazioni::SetUp();
        if (IsSkipped()) return;
        m_menu.parametri.insert(QStringLiteral("Personal.Fatture.§PragmaContoCli"), QStringLiteral("0601"));
        // The ledger and account of 06 01 000001 joined take 8 characters: it goes out under its translation code.
        SuEsportazioni::Esegui(
            QStringLiteral("Update PianoConti Set CodTrascodifica = 'C1' Where Conto = '000001' And Gruppo = '06'"));
    }

    // The summary of a run that wrote both files and marked `segnati` of its `scritti` movements.
    QString Riepilogo(int scritti, int segnati) const
    {
        return QStringLiteral(
                   "File scritto: %1\r\nFile scritto: %2\r\nMovimenti scritti: %3, segnati come "
                   "trasferiti: %4")
            .arg(m_file, Percorso(QStringLiteral("Clienti_1.txt")))
            .arg(scritti)
            .arg(segnati);
    }

    std::optional<QString> Esegui(const SelezioneEsportazione& s)
    {
        EsportazionePragma run({&Db(), Conn(), DialettoDb(), &m_menu}, m_avanzamento);
        return run.Esegui(s);
    }

    QString m_file = Percorso(QStringLiteral("Movimenti_1.txt"));
    AvanzamentoProva m_avanzamento;
};

TEST_P(PragmaTest, PrimaEstrazioneMovimentiEClienti)
{
    const std::optional<QString> messaggio = Esegui(PrimaEstrazione(m_file));
    ASSERT_TRUE(messaggio);
    EXPECT_EQ(Leggi(m_file).toStdString(), Movimenti().toStdString());
    EXPECT_EQ(Leggi(Percorso(QStringLiteral("Clienti_1.txt"))).toStdString(), (Rossi() + Bianchi()).toStdString());
    // The movement without rows is marked too; those left out are not.
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "3", "5", "7"}));
    EXPECT_EQ(*messaggio, QStringLiteral("Elaborazione terminata\r\n") + Riepilogo(4, 4)
                              + QStringLiteral("\r\nMovimenti non trasferiti:"
                                               "\r\nAnno:2024 Num.Rif.4 (conto 01 05 000123 inesistente)"
                                               "\r\nAnno:2024 Num.Rif.8 (carattere non ammesso 'ł' in DescrAgg)"));
}

// The customers' ledger comes from the company's own menu, whatever company the program's globals name.
TEST_P(PragmaTest, LeggeSoloLAziendaCheRiceve)
{
    SecondaAzienda seconda(Motore::Sqlite);
    ASSERT_TRUE(Esegui(PrimaEstrazione(m_file)));
    EXPECT_EQ(Leggi(m_file).toStdString(), Movimenti().toStdString());
    EXPECT_EQ(Leggi(Percorso(QStringLiteral("Clienti_1.txt"))).toStdString(), (Rossi() + Bianchi()).toStdString());
    const QStringList tocchi = seconda.Tocchi();
    EXPECT_TRUE(tocchi.isEmpty()) << tocchi.join(u'\n').toStdString();
}

TEST_P(PragmaTest, CodiceClienteOltreISeiCaratteriRifiutaClienteEMovimenti)
{
    // Without a translation code 06 01 000001 would go out as "01000001": cut to "010000" it would merge with
    // every customer of ledger 01 numbered 000000 to 000099.
    SuEsportazioni::Esegui(
        QStringLiteral("Update PianoConti Set CodTrascodifica = Null Where Conto = '000001' And Gruppo = '06'"));
    const std::optional<QString> messaggio = Esegui(PrimaEstrazione(m_file));
    ASSERT_TRUE(messaggio);
    // Neither the sale nor the collection of that customer leaves a line in either file.
    EXPECT_EQ(Campo(Leggi(m_file), 1), (QStringList{"3", "3", "3"}));
    EXPECT_EQ(Leggi(Percorso(QStringLiteral("Clienti_1.txt"))).toStdString(), Bianchi().toStdString());
    EXPECT_EQ(Trasferiti(), (QStringList{"3", "5", "7"}));
    const QString motivo = QStringLiteral(
        "(codice cliente '01000001' più lungo di 6 caratteri: assegnare al conto un CodTrascodifica di 6 caratteri al "
        "massimo)");
    EXPECT_TRUE(messaggio->contains(QStringLiteral("\r\nAnno:2024 Num.Rif.1 ") + motivo)) << messaggio->toStdString();
    EXPECT_TRUE(messaggio->contains(QStringLiteral("\r\nAnno:2024 Num.Rif.2 ") + motivo)) << messaggio->toStdString();
}

TEST_P(PragmaTest, CodiceIvaTradottoOltreITreCaratteriRifiutaIlMovimento)
{
    // Cut to 3, the nature "N3.1" of the VAT code 22 would go out as "N3.", another nature for the package; the
    // translation "N2 " of 10 fits once its trailing blank is dropped.
    const auto trascodifica = [this](const char* interno, const char* esterno) {
        Inserisci(
            QStringLiteral("TabTrascod"),
            {{"Tabella", "TabIva"}, {"CodInt1", interno}, {"CodInt2", "~ç~"}, {"CodInt3", "~ç~"}, {"CodExt", esterno}});
    };
    trascodifica("22", "N3.1");
    trascodifica("10", "N2 ");
    const std::optional<QString> messaggio = Esegui(PrimaEstrazione(m_file));
    ASSERT_TRUE(messaggio);
    const QByteArray movimenti = Leggi(m_file);
    EXPECT_EQ(Campo(movimenti, 1), (QStringList{"2", "2", "3", "3", "3"}));
    EXPECT_EQ(Campo(movimenti, 18), (QStringList{"", "", "", "N2", ""}));
    EXPECT_EQ(Trasferiti(), (QStringList{"2", "3", "5", "7"}));
    EXPECT_TRUE(messaggio->contains(QStringLiteral(
        "\r\nAnno:2024 Num.Rif.1 (codice IVA 'N3.1' più lungo di 3 caratteri: assegnare al codice IVA una "
        "trascodifica di 3 caratteri al massimo)")))
        << messaggio->toStdString();
    EXPECT_TRUE(messaggio->contains(QStringLiteral("Movimenti scritti: 3, segnati come trasferiti: 3")))
        << messaggio->toStdString();
}

TEST_P(PragmaTest, ImportoConUnSoloSegnoCheDiceIlValoreDellaRiga)
{
    // The collection: the customer's credit of -10 is a debit of 10, the bank's debit of -10 a credit of 10.
    SuEsportazioni::Esegui(QStringLiteral("Update MovPnDettFatt Set Importo = -10 Where NumReg = 2"));
    // The VAT row of movement 3, a credit of 0.
    SuEsportazioni::Esegui(QStringLiteral("Update MovPnDettFatt Set Importo = 0 Where NumReg = 3 And RigReg = 3"));
    ASSERT_TRUE(Esegui(PrimaEstrazione(m_file)));
    EXPECT_EQ(Campo(Leggi(m_file), 16),
              (QStringList{"122,00", "-100,00", "-22,00", "10,00", "-10,00", "110,00", "-100,00", ""}));
}

TEST_P(PragmaTest, ClienteRifiutatoTrattieneIMovimentiCheLoUsano)
{
    SuEsportazioni::Esegui(
        QStringLiteral("Update PianoConti Set RagSoc = 'Bianchi Łukasz' Where Conto = '000002' And Gruppo = '06'"));
    const std::optional<QString> messaggio = Esegui(PrimaEstrazione(m_file));
    ASSERT_TRUE(messaggio);
    // Movement 3 would reach a package that never received its customer: held back, unmarked, listed.
    EXPECT_EQ(Campo(Leggi(m_file), 1), (QStringList{"1", "1", "1", "2", "2"}));
    EXPECT_EQ(Leggi(Percorso(QStringLiteral("Clienti_1.txt"))).toStdString(), Rossi().toStdString());
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "5", "7"}));
    EXPECT_EQ(*messaggio, QStringLiteral("Elaborazione terminata\r\n") + Riepilogo(3, 3)
                              + QStringLiteral("\r\nMovimenti non trasferiti:"
                                               "\r\nCliente 06 01 000002 (carattere non ammesso 'Ł' in RagSoc)"
                                               "\r\nAnno:2024 Num.Rif.3 (cliente 06 01 000002 non trasferito)"
                                               "\r\nAnno:2024 Num.Rif.4 (conto 01 05 000123 inesistente)"
                                               "\r\nAnno:2024 Num.Rif.8 (carattere non ammesso 'ł' in DescrAgg)"));
}

TEST_P(PragmaTest, ValoreDellaTestataCheIlFileNonPortaTrattieneTutteLeRighe)
{
    // The movement's fields are written once for its three rows: a TAB in its document number holds back all of
    // them, and the next movement's rows carry their own movement's fields.
    SuEsportazioni::Esegui(QStringLiteral("Update MovPnTesFatt Set NumDoc = '1' || CHR(9) || '2' Where NumReg = 1")
                               .replace(QStringLiteral("CHR(9)"), DialettoDb() == Dialetto::Postgres
                                                                      ? QStringLiteral("CHR(9)")
                                                                      : QStringLiteral("CHAR(9)")));
    const std::optional<QString> messaggio = Esegui(PrimaEstrazione(m_file));
    ASSERT_TRUE(messaggio);
    EXPECT_EQ(Campo(Leggi(m_file), 1), (QStringList{"2", "2", "3", "3", "3"}));
    EXPECT_EQ(Campo(Leggi(m_file), 6), (QStringList{"1", "1", "3/B", "3/B", "3/B"}));
    EXPECT_EQ(Trasferiti(), (QStringList{"2", "3", "5", "7"}));
    EXPECT_TRUE(
        messaggio->contains(QStringLiteral("\r\nAnno:2024 Num.Rif.1 (tabulazione o a capo non ammessi in NumDoc)")))
        << messaggio->toStdString();
}

TEST_P(PragmaTest, RiestrazioneConLimitiFacoltativi)
{
    Esegui(PrimaEstrazione(m_file));
    SelezioneEsportazione s;
    s.riestrazione = true;
    s.numeroDa = 2;  // "3/B" reads as 3; the other bounds are left empty
    s.nomeFile = m_file;
    ASSERT_TRUE(Esegui(s));
    const QByteArrayList righe = Leggi(m_file).split('\n');
    // Movements 3 (three rows), 5 (no row) and 7 (one row).
    ASSERT_EQ(righe.size(), 5);
    EXPECT_TRUE(righe[0].startsWith("3\t20240316\t")) << righe[0].constData();
    EXPECT_TRUE(righe[3].startsWith("7\t20240310\t")) << righe[3].constData();
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "2", "3", "5", "7"}));
}

TEST(LineePragma, FormeDeiCampi)
{
    EXPECT_EQ(LineePragma::Importo(12.5), QStringLiteral("12,50"));
    EXPECT_EQ(LineePragma::Importo(-0.005), QStringLiteral("-0,01"));
    EXPECT_EQ(LineePragma::Importo(0.0), QString());
    EXPECT_EQ(LineePragma::Taglia(QStringLiteral("12345678"), 6), QStringLiteral("123456"));
    EXPECT_EQ(LineePragma::Taglia(QStringLiteral("ab   "), 6), QStringLiteral("ab"));
    EXPECT_EQ(LineePragma::CodiceCliente(QString(), QStringLiteral("01"), QStringLiteral("23")),
              QStringLiteral("000123"));
    EXPECT_EQ(LineePragma::CodiceCliente(QStringLiteral("ABCDEF  "), {}, {}), QStringLiteral("ABCDEF"));
    EXPECT_THROW(LineePragma::CodiceCliente(QStringLiteral("ABCDEFG"), {}, {}), ErroreDato);
    EXPECT_THROW(LineePragma::CodiceCliente(QString(), QStringLiteral("01"), QStringLiteral("00001")), ErroreDato);
    EXPECT_EQ(LineePragma::CodiceIva(QStringLiteral("N2 ")), QStringLiteral("N2"));
    EXPECT_THROW(LineePragma::CodiceIva(QStringLiteral("N3.1")), ErroreDato);
    const struct {
        const char* movimenti;
        const char* clienti;
    } nomi[] = {{"/dati/Movimenti_12.txt", "/dati/Clienti_12.txt"},
                {"/dati/export.TXT", "/dati/exportTab.txt"},
                {"/dati/export.csv", "/dati/export.csvTab.txt"},
                {"/dati/MOVIMENTI.txt", "/dati/Clienti.txt"},
                {"/Movimenti/export.txt", "/Movimenti/exportTab.txt"}};
    for (const auto& n : nomi) {
        EXPECT_EQ(LineePragma::NomeFileClienti(QString::fromLatin1(n.movimenti)), QString::fromLatin1(n.clienti));
    }
}

// A date is written digit by digit where it can be: every value must come
// out as the general formatting writes it, the empty date and the odd years
// included.
TEST(LineePragma, DateScritteComeLeScriveIlFormatoGenerale)
{
    const QVariant valori[] = {QDate(2024, 3, 1),
                               QDate(1999, 12, 31),
                               QDate(1000, 1, 1),
                               QDate(9999, 12, 31),
                               QDate(999, 7, 4),
                               QDate(100, 1, 1),
                               QDate(),
                               QVariant(QMetaType::fromType<QDate>()),
                               QVariant(),
                               QDateTime(QDate(2024, 2, 29), QTime(23, 59)),
                               QStringLiteral("15/03/2024")};
    for (const QVariant& v : valori) {
        EXPECT_EQ(LineePragma::Data(v), FormatoValori::Data(v, QStringLiteral("yyyyMMdd")))
            << v.toString().toStdString();
    }
    EXPECT_EQ(LineePragma::Data(QDate(2024, 3, 1)), QStringLiteral("20240301"));
    EXPECT_EQ(LineePragma::Data(QDate(100, 1, 1)), QString());
}

ISTANZIA_SU_MOTORE(PragmaTest);

}  // namespace
