/*
 * Checks the export of sales movements to a fixed-width text file by building each expected line
 * byte by byte and comparing whole files. The builder functions start from a blank record, put in
 * the customer and document fields, then add the VAT, account and payment slots that the movement
 * calls for. The parameterised tests prepare menu settings and database rows first, run the export
 * once or twice, then compare the file and, depending on the case, the transferred marks and the
 * closing message. One plain test covers the series code without a database.
 */
#include "jobs/exports/teamsystem/run/esportazioneteamsystem.h"
#include "jobs/exports/teamsystem/run/rigateamsystem.h"
#include "tests/exports/support/avanzamentoprova.h"
#include "tests/exports/support/aziendaesportazioni.h"
#include "tests/support/fileprova.h"
#include "tests/support/secondaazienda.h"

#include <QFile>

namespace {

// A line of the layout table: blanks, with each value put at its 1-based
// position, right-aligned (D) or left-aligned (S) in its width.
class RecordTeamSystem {
public:
    // With the CR LF added by Byte() a line takes 6094 bytes, the figure the first test multiplies
    // by its four lines.
    RecordTeamSystem() : m_byte(6092, ' ') {}
    // Overwrites as many bytes as the value has, so the record keeps its length while values stay
    // inside it. A shorter value leaves blanks on its right, and a value wider than its field
    // fails the expectation. Where two calls overlap, the later one wins.
    RecordTeamSystem& S(int posizione, int larghezza, const QByteArray& valore)
    {
        m_byte.replace(posizione - 1, valore.size(), valore);
        EXPECT_LE(valore.size(), larghezza);
        return *this;
    }
    // Right alignment becomes a start position for S: D(475, 12, "10000") starts at 475 + 12 - 5 =
    // 482, so the digits fill bytes 482 to 486 and the field's left part stays blank.
    RecordTeamSystem& D(int posizione, int larghezza, const QByteArray& valore)
    {
        return S(posizione + larghezza - int(valore.size()), int(valore.size()), valore);
    }
    QByteArray Byte() const { return m_byte + "\r\n"; }

private:
    QByteArray m_byte;
};

// The counterpart 06 01 000001 of the fixture, natural person "Rossi_Mario".
RecordTeamSystem LineaRossi()
{
    // Rossi has no translation code, so the field at 8 holds "0". The telephone "06 123" is split
    // at its blank, "06" ending at 212 and "123" at 232.
    RecordTeamSystem l;
    l.D(1, 5, "0").S(6, 2, "30").D(8, 5, "0").S(13, 32, "Rossi_Mario").S(45, 30, "Via Roma 1").D(75, 5, "00100");
    l.S(80, 25, "Roma").S(105, 2, "RM").S(107, 16, "RSSMRA80A01H501U").S(134, 1, "S").D(135, 2, "6");
    l.D(209, 4, "06").D(213, 20, "123");
    return l;
}

// Works on its own copy of the record, so callers must use the returned one. The document date
// goes into two fields, at 372 and 380, as day, month and year without separators.
RecordTeamSystem Comune(RecordTeamSystem l, const QByteArray& data, const QByteArray& numDoc)
{
    l.D(268, 3, "V").S(271, 15, "Vendite").S(372, 8, data).S(380, 8, data).D(396, 5, numDoc).S(401, 2, "00");
    return l;
}

// Amounts are in cents without a decimal mark: 100 gives 10000, its VAT of 22 gives 2200 and the
// total of 122 gives 12200. The payment slots carry the 50 collected by movement 2, which reaches
// the file only through this line.
QByteArray Movimento1()
{
    RecordTeamSystem l = Comune(LineaRossi(), "15032024", "1");
    l.D(475, 12, "10000").D(487, 3, "22").D(495, 11, "2200");  // VAT slot
    l.D(723, 12, "12200");                                     // total
    l.D(735, 7, "5801").D(742, 12, "10000");                   // account slot
    // Payments of document A 1 of 15/03/2024: the bank's debit, then the customer's credit.
    l.D(973, 7, "1801").S(980, 1, "D").D(981, 12, "5000");
    l.S(1037, 7, "9999999").S(1044, 1, "A").D(1045, 12, "5000");
    return l.Byte();
}

// The customer's translation code "C2" is written here, where Rossi's line has "0". Although the
// movement is in "USD", the expected figures are the plain 100, 10 and 110, not multiplied by the
// rate 1,0825.
QByteArray Movimento3()
{
    RecordTeamSystem l;
    l.D(1, 5, "0").S(6, 2, "30").D(8, 5, "C2").S(13, 32, "Bianchi Srl Commerciale").D(123, 11, "01234567890");
    l.S(134, 1, "N").D(135, 2, "0");
    l = Comune(l, "16032024", "3/B");
    l.D(475, 12, "10000").D(487, 3, "10").D(495, 11, "1000").D(723, 12, "11000").D(735, 7, "5802").D(742, 12, "10000");
    return l.Byte();
}

// A movement without rows names no customer, so the name and address stay blank and the codes are
// "0". Its VAT row still fills a slot with 40,00, while the total is "000", zero with two
// decimals: the VAT base does not feed the total.
QByteArray Movimento5()
{
    RecordTeamSystem l;
    l.D(1, 5, "0").S(6, 2, "30").D(8, 5, "0").S(134, 1, "N").D(135, 2, "0");
    l = Comune(l, "18032024", "5");
    l.D(475, 12, "4000").D(487, 3, "8").D(495, 11, "0").D(723, 12, "000");
    return l.Byte();
}

// The opposite case of movement 5: a total of 10,00 with no VAT or account slot. The description
// "Spedizione łódka" has no place in the expected line, so its letters outside Windows-1252 do not
// keep the movement out.
QByteArray Movimento8()
{
    RecordTeamSystem l = Comune(LineaRossi(), "19032024", "8");
    l.D(723, 12, "1000");
    return l.Byte();
}

class TeamSystemTest : public SuEsportazioni {
protected:
    // Hides the inherited Esegui that takes SQL, so the tests must write SuEsportazioni::Esegui to
    // change the database. A new run object is built for each call, and nothing carries over
    // between two runs except the database, the file and the fixture's members.
    std::optional<QString> Esegui(const SelezioneEsportazione& s)
    {
        EsportazioneTeamSystem run({&Db(), Conn(), DialettoDb(), &m_menu}, m_avanzamento);
        return run.Esegui(s);
    }

    // The base class, with its temporary folder, is built before this member, so Percorso can
    // already be called here.
    QString m_file = Percorso(QStringLiteral("MovPN1.txt"));
    AvanzamentoProva m_avanzamento;
};

// Of the eight movements, 2 is a collection, 4 is refused, 6 is too late and 7 was marked
// beforehand, which leaves four lines of 6094 bytes. The marks therefore show five numbers while
// the message counts four. The refusal of movement 4 does not hold back the others.
TEST_P(TeamSystemTest, PrimaEstrazioneRigheDiLunghezzaFissaESegni)
{
    m_menu.parametri.insert(QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro"));
    const std::optional<QString> messaggio = Esegui(PrimaEstrazione(m_file));
    ASSERT_TRUE(messaggio);
    const QByteArray file = Leggi(m_file);
    EXPECT_EQ(file.size(), 4 * 6094);
    EXPECT_EQ(file.toStdString(), (Movimento1() + Movimento3() + Movimento5() + Movimento8()).toStdString());
    // Only sales movements; the collection movement 2 stays as it was.
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "3", "5", "7", "8"}));
    EXPECT_EQ(*messaggio, QStringLiteral("Elaborazione terminata\r\nFile scritto: %1"
                                         "\r\nMovimenti scritti: 4, segnati come trasferiti: 4"
                                         "\r\nMovimenti non trasferiti:"
                                         "\r\nAnno:2024 Num.Rif.4 (conto 01 05 000123 inesistente)")
                              .arg(m_file));
}

// The company's settings come from its own menu, whatever company the program's globals name.
TEST_P(TeamSystemTest, LeggeSoloLAziendaCheRiceve)
{
    m_menu.parametri.insert(QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro"));
    // The second company must exist while the export runs; its list of touches is read afterwards
    // and has to be empty.
    SecondaAzienda seconda(Motore::Sqlite);
    ASSERT_TRUE(Esegui(PrimaEstrazione(m_file)));
    EXPECT_EQ(Leggi(m_file).toStdString(), (Movimento1() + Movimento3() + Movimento5() + Movimento8()).toStdString());
    const QStringList tocchi = seconda.Tocchi();
    EXPECT_TRUE(tocchi.isEmpty()) << tocchi.join(u'\n').toStdString();
}

// A refused movement stays unmarked, so the second run selects it again and gives the same
// message. Comparing the optional with a text also requires that a message was returned at all.
TEST_P(TeamSystemTest, NessunMovimentoScrittoLasciaIlFilePrecedente)
{
    // The previous file, whose movements are already marked; this time only movement 4 is selected, and refused.
    ScriviFileProva(m_file, "vecchio");
    const QString atteso = SoloMovimentoRifiutato();
    EXPECT_EQ(Esegui(PrimaEstrazione(m_file)), atteso);
    EXPECT_EQ(Leggi(m_file).toStdString(), "vecchio");
    EXPECT_EQ(Trasferiti(), (QStringList{"7"}));
    // Nor is a file created where there was none.
    QFile::remove(m_file);
    EXPECT_EQ(Esegui(PrimaEstrazione(m_file)), atteso);
    EXPECT_FALSE(QFile::exists(m_file));
}

TEST_P(TeamSystemTest, MovimentiCheLaRigaNonPuoPortare)
{
    // A ninth VAT row, and a translation code longer than its field.
    for (int riga = 2; riga <= 9; ++riga) {
        // Rows 2 to 9 join the movement's single VAT row and make nine. One slot spans bytes 475
        // to 505, so eight side by side end at 722, right before the total at 723.
        Inserisci(
            QStringLiteral("MovPnIvaFatt"),
            {{"Anno", 2024}, {"NumReg", 3}, {"RigaIva", riga}, {"Iva", "22"}, {"Imponibile", 1.0}, {"Imposta", 0.22}});
    }
    // 'ABCDEF' has six characters for a field of five. The change hits movements 1 and 8, both of
    // customer 06 01 000001; with 3 and 4 refused too, only movement 5, which names no customer,
    // is written.
    SuEsportazioni::Esegui(
        QStringLiteral("Update PianoConti Set CodTrascodifica = 'ABCDEF' Where Conto = '000001' And Gruppo = '06'"));
    const std::optional<QString> messaggio = Esegui(PrimaEstrazione(m_file));
    ASSERT_TRUE(messaggio);
    EXPECT_EQ(Leggi(m_file).toStdString(), Movimento5().toStdString());
    EXPECT_EQ(Trasferiti(), (QStringList{"5", "7"}));
    EXPECT_EQ(
        *messaggio,
        QStringLiteral("Elaborazione terminata\r\nFile scritto: %1\r\nMovimenti scritti: 1, segnati come "
                       "trasferiti: 1")
                .arg(m_file)
            + QStringLiteral("\r\nMovimenti non trasferiti:"
                             "\r\nAnno:2024 Num.Rif.1 (CodTrascodifica 'ABCDEF' più lungo di 5 caratteri: accorciare "
                             "CodTrascodifica)"
                             "\r\nAnno:2024 Num.Rif.3 (più di 8 righe IVA)"
                             "\r\nAnno:2024 Num.Rif.4 (conto 01 05 000123 inesistente)"
                             "\r\nAnno:2024 Num.Rif.8 (CodTrascodifica 'ABCDEF' più lungo di 5 caratteri: accorciare "
                             "CodTrascodifica)"));
}

// Payments are matched to a document by prefix, number and date: the collections have NumRifFat 0
// and so name no invoice number. Case does not count in the prefix, and a null prefix equals an
// empty one. The collections themselves are neither written as lines nor marked.
TEST_P(TeamSystemTest, IncassiDelloStessoDocumentoPerOgniMovimento)
{
    m_menu.parametri.insert(QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro"));
    // Inserts one collection as a header and two balancing rows, the customer's credit and the
    // bank's debit for the same amount.
    const auto incasso = [this](int numReg, const QVariant& preDoc, const QString& numDoc, const QDate& data,
                                double importo) {
        Inserisci(QStringLiteral("MovPnTesFatt"), {{"Anno", 2024},
                                                   {"NumReg", numReg},
                                                   {"DataReg", data},
                                                   {"DataDoc", data},
                                                   {"Causale", "I"},
                                                   {"PreDoc", preDoc},
                                                   {"NumDoc", numDoc},
                                                   {"Moneta", "Euro"},
                                                   {"Cambio", 1.0},
                                                   {"AnnoFat", 2024},
                                                   {"NumRifFat", 0}});
        Inserisci(QStringLiteral("MovPnDettFatt"), {{"Anno", 2024},
                                                    {"NumReg", numReg},
                                                    {"RigReg", 1},
                                                    {"RigLiv", 1},
                                                    {"GruppoPartita", "06"},
                                                    {"MastroPartita", "01"},
                                                    {"ContoPartita", "000001"},
                                                    {"DareAvere", "A"},
                                                    {"Importo", importo},
                                                    {"ImportoMon", importo},
                                                    {"TipoPartita", "3"}});
        Inserisci(QStringLiteral("MovPnDettFatt"), {{"Anno", 2024},
                                                    {"NumReg", numReg},
                                                    {"RigReg", 2},
                                                    {"RigLiv", 2},
                                                    {"GruppoPartita", "10"},
                                                    {"MastroPartita", "01"},
                                                    {"ContoPartita", "000001"},
                                                    {"DareAvere", "D"},
                                                    {"Importo", importo},
                                                    {"ImportoMon", importo},
                                                    {"TipoPartita", "1"}});
    };
    // Document "A 8" of 19/03 collected under the prefix written in small
    // letters; a collection of number 8 on another day is another document's.
    incasso(10, "a", "8", QDate(2024, 3, 19), 10);
    // The 99 must not appear anywhere in the file: number and prefix agree with document 8, but
    // the date is one day later.
    incasso(11, "A", "8", QDate(2024, 3, 20), 99);
    // Document 5 without a prefix, collected by a movement with an empty one.
    SuEsportazioni::Esegui(QStringLiteral("Update MovPnTesFatt Set PreDoc = Null Where NumReg = 5"));
    incasso(12, "", "5", QDate(2024, 3, 18), 40);
    ASSERT_TRUE(Esegui(PrimaEstrazione(m_file)));

    RecordTeamSystem cinque;
    cinque.D(1, 5, "0").S(6, 2, "30").D(8, 5, "0").S(134, 1, "N").D(135, 2, "0");
    cinque = Comune(cinque, "18032024", "5");
    cinque.D(475, 12, "4000").D(487, 3, "8").D(495, 11, "0").D(723, 12, "000");
    // The bank's debit and the customer's credit lie 64 bytes apart, at 973 and 1037, and both
    // carry the 40 collected.
    cinque.D(973, 7, "1801").S(980, 1, "D").D(981, 12, "4000");
    cinque.S(1037, 7, "9999999").S(1044, 1, "A").D(1045, 12, "4000");
    RecordTeamSystem otto = Comune(LineaRossi(), "19032024", "8");
    otto.D(723, 12, "1000");
    otto.D(973, 7, "1801").S(980, 1, "D").D(981, 12, "1000");
    otto.S(1037, 7, "9999999").S(1044, 1, "A").D(1045, 12, "1000");
    EXPECT_EQ(Leggi(m_file).toStdString(), (Movimento1() + Movimento3() + cinque.Byte() + otto.Byte()).toStdString());
    EXPECT_EQ(Trasferiti(), (QStringList{"1", "3", "5", "7", "8"}));
}

// A given code comes before the fallback, and "7" is filled up to "07". A one-character fallback
// used alone gets a blank on its left instead.
TEST(RigaTeamSystem, Serie)
{
    EXPECT_EQ(SerieTeamSystem(QString(), QStringLiteral("00")), QStringLiteral("00"));
    EXPECT_EQ(SerieTeamSystem(QStringLiteral("7"), QStringLiteral("00")), QStringLiteral("07"));
    EXPECT_EQ(SerieTeamSystem(QString(), QStringLiteral("7")), QStringLiteral(" 7"));
}

// The TEST_P cases run only through this instantiation, on each engine; the plain TEST above does
// not depend on it.
ISTANZIA_SU_MOTORE(TeamSystemTest);

}  // namespace
