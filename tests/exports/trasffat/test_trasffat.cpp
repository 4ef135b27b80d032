#include "frame/files/esportazione.h"
#include "jobs/exports/trasffat/run/trasferimentofatture.h"
#include "platform/util/errore.h"
#include "tests/exports/support/avanzamentoprova.h"
#include "tests/exports/support/aziendaesportazioni.h"

#include <QFile>

namespace {

// The line groups of the fixture's invoices, field by field as the transfer
// file lays them out: T fields 1-14 and D fields each followed by TAB, the D
// line ending TAB CR LF; amounts in invariant form.
QByteArray Fattura1(const char* tipo)
{
    return QByteArray("T\tF\t") + tipo +
           "\t0601000001\t15032024\tA\t1\tRD\t+\tN\t-2\t 0\t 213.61\t 33.11\t 0\r\n"
           "D\t0401000001\t 100\t 22\t 22\t\r\n"
           "D\t0401000002\t 50.5\t 22\t 11.11\t\r\n"
           "D\t0401000001\t 30\tE8\t 0\t\r\n"
           "I\t 150.5\t 22\t 33.11\r\n"
           "I\t 30\tE8\t 0\r\n";
}

QByteArray Fattura2(const char* tipo)
{
    // A credit note shows in the "-" field alone; its amounts stay positive. The advance of 10 has
    // its own field and is not taken off the total, 200 + 20 = 220. The rate 1.0825 fills the
    // field that holds -2 for euro and -1 for "L.".
    return QByteArray("T\tF\t") + tipo +
           "\t0601000002\t20032024\tA\t2\tRD\t-\tN\t 1.0825\t 10\t 220\t 20\t 0\r\n"
           "D\t0401000002\t 200\t 10\t 20\t\r\n"
           "I\t 200\t 10\t 20\r\n";
}

QByteArray Fattura3(const char* tipo)
{
    return QByteArray("T\tF\t") + tipo +
           "\t0601000001\t21032024\tA\t3\tRD\t+\tN\t-1\t 0\t 1220\t 220\t 0\r\n"
           "D\t0401000001\t 1000\t 22\t 220\t\r\n"
           "I\t 1000\t 22\t 220\r\n";
}

class TrasfFatTest : public SuEsportazioni {
protected:
    // The lower-case prefix must still find the invoices of prefix "A". Numbers 1 to 3 are already
    // marked when the tests call this.
    SelezioneEsportazione Riestrazione(bool accoda)
    {
        SelezioneEsportazione s;
        s.riestrazione = true;
        s.prefisso = QStringLiteral("a");
        s.numeroDa = 1;
        s.numeroA = 3;
        s.accoda = accoda;
        return s;
    }

    std::optional<QString> Esegui(const SelezioneEsportazione& s)
    {
        TrasferimentoFatture run({&Db(), Conn(), DialettoDb(), &m_menu}, m_avanzamento);
        return run.Esegui(s, m_file);
    }

    QString m_file = Percorso(QStringLiteral("Mov1.txt"));
    AvanzamentoProva m_avanzamento;
};

// Six invoices are selected: 5 is not printed, 6 is too late and 7 is already marked. Three of the
// six fail, each with its own line in the message, and the other three are written.
TEST_P(TrasfFatTest, PrimaEstrazioneScriveESegnaSoloCioCheENelFile)
{
    const std::optional<QString> messaggio = Esegui(PrimaEstrazione());
    ASSERT_TRUE(messaggio);
    EXPECT_EQ(Leggi(m_file), Fattura1("E") + Fattura2("E") + Fattura3("E"));
    EXPECT_EQ(Trasferiti(QStringLiteral("FatTest"), QStringLiteral("NumRif")), (QStringList{"1", "2", "3", "7"}));
    const QStringList righe = messaggio->split(QStringLiteral("\r\n"));
    ASSERT_EQ(righe.size(), 7) << qPrintable(*messaggio);
    EXPECT_EQ(righe[0], QStringLiteral("Elaborazione terminata"));
    EXPECT_EQ(righe[1], QStringLiteral("File scritto: ") + m_file);
    EXPECT_EQ(righe[2], QStringLiteral("Documenti scritti: 3, segnati come trasferiti: 3"));
    EXPECT_EQ(righe[3], QStringLiteral("Documenti non trasferiti:"));
    EXPECT_TRUE(righe[4].startsWith(QStringLiteral("Anno:2024 Num.Rif.4 ("))) << qPrintable(righe[4]);
    EXPECT_EQ(righe[5], QStringLiteral("Anno:2024 Num.Rif.8 (cambio mancante per la moneta USD)"));
    EXPECT_EQ(righe[6], QStringLiteral("Anno:2024 Num.Rif.9 (carattere non ammesso 'Ł' in PreDoc)"));
    EXPECT_EQ(m_avanzamento.passi,
              (QStringList{"Inizia 6 Trasferimento Fatture", "Trasferimento Fatture in corso", "Chiudi"}));

    // A second first extraction finds only what failed: it marks nothing new and leaves the file as it was.
    Esegui(PrimaEstrazione());
    EXPECT_EQ(Leggi(m_file), Fattura1("E") + Fattura2("E") + Fattura3("E"));
    EXPECT_EQ(Trasferiti(QStringLiteral("FatTest"), QStringLiteral("NumRif")), (QStringList{"1", "2", "3", "7"}));
}

// Without appending, the "R" lines replace the "E" lines; with it, a second copy follows the
// first. The marks stay as the first extraction left them.
TEST_P(TrasfFatTest, RiestrazioneNonSegnaEAccoda)
{
    Esegui(PrimaEstrazione());
    ASSERT_TRUE(Esegui(Riestrazione(false)));
    EXPECT_EQ(Leggi(m_file), Fattura1("R") + Fattura2("R") + Fattura3("R"));
    Esegui(Riestrazione(true));
    EXPECT_EQ(Leggi(m_file), (Fattura1("R") + Fattura2("R") + Fattura3("R")).repeated(2));
    EXPECT_EQ(Trasferiti(QStringLiteral("FatTest"), QStringLiteral("NumRif")), (QStringList{"1", "2", "3", "7"}));
}

TEST_P(TrasfFatTest, NienteDaEstrarreLasciaIlFile)
{
    QFile f(m_file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("vecchio\r\n");
    // Closing flushes the old text to disk before the run looks at the file.
    f.close();
    SelezioneEsportazione s = PrimaEstrazione();
    s.finoAData = QDate(2024, 1, 1);
    // No document is dated by 1 January 2024, so there is no message at all, unlike a run whose
    // documents are refused.
    EXPECT_FALSE(Esegui(s));
    EXPECT_EQ(Leggi(m_file), QByteArray("vecchio\r\n"));
}

// The folder "manca" does not exist, so the run throws and no invoice may be left marked without a
// file; 7 was marked beforehand. The run is called directly because Esegui is tied to m_file.
TEST_P(TrasfFatTest, CartellaMancanteNessunSegno)
{
    TrasferimentoFatture run({&Db(), Conn(), DialettoDb(), &m_menu}, m_avanzamento);
    EXPECT_THROW(run.Esegui(PrimaEstrazione(), Percorso(QStringLiteral("manca/Mov1.txt"))), ErroreRuntime);
    EXPECT_EQ(Trasferiti(QStringLiteral("FatTest"), QStringLiteral("NumRif")), QStringList{"7"});
}

ISTANZIA_SU_MOTORE(TrasfFatTest);

}  // namespace
