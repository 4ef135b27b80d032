/*
 * Checks how updating an invoice writes, reprices or removes its stock movement, and how undoing a
 * summary invoice puts the DDT's values back. A plain test covers the net-value calculation; the
 * others run against a database. They seed the invoice, the movement header and the rows in
 * LockGest, then call the run through the fixture, which opens the recordsets by name on the
 * shared ggGestRs(). The outcome is read back from the tables as strings joined with "|", so
 * column order matters. The lock rows must exist before a run, and one that succeeds takes the
 * movement's lock row away, so a second run in the same test has to insert it again.
 */
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/valorinettiriga.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/locks/comlock.h"
#include "platform/data/recdat.h"
#include "tests/docupdate/fixturedocupdate.h"

#include <cmath>

namespace {

TEST(ValoriNetti, NettoDiIvaEValoreUnitarioTroncatoDalTotale)
{
    // Three things decide the net: the VAT type, the flag for VAT-inclusive prices in either
    // letter case, and the quantity. With type "1" and "S", 122 / 1.22 = 100, and 100 / 2 = 50 a
    // piece. Type "2", flag "N" or an empty flag leave 122 or 10 as they are.
    const struct {
        double qta;
        const char* tipoIva;
        const char* ivati;
        double totale;
        double unitario;
        double netto;
    } casi[] = {
        {2, "1", "S", 122.0, 50.0, 100.0},                                     // 122 with 22 % VAT inside
        {2, "0", "s", 122.0, 50.0, 100.0}, {2, "2", "S", 122.0, 61.0, 122.0},  // an exempt code keeps its value
        {2, "1", "N", 122.0, 61.0, 122.0}, {3, "1", "", 10.0, 3.33, 10.0},     // cut, not rounded
        {0, "1", "N", 10.0, 10.0, 10.0},                                       // no quantity: the total
    };
    // The rate is 22 in all the cases, so the exempt case proves that the type, not the rate,
    // stops the VAT from being taken out. The same amount goes in three times because the checks
    // look at the total and the unit value alone.
    for (const auto& c : casi) {
        const ValoriNetti v = CalcValoriNettiRiga(c.qta, c.tipoIva, 22, c.ivati, 2, 2, c.totale, c.totale, c.totale);
        EXPECT_DOUBLE_EQ(v.totale, c.netto) << c.tipoIva << c.ivati;
        EXPECT_DOUBLE_EQ(v.unitario, c.unitario) << c.tipoIva << c.ivati;
    }
}

// The expected strings follow this column order, so a column added or moved here changes them all.
// The last two columns keep the DDT's own values while a summary invoice has repriced the row; for
// an invoice's own movement they come out as "~".
const QString kDett = QStringLiteral(
    "SELECT NumReg, RigReg, Articolo, Qta, FatCon, QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, FlagStato, "
    "RigaRifProv, ValUnitDocOrig, ValTotDocOrig FROM MovMagDett ORDER BY NumReg, RigReg");
// Shows which locks a run leaves and in which state: "F" is the invoice, "M" the movement. A
// finished run shows no "M" row, a stopped one still does.
const QString kLock = QStringLiteral("SELECT Tipo, NumReg, Stato FROM LockGest ORDER BY Tipo, NumReg");

// Stock movements of documents: the sale causal "SCA" (unload from
// warehouse "01"), articles ART1 and ART2 kept in stock, SRV not.
class MovimentiDoc : public SuAggiornamento {
protected:
    void SetUp() override
    {
        SuAggiornamento::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the inserts below would run on a test already skipped.
        if (IsSkipped()) return;
        // A global, set again before each test because the quantities and their conversions depend
        // on it.
        giNumDecQta = 2;
        Esegui("UPDATE Monete SET NumDecGest = NumDec");
        Inserisci("MagCausali", {{"MagCausale", "SCA"},
                                 {"TipoMov", "N"},
                                 {"CarScar", "S"},
                                 {"Segno", "+"},
                                 {"Prov", "M"},
                                 {"Dest", "F"},
                                 {"QualeProgrQta", 0},
                                 {"ValorizzScarico", "N"}});
        for (const char* articolo : {"ART1", "ART2"})
            Inserisci("Articoli", {{"Articolo", articolo}, {"ArtUM", "PZ"}, {"ArtMag", "S"}, {"FlagLivLis", 0}});
        // ArtMag "N" is what keeps this article out of the movements: an invoice row with it
        // produces no movement row.
        Inserisci("Articoli", {{"Articolo", "SRV"}, {"ArtUM", "PZ"}, {"ArtMag", "N"}, {"FlagLivLis", 0}});
    }

    // Writes the header alone; the rows come from Posta or from the run under test. The rate
    // matters for summary invoices, where the invoice's rate replaces it.
    void TestaMov(int numReg, double cambio = 1)
    {
        Inserisci("MovMagTes", {{"Anno", 2024},
                                {"NumReg", numReg},
                                {"DataReg", QDate(2024, 3, 15)},
                                {"MagCausale", "SCA"},
                                {"MagazzinoProv", "01"},
                                {"GruppoCliFor", "06"},
                                {"MastroCliFor", "01"},
                                {"ContoCliFor", "000001"},
                                {"Moneta", "Euro"},
                                {"Cambio", cambio}});
    }
    QString ApriTestaMov(int numReg)
    {
        // The recordset stays open: its name is handed to the run as the list of movements to work
        // on.
        return ggGestRs().Open(
            Db(), Conn(), QString(),
            QStringLiteral("SELECT MovMagTes.* FROM MovMagTes WHERE Anno = 2024 AND NumReg = %1").arg(numReg));
    }
    // A DDT movement row already posted: staged, then posted under its own lock.
    void Posta(int numReg, const QList<Valori>& righe)
    {
        for (const Valori& riga : righe) {
            // Every row points to DDT 30 of 2024, so a test using this helper must number its DDT
            // 30. The two original values start at 0, which is why rows not repriced show "0|0" at
            // their end.
            Valori valori{{"Anno", 2024},          {"NumReg", numReg},     {"FlagStato", "0"},
                          {"TipoProv", "D"},       {"AnnoRifProv", 2024},  {"NumRifProv", 30},
                          {"ValUnitDocOrig", 0.0}, {"ValTotDocOrig", 0.0}, {"FatCon", 1.0}};
            valori += riga;
            Inserisci("MovMagDettApp", valori);
        }
        Lock("M", 2024, numReg, "0");
        QString lock = ApriLock(numReg, "M");
        // A failure here leaves this helper but not the test, which goes on with the rows unposted
        // and the lock still held.
        ASSERT_EQ(AggMovMagDaApp(Contesto(), m_avanzamento, 2024, numReg, true, false, lock, false), 0);
        // The posting lock is given up, so the tests insert a new "M" lock before the run they
        // check.
        SbloccaDocumento(lock, true);
    }
    QString ProgressivoScarico(const char* articolo)
    {
        // Summed over all the article's rows. Repricing must leave this figure alone, since the
        // goods were already unloaded when the DDT was posted.
        return Valore(QStringLiteral("SELECT SUM(QtaScarico) FROM ArticoliProg WHERE Articolo = '%1'").arg(articolo));
    }

    // The number starts at -1 so that a 0 can only have been written by the run itself.
    struct Esito {
        int numero = -1;
        QString testo;
    };
    // The update run of invoice (2024, numRif) as the recovery calls it.
    Esito AggiornaFattura(int numRif, bool riepilogativa, bool accumulo, int numMov, int ripresa = 0,
                          const QString& rsMovimenti = QString())
    {
        // Opens lock rows that the test has already inserted with Lock(). A summary invoice passes
        // numMov 0 and has no movement lock of its own: its movements are locked through the
        // linked DDTs.
        QString lockFat = ApriLock(numRif);
        QString lockMov = numMov ? ApriLock(numMov, "M") : QString();
        const QString testa = ApriTestata(numRif);
        const QString righe = ApriRighe(numRif);
        AggiornamentoFattura aggiornamento(Contesto(), m_avanzamento, ggGestRs());
        // A recordset given by the caller wins, as a resumed run needs. Otherwise a summary
        // invoice works on the movements of its DDTs, and any other invoice on the header of its
        // own movement.
        const QString movimenti = !rsMovimenti.isEmpty() ? rsMovimenti
                                  : riepilogativa        ? aggiornamento.LockMovDdtCollegati(2024, numRif, accumulo)
                                                         : ApriTestaMov(numMov);
        Esito esito;
        aggiornamento.AggiornaFattura(lockFat, lockMov, movimenti, "FatDett", "FatLiv", esito.numero, esito.testo,
                                      riepilogativa, accumulo, testa, testa, righe, QString(), "FatMatr",
                                      "FattRintraccia", ripresa, QString());
        return esito;
    }
    Esito Disaggiorna(int numRif, bool accumulo)
    {
        // The linked movements are looked up and locked again here, so their "M" rows must be back
        // in LockGest after the update removed them.
        QString lockFat = ApriLock(numRif);
        const QString testa = ApriTestata(numRif);
        const QString righe = ApriRighe(numRif);
        AggiornamentoFattura aggiornamento(Contesto(), m_avanzamento, ggGestRs());
        const QString movimenti = aggiornamento.LockMovDdtCollegati(2024, numRif, accumulo);
        Esito esito;
        aggiornamento.DisaggiornaFattura(lockFat, movimenti, esito.numero, esito.testo, accumulo, testa, testa, righe,
                                         0);
        return esito;
    }

    // A summary invoice 40 made from DDT 30, whose movement 7 (rate 0,5) has
    // three rows: 2 × 10,00, 4 × -5,00 invoiced as a gift, and one row not invoiced.
    void Riepilogativa()
    {
        // The chain the run follows: invoice row to DDT 30 through the provenance columns, DDT 30
        // to movement 7 through AnnoMovim and NumMovim, and RigaRifProv to the single row.
        Inserisci("DdtTest", {{"Anno", 2024}, {"NumRif", 30}, {"NumDoc", 30}, {"AnnoMovim", 2024}, {"NumMovim", 7}});
        TestaMov(7, 0.5);
        Posta(7, {{{"RigReg", 1},
                   {"RigLiv", 1},
                   {"Articolo", "ART1"},
                   {"Qta", 2.0},
                   {"QtaAggMag", 2.0},
                   {"ValUnitario", 10.0},
                   {"ValTotale", 20.0},
                   {"ValEuro", 20.0},
                   {"ValLire", 38725.0},
                   {"RigaRifProv", 1}},
                  {{"RigReg", 2},
                   {"RigLiv", 2},
                   {"Articolo", "ART2"},
                   {"Qta", 4.0},
                   {"QtaAggMag", 4.0},
                   {"ValUnitario", -5.0},
                   {"ValTotale", -20.0},
                   {"ValEuro", -20.0},
                   {"ValLire", -38725.0},
                   {"RigaRifProv", 2}},
                  {{"RigReg", 3},
                   {"RigLiv", 3},
                   {"Articolo", "ART1"},
                   {"Qta", 1.0},
                   {"QtaAggMag", 1.0},
                   {"ValUnitario", 8.0},
                   {"ValTotale", 8.0},
                   {"ValEuro", 8.0},
                   {"ValLire", 15490.0},
                   {"RigaRifProv", 3}}});
        // The invoice's rate differs from the movement's 0.5 so that replacing and restoring it
        // can be seen.
        Testata(40, {{"Riepilogativa", "S"}, {"Cambio", 1.0}});
        const Valori provenienza{{"TipoProv", "D"}, {"AnnoRifProv", 2024}, {"NumRifProv", 30}};
        // Repriced from 10 to 15: 2 × 15 = 30, in lire 30 × 1936.27 = 58088. DDT row 3 has no
        // invoice row and must keep its values.
        Riga(40, 1, "22", 15,
             Valori{{"Articolo", "ART1"},
                    {"Qta", 2.0},
                    {"ValTotale", 30.0},
                    {"ValEuro", 30.0},
                    {"ValLire", 58088.0},
                    {"RigaRifProv", 1}}
                 + provenienza);
        // The gift carries a value of 24 on purpose: the movement must still end at 0.
        Riga(40, 2, "22", 6,
             Valori{{"Articolo", "ART2"}, {"Qta", 4.0}, {"ValTotale", 24.0}, {"Omaggio", "I"}, {"RigaRifProv", 2}}
                 + provenienza);
        Lock("F", 2024, 40, "C");
        Lock("M", 2024, 7, "0");
    }
};

TEST_P(MovimentiDoc, MovimentoProprioDiUnaFatturaInAppoggioAlNettoDiIvaEAggiornato)
{
    // The year and number must match the header created by TestaMov(5) below. With VAT-inclusive
    // prices the movement has to store net amounts.
    Testata(20, {{"PrezziIvati", "S"}, {"AnnoMovim", 2024}, {"NumMovim", 5}});
    // 122 / 1.22 = 100, or 50 a piece, and 236225 lire become 193627. A conversion factor of 0
    // counts as 1, so the stock quantity stays 2.
    Riga(20, 1, "22", 61,
         {{"Articolo", "ART1"},
          {"Qta", 2.0},
          {"ValTotale", 122.0},
          {"ValEuro", 122.0},
          {"ValLire", 236225.0},
          {"FatCon", 0.0},
          {"DescPers3", "nota"}});
    // The exempt code keeps the full 10. The factor applies to the stock quantity: 3 × 2.5 = 7.5.
    Riga(20, 2, "E2", 3.33,
         {{"Articolo", "ART2"},
          {"Qta", 3.0},
          {"ValTotale", 10.0},
          {"ValEuro", 10.0},
          {"ValLire", 19363.0},
          {"FatCon", 2.5}});
    // The levels add up to row 2: 2 + 1 = 3 pieces and 6.67 + 3.33 = 10. Their QtaAggMag stays 2
    // and 1, without the factor 2.5 of the row.
    for (const auto& [livello, qta, valore] : {std::tuple{"M", 2.0, 6.67}, std::tuple{"S", 1.0, 3.33}})
        Inserisci("FatLiv", {{"Anno", 2024},
                             {"NumRif", 20},
                             {"RigLiv", 2},
                             {"Livello1", livello},
                             {"Livello2", "~ç~"},
                             {"Qta", qta},
                             {"ValUnitario", valore / qta},
                             {"ValTotale", valore},
                             {"ValEuro", valore}});
    // Neither this descriptive row nor the next one, on SRV, reaches the movement. Row 5 therefore
    // becomes movement row 3, with RigaRifProv still 5.
    Riga(20, 3, "22", 0, {{"TipoRiga", "D"}, {"Articolo", "ART1"}});
    Riga(20, 4, "22", 50, {{"Articolo", "SRV"}});
    // The lower-case row type and gift flag must work like capitals: the goods are unloaded but
    // valued 0.
    Riga(20, 5, "22", 5, {{"TipoRiga", "a"}, {"Articolo", "ART1"}, {"Omaggio", "s"}, {"ValEuro", 5.0}});
    TestaMov(5);
    Lock("F", 2024, 20, "C");
    Lock("M", 2024, 5, "0");

    const Esito esito = AggiornaFattura(20, false, false, 5);

    EXPECT_EQ(esito.numero, 0) << esito.testo.toStdString();
    EXPECT_EQ(Righe(kDett), QStringList({
                                "5|1|ART1|2|1|2|50|100|193627|100|0|1|~|~",
                                "5|2|ART2|3|2.5|7.5|3.33|10|19363|10|0|2|~|~",
                                "5|3|ART1|1|1|1|0|0|0|0|0|5|~|~",
                            }));
    EXPECT_EQ(Righe("SELECT RigLiv, Livello1, Qta, QtaAggMag, ValTotale FROM MovMagLiv ORDER BY Livello1"),
              QStringList({"2|M|2|2|6.67", "2|S|1|1|3.33"}));
    EXPECT_EQ(Valore("SELECT DescPers3 FROM MovMagDett WHERE RigReg = 1"), "nota");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM MovMagDettApp"), "0");
    EXPECT_EQ(Righe(kLock), QStringList({"F|20|3"}));
    // 2 pieces from row 1 and 1 from the gift row, which moves stock although it has no value.
    EXPECT_EQ(ProgressivoScarico("ART1"), "3");
}

TEST_P(MovimentiDoc, FatturaSenzaRigheDiMagazzinoPerdeIlSuoMovimento)
{
    // Neither of the two rows below moves stock, so the header prepared as movement 6 would stay
    // empty.
    Testata(21, {{"AnnoMovim", 2024}, {"NumMovim", 6}});
    Riga(21, 1, "22", 50, {{"Articolo", "SRV"}});
    Riga(21, 2, "22", 50, {{"TipoRiga", "M"}});
    TestaMov(6);
    Lock("F", 2024, 21, "C");
    Lock("M", 2024, 6, "0");

    const Esito esito = AggiornaFattura(21, false, false, 6);

    EXPECT_EQ(esito.numero, 0) << esito.testo.toStdString();
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM MovMagTes"), "0");
    // The link goes together with the header; otherwise the invoice would point to a movement that
    // no longer exists.
    EXPECT_EQ(Valore("SELECT AnnoMovim, NumMovim FROM FatTest"), "0|0");
    EXPECT_EQ(Righe(kLock), QStringList({"F|21|2"}));
}

TEST_P(MovimentiDoc, CopiaDiMatricoleFallitaAnnullaLaSuaRigaETieneIBlocchi)
{
    // The agent and percentage would give commissions, so an empty FattProvTes at the end proves
    // that the run stopped before that step.
    Testata(22, {{"AnnoMovim", 2024}, {"NumMovim", 8}, {"TipoProvv", "S"}, {"Agente1", "T1"}, {"PercProvv1", 5.0}});
    Riga(22, 1, "22", 10, {{"Articolo", "ART1"}});
    Riga(22, 2, "22", 10, {{"Articolo", "ART2"}, {"TotMatricole", 1.0}});
    Inserisci("FatMatr", {{"Anno", 2024}, {"NumRif", 22}, {"RigLiv", 2}, {"Matricola", "X1"}, {"TipOpe", "S"}});
    // A serial left in staging by an earlier run takes the key.
    Inserisci("MovMagMatrApp", {{"Anno", 2024}, {"NumReg", 8}, {"RigLiv", 2}, {"Matricola", "X1"}, {"TipOpe", "S"}});
    TestaMov(8);
    Lock("F", 2024, 22, "C");
    Lock("M", 2024, 8, "0");

    const Esito esito = AggiornaFattura(22, false, false, 8);

    EXPECT_EQ(esito.numero, 1);
    EXPECT_TRUE(esito.testo.startsWith("Errore n°3022 : ")) << esito.testo.toStdString();
    EXPECT_TRUE(esito.testo.endsWith(" in Aggiornamento della bolla di AggDdt\r\n")) << esito.testo.toStdString();
    // Row 1 was staged before the error and stays; row 2 is undone together with its serial, so no
    // row is left staged without its serials.
    EXPECT_EQ(Righe("SELECT RigReg, Articolo FROM MovMagDettApp"), QStringList({"1|ART1"}));
    // Both locks survive the failure, with the phase the work had reached.
    EXPECT_EQ(Righe(kLock), QStringList({"F|22|2", "M|8|0"}));
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM FattProvTes"), "0");
}

TEST_P(MovimentiDoc, FatturaRiepilogativaRiprezzaIlMovimentoDdtEIlDisaggiornamentoLoRipristina)
{
    Riepilogativa();

    Esito esito = AggiornaFattura(40, true, false, 0);

    EXPECT_EQ(esito.numero, 0) << esito.testo.toStdString();
    EXPECT_TRUE(m_messaggi.Mostrati().isEmpty());
    // The invoice's values replace the DDT's, which are kept; a gift row is valued 0.
    EXPECT_EQ(Righe(kDett), QStringList({
                                "7|1|ART1|2|1|2|15|30|58088|30|0|1|10|20",
                                "7|2|ART2|4|1|4|0|0|0|0|0|2|-5|-20",
                                "7|3|ART1|1|1|1|8|8|15490|8|0|3|0|0",
                            }));
    // The DDT's rate is saved beside the new one, as the unit value and total are on the rows. The
    // undo reads it from there.
    EXPECT_EQ(Valore("SELECT Cambio, CambioDocOrig FROM MovMagTes"), "1|0.5");
    EXPECT_EQ(Righe(kLock), QStringList({"F|40|C"}));
    // Still 2 + 1, as after posting: new values, same quantities.
    EXPECT_EQ(ProgressivoScarico("ART1"), "3");

    // The update removed the movement's lock, while the invoice's is still there at "C".
    Lock("M", 2024, 7, "0");
    esito = Disaggiorna(40, false);

    EXPECT_EQ(esito.numero, 0) << esito.testo.toStdString();
    // Lire and euro again from the saved total at the invoice's rate; the negative price comes back too.
    EXPECT_EQ(Righe(kDett), QStringList({
                                "7|1|ART1|2|1|2|10|20|38725|20|0|1|0|0",
                                "7|2|ART2|4|1|4|-5|-20|-38725|-20|0|2|0|0",
                                "7|3|ART1|1|1|1|8|8|15490|8|0|3|0|0",
                            }));
    // The saved rate is cleared once restored, which lets a second undo see that there is nothing
    // to put back.
    EXPECT_EQ(Valore("SELECT Cambio, CambioDocOrig FROM MovMagTes"), "0.5|0");

    // Undone again, with no rate saved: the rate stays.
    Lock("M", 2024, 7, "0");
    esito = Disaggiorna(40, false);
    EXPECT_EQ(esito.numero, 0);
    EXPECT_EQ(Valore("SELECT Cambio, CambioDocOrig FROM MovMagTes"), "0.5|0");
    EXPECT_EQ(ProgressivoScarico("ART1"), "3");
}

TEST_P(MovimentiDoc, RigheAccumulatePrendonoIlValoreUnitarioDellaFatturaPerLaLoroQuantita)
{
    Inserisci("DdtTest", {{"Anno", 2024}, {"NumRif", 30}, {"NumDoc", 30}, {"AnnoMovim", 2024}, {"NumMovim", 9}});
    // The DDT rows are needed here because the accumulation table refers to them by number.
    for (int riga : {1, 2})
        Inserisci("DdtDett", {{"Anno", 2024},
                              {"NumRif", 30},
                              {"RigDet", riga},
                              {"RigLiv", riga},
                              {"TipoRiga", "A"},
                              {"Articolo", "ART1"}});
    TestaMov(9);
    Posta(9, {{{"RigReg", 1},
               {"RigLiv", 1},
               {"Articolo", "ART1"},
               {"Qta", 2.0},
               {"QtaAggMag", 2.0},
               {"ValUnitario", 10.0},
               {"ValTotale", 20.0},
               {"RigaRifProv", 1}},
              {{"RigReg", 2},
               {"RigLiv", 2},
               {"Articolo", "ART1"},
               {"Qta", 3.0},
               {"QtaAggMag", 3.0},
               {"ValUnitario", 10.0},
               {"ValTotale", 30.0},
               {"RigaRifProv", 2}}});
    Testata(41, {{"Riepilogativa", "S"}, {"RagDDT", "A"}, {"Cambio", 1.0}, {"PrezziIvati", "S"}});
    // One invoice row stands for both DDT rows, 2 + 3 = 5 pieces. It has no provenance columns:
    // the link is in FatAccum.
    Riga(41, 1, "22", 12.2, {{"Articolo", "ART1"}, {"Qta", 5.0}, {"ValTotale", 61.0}});
    for (int riga : {1, 2})
        Inserisci("FatAccum", {{"FatAnno", 2024},
                               {"FatNumRif", 41},
                               {"FatRigDet", 1},
                               {"DdtAnno", 2024},
                               {"DdtNumRif", 30},
                               {"DdtRigDet", riga}});
    Lock("F", 2024, 41, "C");
    Lock("M", 2024, 9, "0");

    const Esito esito = AggiornaFattura(41, true, true, 0);

    EXPECT_EQ(esito.numero, 0) << esito.testo.toStdString();
    // 12,20 with VAT inside is 10,00: the unit value does not change, the DDT values are saved all the same.
    EXPECT_EQ(
        Righe("SELECT RigReg, ValUnitario, ValTotale, ValUnitDocOrig, ValTotDocOrig FROM MovMagDett ORDER BY RigReg"),
        QStringList({"1|10|20|10|20", "2|10|30|10|30"}));
    // 14.64 / 1.22 = 12 net, so the rows become 2 × 12 = 24 and 3 × 12 = 36. Each takes the unit
    // value for its own quantity, not a share of the invoice's total.
    Esegui("UPDATE FatDett SET ValUnitario = 14.64");
    // With the saved unit value cleared, the 10 expected below can only come from the second run.
    Esegui("UPDATE MovMagDett SET ValUnitDocOrig = 0");
    Lock("M", 2024, 9, "0");
    EXPECT_EQ(AggiornaFattura(41, true, true, 0).numero, 0);
    EXPECT_EQ(Righe("SELECT RigReg, ValUnitario, ValTotale, ValEuro, ValUnitDocOrig FROM MovMagDett ORDER BY RigReg"),
              QStringList({"1|12|24|24|10", "2|12|36|36|10"}));
}

TEST_P(MovimentiDoc, MovimentoBloccatoDaUnAltroUtenteFermaLaCorsaConIlMessaggio)
{
    Riepilogativa();
    Esegui("UPDATE LockGest SET Utente = 'LUCIA' WHERE Tipo = 'M'");
    // Commissions are enabled so that their absence at the end shows the run went no further.
    Esegui("UPDATE FatTest SET TipoProvv = 'S', Agente1 = 'T1', PercProvv1 = 5");

    const Esito esito = AggiornaFattura(40, true, false, 0);

    const QString riga =
        "Errore n°0 : Errore nella riapertura del recordset di lock, Movimento n.rif 7 anno 2024 in uso "
        "da LUCIA :  in Aggiornamento dei movimenti di magazzino delle bolle collegate di StFat\r\n";
    // The result is 1 although the text says error 0, so callers must not take it for the error
    // number in the message.
    EXPECT_EQ(esito.numero, 1);
    EXPECT_EQ(esito.testo, riga);
    ASSERT_EQ(m_messaggi.Mostrati().size(), 1);
    EXPECT_EQ(m_messaggi.Ultimo().testo, "2 - 1\r\n" + riga);
    EXPECT_EQ(m_messaggi.Ultimo().pulsanti, QStringList({"&Ok"}));
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM FattProvTes"), "0");
    // The other user's lock and the invoice's are left as they were.
    EXPECT_EQ(Righe(kLock), QStringList({"F|40|C", "M|7|0"}));
}

TEST_P(MovimentiDoc, RipresaNellAggiornamentoTieneLeRigheGiaAggiornateColBloccoATre)
{
    Riepilogativa();
    // Interrupted while posting: row 1 is live, rows 2 and 3 still staged, the lock at "3".
    Esegui("INSERT INTO MovMagDettApp SELECT * FROM MovMagDett WHERE RigReg > 1");
    Esegui("DELETE FROM MovMagDett WHERE RigReg > 1");
    // State "3" says that posting had begun, so the live row must be kept and the staged ones
    // added to it.
    Esegui("UPDATE LockGest SET Stato = '3' WHERE Tipo = 'M'");
    // Opened after the interrupted state is in place. The helper creates a second object, but both
    // use ggGestRs(), so the recordset name remains valid there.
    AggiornamentoFattura aggiornamento(Contesto(), m_avanzamento, ggGestRs());
    const QString movimenti = aggiornamento.LockMovDdtCollegati(2024, 40, false);

    const Esito esito = AggiornaFattura(40, true, false, 0, 4, movimenti);

    EXPECT_EQ(esito.numero, 0) << esito.testo.toStdString();
    // Row 1 is neither lost nor posted twice, and the two staged rows have joined it.
    EXPECT_EQ(Righe("SELECT RigReg FROM MovMagDett ORDER BY RigReg"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Righe(kLock), QStringList({"F|40|C"}));
}

// The TEST_P cases above run only through this instantiation; ValoriNetti needs no database and
// stays outside it.
ISTANZIA_SU_MOTORE(MovimentiDoc);

}  // namespace
