/*
 * Checks how the stock engine handles lots: which operation a row performs on a lot, what balance
 * remains per warehouse, and when the lot's state changes. The fixture stores one lot, and Storia
 * gives it a short history of movements, delivery notes and invoices; tests then add a document
 * and compare the result with figures worked out by hand. Much depends on whether a document
 * counts by its live or its staged rows, which the arguments naming the document decide. The
 * decision table and the collection comparison use no database fixture, while the other tests run
 * on the engines instantiated at the end.
 */
#include "engines/stock/lotti.h"
#include "frame/db/transazione.h"
#include "platform/data/recdat.h"
#include "tests/stock/aziendamag.h"

namespace {

// The key must equal the Lotti row inserted in SetUp and the defaults of RigaLotto, or the
// balances would find no rows.
const IdentitaLotto L1{"ART1", "08", "01", "000002", "L1", 1};

TEST(TipoOpeLotto, TabellaDecisionale)
{
    // For type "N" the sign turns the direction round: "S" with "+" stays "S", with "-" it becomes
    // "C", and without a sign there is no operation. When carScar is "N" the causale is searched
    // in the list, ignoring case, as a whole entry closed by a comma: "ab" is found in "XAB,AB,",
    // but "AB" is found neither in "XAB," nor in "AB".
    const struct {
        const char *tipoMov, *carScar, *segno, *causale, *elenco, *atteso;
    } casi[] = {
        {"i", "S", "+", "X", "", "I"},         {"V", "S", "+", "X", "", ""},    {"N", "S", "+", "X", "", "S"},
        {"N", "c", "-", "X", "", "S"},         {"N", "S", "-", "X", "", "C"},   {"N", "C", "+", "X", "", "C"},
        {"N", "S", "", "X", "", ""},           {"N", "N", "+", "AB", "", ""},   {"N", "N", "+", "AB", "XAB,", ""},
        {"N", "N", "+", "ab", "XAB,AB,", "C"}, {"N", "N", "+", "AB", "AB", ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(TipoOpeLotto(c.tipoMov, c.carScar, c.segno, c.causale, c.elenco), c.atteso)
            << c.tipoMov << c.carScar << c.segno << " " << c.causale << " in '" << c.elenco << "'";
}

TEST(ConfrontaLotti, TieneSoloILottiCambiati)
{
    const IdentitaLotto l2{"ART1", "08", "01", "000002", "L2", 1};
    const IdentitaLotto l3{"ART1", "08", "01", "000002", "L3", 1};
    // The quantities of L2 differ by only 0.000000001, which counts as equal, so it must leave
    // both collections even though its third value differs.
    CollezioneLotti vecchi{{L1, 10, "0"}, {l2, 5.000000001, "1"}, {l3, 1, "2"}};
    CollezioneLotti nuovi{{l2, 5, "0"},
                          {{"art1", "08", "01", "000002", "l1", 1}, 12, "1"},
                          {{"ART1", "08", "01", "000002", "L4", 1}, 3, "2"}};
    // L1 matches "l1" despite the case; its quantity went from 10 to 12, so it stays in the old
    // collection and leaves the new one. L3 exists only before and L4 only after, so the two
    // results together name each changed lot once.
    ConfrontaLotti(vecchi, nuovi);
    ASSERT_EQ(vecchi.size(), 2);
    EXPECT_EQ(vecchi[0].lotto.lotto, "L1");
    EXPECT_EQ(vecchi[1].lotto.lotto, "L3");
    ASSERT_EQ(nuovi.size(), 1);
    EXPECT_EQ(nuovi[0].lotto.lotto, "L4");
}

class Lotti : public SuMagazzino {
protected:
    void SetUp() override
    {
        SuMagazzino::SetUp();
        // The base set-up may skip the test, and the inserts must not run then.
        if (IsSkipped()) return;
        Inserisci("FattDocumenti", {{"FattDocumento", "DT"}, {"MagCausale", "SCA"}, {"Interno", "N"}});
        Inserisci("FattDocumenti", {{"FattDocumento", "TI"}, {"MagCausale", "TRA"}, {"Interno", "S"}});
        Inserisci("Lotti", {{"Articolo", "ART1"},
                            {"GruppoCliFor", "08"},
                            {"MastroCliFor", "01"},
                            {"ContoCliFor", "000002"},
                            {"Lotto", "L1"},
                            {"NrProgLotto", 1},
                            {"Chiuso", "A"}});
    }

    // The trace tables of movements, delivery notes and invoices share these column names, so one
    // helper fills them all; the document number goes into NumReg even where the header calls it
    // NumRif.
    void RigaLotto(const QString& tabella, long numero, long riga, const QString& tipOpe, double qta,
                   const QString& lotto = "L1")
    {
        Inserisci(tabella, {{"Anno", 2024},
                            {"NumReg", static_cast<int>(numero)},
                            {"RigLiv", static_cast<int>(riga)},
                            {"Articolo", "ART1"},
                            {"GruppoCliFor", "08"},
                            {"MastroCliFor", "01"},
                            {"ContoCliFor", "000002"},
                            {"Lotto", lotto},
                            {"NrProgLotto", 1},
                            {"Qta", qta},
                            {"TipOpe", tipOpe}});
    }

    // The defaults describe a delivery note out of warehouse 01; altri adds columns they leave
    // unset, such as Stato "S" for a printed one.
    void Ddt(long numero, const Valori& altri = {})
    {
        Valori valori{{"Anno", 2024},          {"NumRif", static_cast<int>(numero)},
                      {"FattDocumento", "DT"}, {"MagazzProv", "01"},
                      {"GruppoCli", "06"},     {"MastroCli", "01"},
                      {"ContoCli", "000001"}};
        valori << altri;
        Inserisci("DdtTest", valori);
    }

    // Movement 1 loads 10 of L1 into 01; movement 2 moves 4 from 01 to 02; DDT 1 unloads 3
    // from 01; a printed DDT and an invoice "C" row count nowhere; invoice 1 unloads 1.
    void Storia()
    {
        // The history leaves 10 - 4 - 3 - 1 = 2 in warehouse 01 and 4 in 02. The rows of 100 and
        // 50 are large so that counting either by mistake would show at once.
        Testata(1, "CAR", QDate(2024, 3, 1));
        RigaLotto("MovMagRintraccia", 1, 1, "C", 10);
        Testata(2, "TRA", QDate(2024, 3, 2), {{"MagazzinoDest", "02"}});
        RigaLotto("MovMagRintraccia", 2, 1, "I", 4);
        Ddt(1);
        RigaLotto("DdtRintraccia", 1, 1, "S", 3);
        Ddt(2, {{"Stato", "S"}});
        RigaLotto("DdtRintraccia", 2, 1, "S", 100);
        Inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 1}, {"MagazzProv", "01"}, {"Riepilogativa", "N"}});
        RigaLotto("FattRintraccia", 1, 1, "S", 1);
        RigaLotto("FattRintraccia", 1, 2, "C", 50);
    }

    QString Chiuso(const QString& lotto = "L1")
    {
        // The name alone identifies the lot here, since the tests using this put each name into
        // Lotti once.
        return Valore("SELECT Chiuso FROM Lotti WHERE Lotto = '" + lotto + "'").toString();
    }
};

// The balance of a lot per warehouse, with the document being processed
// counted by its live rows and a row left out.
TEST_P(Lotti, SaldoSuMovimentiDdtEFatture)
{
    Storia();
    // DDT 3 is being edited: its live row (2) is replaced by its staged one (5).
    Ddt(3);
    Inserisci("DdtDettApp", {{"Anno", 2024}, {"NumRif", 3}, {"RigDet", 1}, {"RigLiv", 1}});
    RigaLotto("DdtRintraccia", 3, 1, "S", 2);
    RigaLotto("DdtRintracciaApp", 3, 1, "S", 5);
    // With "d" and row 0 the whole delivery note is left out, with "m" and row 1 just that
    // movement row. The first case gives -3, so a negative balance is returned as it is, and its
    // DDT unload is 3 + 5 = 8. A warehouse the lot never entered gives zeros and still succeeds.
    const struct {
        const char* magazzino;
        const char* escl;
        long numero;
        long riga;
        const char* tipoDoc;
        double saldo;
        double scaricoDdt;
    } casi[] = {
        {"01", "", 0, 0, "", 10 - 4 - 3 - 1 - 5, 8},  // staged rows of DDT 3 count, its live ones not
        {"02", "", 0, 0, "", 4, 0},
        {"01", "", 3, -1, "D", 10 - 4 - 3 - 1 - 2, 5},  // the DDT being processed counts by its live rows
        {"01", "d", 1, 0, "", 10 - 4 - 1 - 5, 5},       // DDT 1 left out
        {"01", "m", 2, 1, "", 10 - 3 - 1 - 5, 8},       // the transfer row left out
        {"03", "", 0, 0, "", 0, 0},
    };
    for (const auto& c : casi) {
        SaldiLotto saldi;
        // The year is passed only together with a document number; 0 for both means that no
        // document is singled out.
        ASSERT_TRUE(SaldoLotto(Contesto(), c.magazzino, L1, saldi, c.escl, c.numero > 0 ? 2024 : 0, c.numero, c.riga,
                               c.tipoDoc));
        EXPECT_DOUBLE_EQ(saldi.saldo, c.saldo) << c.magazzino << " " << c.escl << c.tipoDoc << c.numero;
        EXPECT_DOUBLE_EQ(saldi.scaricoDdt, c.scaricoDdt) << c.magazzino << " " << c.escl << c.tipoDoc << c.numero;
    }
}

// Discarding a staged DDT edit recomputes the lots whose quantity changed.
TEST_P(Lotti, ModificaAbbandonataRicalcolaILottiCambiati)
{
    Storia();
    Inserisci("Lotti", {{"Articolo", "ART1"},
                        {"GruppoCliFor", "08"},
                        {"MastroCliFor", "01"},
                        {"ContoCliFor", "000002"},
                        {"Lotto", "L9"},
                        {"NrProgLotto", 1},
                        {"Chiuso", "F"}});
    Ddt(5);
    Inserisci("DdtDettApp", {{"Anno", 2024}, {"NumRif", 5}, {"RigDet", 1}, {"RigLiv", 1}});
    RigaLotto("DdtRintraccia", 5, 1, "S", 2);  // back to the live 2: 10 - 4 - 3 - 1 - 2 = 0 left in 01
    // Staged L1 has 1 against the live 2, and L9 exists only among the staged rows, so both lots
    // differ between the two versions.
    RigaLotto("DdtRintracciaApp", 5, 1, "S", 1);
    RigaLotto("DdtRintracciaApp", 5, 2, "S", 1, "L9");

    // "X" is a marker that no recomputation here yields, so it shows whether a call has rewritten
    // the state.
    Esegui("UPDATE Lotti SET Chiuso = 'X' WHERE Lotto = 'L1'");
    // Document 99 has no lot rows, so nothing is recomputed and the marker stays.
    EXPECT_EQ(AggLottiDocRipr(Contesto(), 2024, 99, "DdtTest", "DdtRintraccia", "DdtRintracciaApp", "d", ""), 0);
    EXPECT_EQ(Chiuso(), "X");
    // Nothing is left in 01, but the transfer still holds 4 in 02.
    EXPECT_EQ(AggLottiDocRipr(Contesto(), 2024, 5, "DdtTest", "DdtRintraccia", "DdtRintracciaApp", "d", ""), 0);
    // Reading "A" again proves the recomputation, since the marker was there before the call.
    EXPECT_EQ(Chiuso(), "A");
    EXPECT_EQ(Chiuso("L9"), "F");
    // Unloads the 4 held in 02. Both warehouses are now at zero, so the next recomputation closes
    // the lot.
    Testata(3, "SCA", QDate(2024, 3, 3), {{"MagazzinoProv", "02"}, {"MagazzinoDest", ""}});
    RigaLotto("MovMagRintraccia", 3, 1, "S", 4);
    EXPECT_EQ(AggLottiDocRipr(Contesto(), 2024, 5, "DdtTest", "DdtRintraccia", "DdtRintracciaApp", "d", ""), 0);
    EXPECT_EQ(Chiuso(), "C");

    // The lot goes back in stock when the warehouse holds it again.
    RigaLotto("MovMagRintraccia", 1, 2, "C", 0.5);
    // The extra load gives 10 + 0.5 - 4 - 3 - 1 - 2 = 0.5. Naming DDT 5 makes it count by its live
    // 2; its staged 1 would give 1.5.
    SaldiLotto saldi;
    SaldoLotto(Contesto(), "01", L1, saldi, "", 2024, 5, -1, "d");
    EXPECT_DOUBLE_EQ(saldi.saldo, 0.5);
    EXPECT_EQ(ChiudiRiapriLotto(Contesto(), "S", "01", "", L1, 2024, 5, -1, "", 0, "d", false), "A");
}

// A balance that cannot be computed leaves the lot's state alone and is counted as not decided.
TEST_P(Lotti, SaldoFallitoLasciaLoStato)
{
    Storia();
    Ddt(5);
    RigaLotto("DdtRintraccia", 5, 1, "S", 2);
    Esegui("UPDATE Lotti SET Chiuso = 'A'");
    // The balance also reads the staged invoice lots, so dropping their table makes its query
    // fail.
    Esegui("DROP TABLE FattRintracciaApp");
    // The result counts the lots left undecided: here the single lot of DDT 5.
    EXPECT_EQ(AggStatoLottiDoc(Contesto(), 2024, 5, "DdtRintraccia", "DdtRintracciaApp", "S", "01", "", "d"), 1);
    EXPECT_EQ(Chiuso(), "A");
    EXPECT_TRUE(m_msg->Ultimo().testo.startsWith("Errore(")) << m_msg->Ultimo().testo.toStdString();
}

TEST_P(Lotti, LuoghiDiUnLotto)
{
    // These three parameters form the account expected wherever "N" stands for one of the two
    // places.
    m_menu.parametri.insert("Mag.GruppoProd", "09");
    m_menu.parametri.insert("Mag.MastroProd", "02");
    m_menu.parametri.insert("Mag.ContoProd", "000003");
    // The expected text joins the unload warehouse, the load warehouse and the three account
    // parts. "S" fills only the first, while "I" and an empty type fill both warehouses. With "C",
    // an "F" place is split at its dashes, so "06-01-000001" becomes 06, 01 and 000001, whereas
    // "01" fills the first part alone.
    const struct {
        const char *tipOpe, *prov, *dest, *atteso;
    } casi[] = {
        {"S", "M", "F", "01||||"},
        {"s", "F", "M", "06-01-000001||||"},
        {"C", "F", "M", "|06-01-000001|01||"},
        {"C", "N", "M", "|06-01-000001|09|02|000003"},
        {"C", "M", "M", "|06-01-000001|||"},
        {"C", "M", "F", "|01|06|01|000001"},
        {"C", "M", "N", "|01|09|02|000003"},
        {"I", "M", "M", "01|06-01-000001|||"},
        {"", "M", "M", "01|06-01-000001|||"},
    };
    for (const auto& c : casi) {
        const LuoghiLotto l = ContoProdLotto(Contesto(), c.tipOpe, c.prov, c.dest, "01", "06-01-000001");
        EXPECT_EQ(QStringList({l.magScarico, l.magCarico, l.gruppo, l.mastro, l.conto}).join('|'), c.atteso)
            << c.tipOpe << c.prov << c.dest;
    }
}

// Copying a row's lots: a lot already in the destination is reported and
// skipped, the others are copied, and the caller's transaction goes on.
TEST_P(Lotti, CopiaDeiLottiDiUnaRiga)
{
    // RigLiv 3, not RigDet 1, ties this detail row to its lot rows.
    Inserisci("DdtDett", {{"Anno", 2024}, {"NumRif", 7}, {"RigDet", 1}, {"RigLiv", 3}, {"TotLotti", 2.0}});
    RigaLotto("DdtRintraccia", 7, 3, "S", 2);
    RigaLotto("DdtRintraccia", 7, 3, "S", 1, "L2");
    // Occupies the destination key of L1, so copying that lot fails. The quantity 9 and the absent
    // TipOpe make it visible if the row were overwritten.
    Inserisci("MovMagRintracciaApp", {{"Anno", 2024},
                                      {"NumReg", 40},
                                      {"RigLiv", 1},
                                      {"Articolo", "ART1"},
                                      {"GruppoCliFor", "08"},
                                      {"MastroCliFor", "01"},
                                      {"ContoCliFor", "000002"},
                                      {"Lotto", "L1"},
                                      {"NrProgLotto", 1},
                                      {"Qta", 9.0}});
    RecDat recDat;
    const QString rs =
        recDat.Open(Db(), Conn(), QString(), "SELECT * FROM DdtDett WHERE NumRif = 7", false, RsSolaLettura);
    {
        // Some engines refuse further statements in a transaction after one has failed, so the
        // failed insert has to be undone on its own for L2 and the commit to succeed. The copy
        // returns 0 although a lot was skipped.
        Transazione transazione(Contesto());
        EXPECT_EQ(
            CopiaLottiRiga(Contesto(), recDat, rs, "DdtRintraccia", "DdtDett", "MovMagRintracciaApp", 2024, 40, 1), 0);
        // Shows that the transaction still accepts statements after the failed insert, and sets
        // DataReg to the NULL expected below.
        Esegui("UPDATE MovMagRintracciaApp SET DataReg = NULL WHERE Lotto = 'L2'");
        transazione.Conferma();
    }
    EXPECT_TRUE(m_msg->Ultimo().testo.startsWith(
        "Lotto non inserito nel file di destinazione\r\nINSERT INTO MovMagRintracciaApp"));
    EXPECT_EQ(Righe("SELECT Lotto, Qta, TipOpe, DataReg FROM MovMagRintracciaApp ORDER BY Lotto"),
              (QList<QStringList>{{"L1", "9", "NULL", "NULL"}, {"L2", "1", "S", "NULL"}}));
}

// TEST_P bodies run only through an instantiation, so the fixture's tests depend on this line.
ISTANZIA_SU_MOTORE(Lotti);

}  // namespace
