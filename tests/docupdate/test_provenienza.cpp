/*
 * Exercises undoing the effect an invoice had on the documents it was made from: delivery notes go
 * back to state S, and orders get back the quantities the invoice took. A test inserts source
 * documents, invoice rows that link to them and LockGest rows, then calls Disaggiorna and compares
 * tables read back as joined text. The invoice needs its own LockGest row before the call, or the
 * run stops. An order's LockGest row also matters, because its phase, its user or its absence
 * decides how much of that order is restored. Provenienza holds the shared data and builders, and
 * OrdiniTest adds a sample order with known quantities.
 */
#include "engines/docupdate/disaggiornamentoprovenienza.h"
#include "frame/locks/fasi.h"
#include "platform/util/errore.h"
#include "tests/docupdate/fixturedocupdate.h"

namespace {

// The expected lists compare rows by position, so the sort by NumRif is part of what the tests
// rely on. The same holds for the ORDER BY of the queries below.
const QString kDdt = QStringLiteral("SELECT NumRif, Stato FROM DdtTest ORDER BY NumRif");
const QString kRigheOrdine =
    QStringLiteral("SELECT NumRif, RigLiv, QtaEvasa, StatoRiga FROM OrdVenDett ORDER BY NumRif, RigLiv");
const QString kLivelliOrdine =
    QStringLiteral("SELECT RigLiv, Livello1, QtaEvasa, StatoRiga FROM OrdVenLiv ORDER BY RigLiv, Livello1");
const QString kTesteOrdine = QStringLiteral("SELECT NumRif, Stato FROM OrdVenTest ORDER BY NumRif");
// Articolo sorts before Magazzino and Anno, so the years of one article stand together in the
// expected lists: ART1 for 2023, 2024 and 2025 comes before ART2 for 2024.
const QString kProgressivi = QStringLiteral(
    "SELECT Anno, Magazzino, Articolo, Livello1, QtaImpCli, ValImpCli, ValImpCliLire FROM ArticoliProg "
    "ORDER BY Articolo, Magazzino, Anno, Livello1");
const QString kLockProvenienza = QStringLiteral("SELECT Tipo, Anno, NumReg, Stato FROM LockGest ORDER BY Tipo, NumReg");

class Provenienza : public SuAggiornamento {
protected:
    // The base SetUp runs first, since the inserts need what it prepares. A skip raised there
    // returns from the base method alone, so without the IsSkipped() check this body would go on
    // to insert rows for a test that is not going to run.
    void SetUp() override
    {
        SuAggiornamento::SetUp();
        if (IsSkipped()) return;
        Inserisci("FattDocumenti", {{"FattDocumento", "OV"}, {"Segno", "+"}, {"MagCausale", "VEN"}});
        // VEN points to DB as its cause for kit components, and DB names warehouse M2. That is why
        // the kit test expects component commitments in M2 while the order's own articles stay in
        // M1.
        Inserisci("MagCausali", {{"MagCausale", "VEN"}, {"CarScar", "S"}, {"MagCausaleDiBa", "DB"}});
        Inserisci("MagCausali", {{"MagCausale", "DB"}, {"CarScar", "N"}, {"MagScaricoComp", "M2"}});
        // The articles start with DistBase 0, and the kit test raises it to 2 for SUB and K2.
        for (const char* articolo : {"ART1", "ART2", "ART3", "SUB", "C1", "C2", "K", "K2"})
            Inserisci("Articoli", {{"Articolo", articolo}, {"ArtUM", "PZ"}, {"ArtMag", "S"}, {"DistBase", "0"}});
        m_menu.parametri.insert(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
    }

    void Ddt(int numRif, int numDoc)
    {
        Inserisci("DdtTest", {{"Anno", 2024}, {"NumRif", numRif}, {"NumDoc", numDoc}, {"Stato", "E"}});
    }
    // An invoice row made from row `rigaProv` of document (2024, numProv) of kind `tipo`.
    void RigaDa(int numRif, int rigDet, const QString& tipo, int numProv, int rigaProv, double qtaProv)
    {
        Riga(numRif, rigDet, "22", 10,
             {{"TipoProv", tipo},
              {"AnnoRifProv", 2024},
              {"NumRifProv", numProv},
              {"RigaRifProv", rigaProv},
              {"QtaProv", qtaProv}});
    }
    void Ordine(int numRif, const Valori& altri = {})
    {
        // MagazzProv M1 is the warehouse whose ArticoliProg rows the tests expect to change.
        // NumDoc simply repeats numRif, and the order starts at state E, so a later P shows that
        // the run rewrote it.
        Valori valori{{"Anno", 2024},       {"NumRif", numRif}, {"FattDocumento", "OV"}, {"MagazzProv", "M1"},
                      {"PrezziIvati", "N"}, {"NumDoc", numRif}, {"Stato", "E"}};
        valori += altri;
        Inserisci("OrdVenTest", valori);
    }
    void RigaOrdine(int numRif, int rigLiv, const char* articolo, double qta, double evasa, const char* stato,
                    double euro, double lire, const char* tipo = "A")
    {
        Valori valori{{"Anno", 2024}, {"NumRif", numRif},  {"RigLiv", rigLiv},   {"TipoRiga", tipo}, {"Iva", "22"},
                      {"Qta", qta},   {"QtaEvasa", evasa}, {"StatoRiga", stato}, {"ValEuro", euro},  {"ValLire", lire}};
        // With an empty article the column is left out of the insert altogether, which is how the
        // descriptive row of the sample order is built.
        if (*articolo) valori.append(qMakePair(QStringLiteral("Articolo"), QVariant(articolo)));
        Inserisci("OrdVenDett", valori);
    }
    // Both committed values start at zero, so the amounts read back afterwards are exactly what
    // the run added. The quantity can start elsewhere, to tell adding from overwriting: ART2
    // starts at 1 in the sample and ends at 4 after 3 are given back.
    void Progressivo(int anno, const char* magazzino, const char* articolo, const char* livello1, double impegnata,
                     const char* livello2 = "~ç~")
    {
        Inserisci("ArticoliProg", {{"Anno", anno},
                                   {"Magazzino", magazzino},
                                   {"Articolo", articolo},
                                   {"Livello1", livello1},
                                   {"Livello2", livello2},
                                   {"QtaImpCli", impegnata},
                                   {"ValImpCli", 0.0},
                                   {"ValImpCliLire", 0.0}});
    }

    // Runs the reversal for invoice (2024, numRif) and returns its outcome code. The text the
    // engine produced is copied out only when the caller passes a pointer, and if the engine
    // throws, the caller's string is left as it was.
    int Disaggiorna(int numRif, const QString& provenienza, QString* messaggio = nullptr, const QString& ragDdt = "N")
    {
        DisaggiornamentoProvenienza disagg(Contesto(), FamigliaDocumento::Fatture());
        QString lock;
        QString testo;
        const int esito =
            disagg.DisaggDocProvenienza(ragDdt, provenienza, 2024, numRif, lock, "F", "F", true, testo, false, true);
        if (messaggio) *messaggio = testo;
        return esito;
    }
};

// Delivery note 10 is named by two invoice rows and 11 by one, and both go back to S. Note 12 is a
// source too but has NumDoc 0, so it stays at E, and 13 stays because no row names it. The kind is
// passed as a lower-case d to show that case does not matter. The invoice's own LockGest row must
// survive at phase D.
TEST_P(Provenienza, DdtDiProvenienzaTornanoStampatiTranneQuelliSenzaNumero)
{
    Ddt(10, 5);
    Ddt(11, 6);
    Ddt(12, 0);
    Ddt(13, 7);  // not a source
    Testata(1, {{"Provenienza", "D"}});
    RigaDa(1, 1, "D", 10, 1, 1);
    RigaDa(1, 2, "D", 10, 2, 1);
    RigaDa(1, 3, "D", 11, 1, 1);
    RigaDa(1, 4, "D", 12, 1, 1);
    Lock("F", 2024, 1, "D");

    EXPECT_EQ(Disaggiorna(1, "d"), ProvenienzaRipristinata);
    EXPECT_EQ(Righe(kDdt), QStringList({"10|S", "11|S", "12|E", "13|E"}));
    EXPECT_EQ(Righe(kLockProvenienza), QStringList({"F|2024|1|D"}));
}

// The invoice is marked A in RagDDT, so its sources come from FatAccum rather than from the link
// on the invoice row. That link names note 99, which does not exist: if it were followed, the run
// would report a missing source instead of restoring 20 and 21.
TEST_P(Provenienza, FatturaCheAccumulaTrovaISuoiDdtTramiteILegamiDiAccumulo)
{
    Ddt(20, 1);
    Ddt(21, 2);
    Testata(2, {{"Provenienza", "D"}, {"RagDDT", "A"}});
    RigaDa(2, 1, "D", 99, 1, 1);  // the row's own link names no DDT
    for (int ddt : {20, 21})
        Inserisci("FatAccum", {{"FatAnno", 2024},
                               {"FatNumRif", 2},
                               {"FatRigDet", 1},
                               {"DdtAnno", 2024},
                               {"DdtNumRif", ddt},
                               {"DdtRigDet", 1}});
    Lock("F", 2024, 2, "D");

    EXPECT_EQ(Disaggiorna(2, "D", nullptr, "A"), ProvenienzaRipristinata);
    EXPECT_EQ(Righe(kDdt), QStringList({"20|S", "21|S"}));
}

// Row 2 names delivery note 14, which was never inserted. Button 2 gives ProvenienzaRinuncia and
// button 1 gives ProvenienzaMancante, but note 10, which does exist, stays at E after both
// answers. Because nothing is written, the same data serves for both passes of the loop.
TEST_P(Provenienza, ProvenienzeMancantiChiedonoENonRipristinanoNullaQualunqueSiaLaRisposta)
{
    Ddt(10, 5);
    Testata(1, {{"Provenienza", "D"}});
    RigaDa(1, 1, "D", 10, 1, 1);
    RigaDa(1, 2, "D", 14, 1, 1);
    Lock("F", 2024, 1, "D");
    const struct {
        int pulsante;
        int esito;
    } casi[] = {{2, ProvenienzaRinuncia}, {1, ProvenienzaMancante}};
    for (const auto& caso : casi) {
        m_messaggi.Rispondi(caso.pulsante);
        QString messaggio;
        EXPECT_EQ(Disaggiorna(1, "D", &messaggio), caso.esito);
        // The caller receives the warning alone, while the message box adds the question whether
        // to go on with the deletion.
        EXPECT_EQ(messaggio, "Attenzione, alcuni documenti di provenienza sono stati cancellati");
        EXPECT_EQ(m_messaggi.Ultimo().testo,
                  "Attenzione, alcuni documenti di provenienza sono stati cancellati\r\n"
                  "Continuo con la cancellazione?");
        EXPECT_EQ(m_messaggi.Ultimo().pulsanti, QStringList({"SI", "NO"}));
        EXPECT_EQ(m_messaggi.Ultimo().titolo, "Attenzione!");
        EXPECT_EQ(Righe(kDdt), QStringList({"10|E"}));
    }
}

// No LockGest row is inserted for the invoice, so the first call is refused with
// ProvenienzaBloccata, and the text returned to the caller is the one shown. The later call ends
// as ProvenienzaRipristinata although the lock is still absent, and note 10 is untouched by
// either.
TEST_P(Provenienza, SenzaIlBloccoDelDocumentoNonSiFaNullaEUnaProvenienzaSconosciutaNonFaNulla)
{
    Ddt(10, 5);
    Testata(1, {{"Provenienza", "D"}});
    RigaDa(1, 1, "D", 10, 1, 1);
    QString messaggio;
    EXPECT_EQ(Disaggiorna(1, "D", &messaggio), ProvenienzaBloccata);
    EXPECT_EQ(messaggio, "Lock documento Non trovato: Non è possibile proseguire con il ripristino");
    EXPECT_EQ(m_messaggi.Ultimo().testo, messaggio);
    EXPECT_EQ(Disaggiorna(1, ""), ProvenienzaRipristinata);
    EXPECT_EQ(Righe(kDdt), QStringList({"10|E"}));
}

// Order 50: a fulfilled row, a partly fulfilled one, a descriptive one and a
// fulfilled row with two size levels, all taken by invoice 3.
class OrdiniTest : public Provenienza {
protected:
    // Quantities taken by invoice 3 are 4 of 10 on row 1, 3 of 3 fulfilled on row 2, 1 on
    // descriptive row 3, and 3 on row 4, split as 1 of level M and 2 of level S. The split in
    // FatLiv has to add up to the QtaProv of invoice row 4.
    void Campione()
    {
        Ordine(50);
        RigaOrdine(50, 1, "ART1", 10, 10, "E", 100, 193627);
        RigaOrdine(50, 2, "ART2", 5, 3, "P", 50, 0);
        RigaOrdine(50, 3, "", 0, 2, "P", 0, 0, "D");
        RigaOrdine(50, 4, "ART3", 6, 6, "E", 60, 0);
        Inserisci("OrdVenLiv", {{"Anno", 2024},
                                {"NumRif", 50},
                                {"RigLiv", 4},
                                {"Livello1", "M"},
                                {"Livello2", "ROSSO"},
                                {"Qta", 4.0},
                                {"QtaEvasa", 4.0},
                                {"StatoRiga", "E"},
                                {"ValEuro", 40.0},
                                {"ValLire", 0.0}});
        Inserisci("OrdVenLiv", {{"Anno", 2024},
                                {"NumRif", 50},
                                {"RigLiv", 4},
                                {"Livello1", "S"},
                                {"Livello2", "ROSSO"},
                                {"Qta", 2.0},
                                {"QtaEvasa", 2.0},
                                {"StatoRiga", "E"},
                                {"ValEuro", 20.0},
                                {"ValLire", 0.0}});
        Testata(3, {{"Provenienza", "O"}});
        RigaDa(3, 1, "O", 50, 1, 4);
        RigaDa(3, 2, "O", 50, 2, 3);
        RigaDa(3, 3, "O", 50, 3, 1);
        RigaDa(3, 4, "O", 50, 4, 3);
        for (const char* livello : {"M", "S"})
            Inserisci("FatLiv", {{"Anno", 2024},
                                 {"NumRif", 3},
                                 {"RigLiv", 4},
                                 {"Livello1", livello},
                                 {"Livello2", "ROSSO"},
                                 {"QtaProv", *livello == 'M' ? 1.0 : 2.0}});
        // The three ART1 years show which ones a 2024 order touches: 2023 must keep its 1, while
        // 2024 and 2025 both receive the quantity given back.
        Progressivo(2023, "M1", "ART1", "~ç~", 1);
        Progressivo(2024, "M1", "ART1", "~ç~", 0);
        Progressivo(2025, "M1", "ART1", "~ç~", 0);
        Progressivo(2024, "M1", "ART2", "~ç~", 1);
        Progressivo(2024, "M1", "ART3", "M", 0, "ROSSO");
        Progressivo(2024, "M1", "ART3", "S", 0, "ROSSO");
        Lock("F", 2024, 3, "D");
        Lock("O", 2024, 50, "D", "F");
    }
};

// Row 2 falls from 3 to 0 and its state is blanked. Descriptive row 3 also ends at 0, although the
// invoice took 1 of its 2, so it is reset rather than reduced. Row 4 goes from 6 to 3 and stays
// partly fulfilled.
TEST_P(OrdiniTest, RigheLivelliTestataEImpegniSiRipristinanoEIlBloccoDellOrdineSparisce)
{
    Campione();
    EXPECT_EQ(Disaggiorna(3, "O"), ProvenienzaRipristinata);

    // Row 1 was fulfilled: 10 less the 4 taken is 6, its 4 committed again at 4/10 of its values.
    EXPECT_EQ(Righe(kRigheOrdine), QStringList({"50|1|6|P", "50|2|0|", "50|3|0|", "50|4|3|P"}));
    // Level M goes from 4 to 3 and becomes P, while level S goes from 2 to 0 and loses its state.
    // Together they match the 3 left on row 4.
    EXPECT_EQ(Righe(kLivelliOrdine), QStringList({"4|M|3|P", "4|S|0|"}));
    EXPECT_EQ(Righe(kTesteOrdine), QStringList({"50|P"}));
    // Committed value is the row's value times the quantity given back over the quantity ordered.
    // ART1 gets 100 × 4/10 = 40 and 193627 × 4/10 = 77450.8 lire, ART2 gets 50 × 3/5 = 30. For
    // ART3 the level rows supply the values: M gets 40 × 1/4 = 10 and S gets 20 × 2/2 = 20.
    EXPECT_EQ(Righe(kProgressivi), QStringList({
                                       "2023|M1|ART1|~ç~|1|0|0",
                                       "2024|M1|ART1|~ç~|4|40|77450.8",
                                       "2025|M1|ART1|~ç~|4|40|77450.8",
                                       "2024|M1|ART2|~ç~|4|30|0",
                                       "2024|M1|ART3|M|1|10|0",
                                       "2024|M1|ART3|S|2|20|0",
                                   }));
    // The order's lock row is removed once the order is done, while the invoice's row remains.
    EXPECT_EQ(Righe(kLockProvenienza), QStringList({"F|2024|3|D"}));
}

// An order whose lock is found at phase M gets no quantities back again: its rows stay as they
// were, but the header is still recomputed from E to P and the lock goes. An order with OrdAperto
// set to S keeps even its header state and loses only the lock.
TEST_P(OrdiniTest, OrdineTrovatoConfermatoAggiornaSoloLoStatoDiTestataEUnoApertoPerdeSoloIlBlocco)
{
    Campione();
    Esegui("UPDATE LockGest SET Stato = 'M' WHERE Tipo = 'O'");
    EXPECT_EQ(Disaggiorna(3, "O"), ProvenienzaRipristinata);
    EXPECT_EQ(Righe(kRigheOrdine), QStringList({"50|1|10|E", "50|2|3|P", "50|3|2|P", "50|4|6|E"}));
    EXPECT_EQ(Righe(kTesteOrdine), QStringList({"50|P"}));
    EXPECT_EQ(Righe(kLockProvenienza), QStringList({"F|2024|3|D"}));

    // The first run deleted the order's lock, so it has to be inserted again or the order would no
    // longer count as a source. The state is put back to E as well, since the P left by the first
    // run would hide whether the header had been written.
    Lock("O", 2024, 50, "D", "F");
    Esegui("UPDATE OrdVenTest SET OrdAperto = 'S', Stato = 'E'");
    EXPECT_EQ(Disaggiorna(3, "O"), ProvenienzaRipristinata);
    EXPECT_EQ(Righe(kTesteOrdine), QStringList({"50|E"}));
    EXPECT_EQ(Righe(kRigheOrdine), QStringList({"50|1|10|E", "50|2|3|P", "50|3|2|P", "50|4|6|E"}));
    EXPECT_EQ(Righe(kLockProvenienza), QStringList({"F|2024|3|D"}));
}

// Only the order's lock is handed to another user, so the run gets past the invoice's own lock and
// stops at order 50. Its rows are unchanged, and both LockGest rows stay at phase D.
TEST_P(OrdiniTest, OrdineBloccatoDaUnAltroUtenteFermaLaCorsa)
{
    Campione();
    Esegui("UPDATE LockGest SET Utente = 'LUCIA' WHERE Tipo = 'O'");
    EXPECT_EQ(Disaggiorna(3, "O"), ProvenienzaBloccata);
    EXPECT_EQ(m_messaggi.Ultimo().testo, "0");
    EXPECT_EQ(
        m_messaggi.Ultimo().pulsanti,
        QStringList({"Errore nella riapertura del recordset di lock, Ordine n.rif 50 anno 2024 in uso da LUCIA : "}));
    EXPECT_EQ(Righe(kRigheOrdine), QStringList({"50|1|10|E", "50|2|3|P", "50|3|2|P", "50|4|6|E"}));
    EXPECT_EQ(Righe(kLockProvenienza), QStringList({"F|2024|3|D", "O|2024|50|D"}));
}

// Without a LockGest row the order is not listed among the sources. The run still reports success,
// and the quantities on its rows stay as they were.
TEST_P(OrdiniTest, OrdineSenzaRigaInLockGestNonEFraLeProvenienze)
{
    Campione();
    Esegui("DELETE FROM LockGest WHERE Tipo = 'O'");
    EXPECT_EQ(Disaggiorna(3, "O"), ProvenienzaRipristinata);
    EXPECT_EQ(Righe(kRigheOrdine), QStringList({"50|1|10|E", "50|2|3|P", "50|3|2|P", "50|4|6|E"}));
}

// Another program gave the invoice's orders back while this run, which had
// listed them both, was finishing the first: the second one, its lock gone
// when the run comes to it, is not given back twice; the run says so and stops.
TEST_P(OrdiniTest, OrdineGiaRestituitoDaUnAltroProgrammaNonSiRestituisceDueVolte)
{
    Campione();
    Ordine(51);
    RigaOrdine(51, 1, "ART2", 5, 5, "E", 50, 0);
    // Order 51 uses ART2 as order 50 does, so both add to the same ArticoliProg row, and a
    // quantity given back twice would show in that total.
    RigaDa(3, 5, "O", 51, 1, 2);
    Lock("O", 2024, 51, "D", "F");
    OsservatoreFasi = [&](const QString& tipo, int, long numReg, const QString& fase) {
        // The hook acts at one point only, when order 50 reaches phase Restituito. The nested
        // Disaggiorna then plays the other program: it finishes both orders and removes their
        // locks before the outer run gets to order 51.
        if (tipo != QLatin1String("O") || numReg != 50 || fase != FasiOrdine::Restituito) return;
        OsservatoreFasi = nullptr;
        EXPECT_EQ(Disaggiorna(3, "O"), ProvenienzaRipristinata);
    };

    EXPECT_EQ(Disaggiorna(3, "O"), ProvenienzaBloccata);

    OsservatoreFasi = nullptr;
    EXPECT_EQ(m_messaggi.Ultimo().testo,
              "Ordine n.rif 51 anno 2024: quantità già restituite da un altro programma (l'ordine non è più "
              "bloccato). Ripristino interrotto.");
    // Row 1 of order 50 stands at 6 and not 2, so its 4 were given back once although two runs
    // passed over the order. Order 51 goes from 5 to 3, its 2 returned by the nested run.
    EXPECT_EQ(Righe(kRigheOrdine), QStringList({"50|1|6|P", "50|2|0|", "50|3|0|", "50|4|3|P", "51|1|3|P"}));
    // The count is 1 at the start, plus 3 from order 50, plus 2 from order 51. Returning order 51
    // twice would give 8.
    EXPECT_EQ(Valore("SELECT QtaImpCli FROM ArticoliProg WHERE Anno = 2024 AND Articolo = 'ART2'"), "6");
    EXPECT_EQ(Righe(kTesteOrdine), QStringList({"50|P", "51|P"}));
    EXPECT_EQ(Righe(kLockProvenienza), QStringList({"F|2024|3|D"}));
}

TEST_P(OrdiniTest, UnFallimentoAnnullaLOrdineELasciaIlSuoBloccoInL)
{
    Campione();
    // The level rows cannot be written: the order's transaction must leave nothing behind.
    Esegui("DROP TABLE OrdVenLiv");
    // The CHECK lets the starting quantity of 104 in but refuses any lower one. Giving back the 1
    // taken from level M would write 103, so the failure comes from the database in the middle of
    // the order's work.
    Esegui(
        "CREATE TABLE OrdVenLiv (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, RigLiv INTEGER NOT NULL, "
        "Livello1 VARCHAR NOT NULL, Livello2 VARCHAR NOT NULL, StatoRiga VARCHAR, Qta NUMERIC(19,4), "
        "QtaEvasa NUMERIC(19,4) CHECK (QtaEvasa >= 104), ValEuro NUMERIC(19,4), ValLire NUMERIC(19,4), "
        "PRIMARY KEY (Anno, NumRif, RigLiv, Livello1, Livello2))");
    Inserisci("OrdVenLiv", {{"Anno", 2024},
                            {"NumRif", 50},
                            {"RigLiv", 4},
                            {"Livello1", "M"},
                            {"Livello2", "ROSSO"},
                            {"Qta", 4.0},
                            {"QtaEvasa", 104.0},
                            {"StatoRiga", "E"},
                            {"ValEuro", 40.0},
                            {"ValLire", 0.0}});
    EXPECT_THROW(Disaggiorna(3, "O"), ErroreRuntime);
    EXPECT_EQ(Righe(kRigheOrdine), QStringList({"50|1|10|E", "50|2|3|P", "50|3|2|P", "50|4|6|E"}));
    // ART1 would have had 4 committed again, so the 0 shows that nothing of the order's work is
    // kept. The order's lock is at L rather than back at D, which means that this phase is not
    // undone with the rest.
    EXPECT_EQ(Valore("SELECT QtaImpCli FROM ArticoliProg WHERE Anno = 2024 AND Articolo = 'ART1'"), "0");
    EXPECT_EQ(Righe(kLockProvenienza), QStringList({"F|2024|3|D", "O|2024|50|L"}));
}

// Five pieces of ART1 are given back. C1 needs 2 each, so 10 are added to both of its level rows,
// 0 to 10 and 1 to 11. SUB needs 1 each and is itself a kit, so its own row stays at 0 and its
// component C2 is committed instead: 5 × 3 CF × 10 pieces per CF = 150. K2 lists itself as a
// component, which must be reported without stopping the run.
TEST_P(OrdiniTest, ComponentiDelKitImpegnatiAOgniLivelloEUnCicloSegnalato)
{
    m_menu.parametri.insert(QStringLiteral("Ditta.InstDiBa"), QStringLiteral("S"));
    Esegui("UPDATE Articoli SET DistBase = '2' WHERE Articolo IN ('SUB', 'K2')");
    Esegui("UPDATE Articoli SET ArtUMVen = 'CF', FatConVen = 10 WHERE Articolo = 'C2'");
    Inserisci("ArtLegami", {{"ArticoloPadre", "ART1"}, {"ArticoloFiglio", "C1"}, {"Qta", 2.0}, {"UM", "PZ"}});
    Inserisci("ArtLegami", {{"ArticoloPadre", "ART1"}, {"ArticoloFiglio", "SUB"}, {"Qta", 1.0}, {"UM", "PZ"}});
    Inserisci("ArtLegami", {{"ArticoloPadre", "SUB"}, {"ArticoloFiglio", "C2"}, {"Qta", 3.0}, {"UM", "CF"}});
    Inserisci("ArtLegami", {{"ArticoloPadre", "ART2"}, {"ArticoloFiglio", "K2"}, {"Qta", 1.0}, {"UM", "PZ"}});
    Inserisci("ArtLegami", {{"ArticoloPadre", "K2"}, {"ArticoloFiglio", "K2"}, {"Qta", 1.0}, {"UM", "PZ"}});
    Ordine(60);
    RigaOrdine(60, 1, "ART1", 10, 5, "P", 100, 0);
    RigaOrdine(60, 2, "ART2", 0, 2, "P", 7, 0);  // nothing ordered: its values are taken whole
    Testata(4, {{"Provenienza", "O"}});
    RigaDa(4, 1, "O", 60, 1, 5);
    RigaDa(4, 2, "O", 60, 2, 2);
    Progressivo(2024, "M1", "ART1", "~ç~", 0);
    Progressivo(2024, "M1", "ART2", "~ç~", 0);
    Progressivo(2024, "M2", "C1", "A", 0);
    Progressivo(2024, "M2", "C1", "B", 1);
    Progressivo(2024, "M2", "C2", "~ç~", 0);
    Progressivo(2024, "M2", "SUB", "~ç~", 0);
    Lock("F", 2024, 4, "D");
    Lock("O", 2024, 60, "D", "F");

    EXPECT_EQ(Disaggiorna(4, "O"), ProvenienzaRipristinata);

    // ART1 gets 100 × 5/10 = 50. ART2 has an ordered quantity of 0, which cannot serve as a
    // divisor, so its whole value of 7 is committed.
    EXPECT_EQ(Righe(kProgressivi), QStringList({
                                       "2024|M1|ART1|~ç~|5|50|0",
                                       "2024|M1|ART2|~ç~|2|7|0",
                                       "2024|M2|C1|A|10|0|0",
                                       "2024|M2|C1|B|11|0|0",
                                       "2024|M2|C2|~ç~|150|0|0",
                                       "2024|M2|SUB|~ç~|0|0|0",
                                   }));
    // One message means that the loop through K2 is cut the first time it is met. The ASSERT ends
    // the test if nothing was shown, before the last message is read.
    ASSERT_EQ(m_messaggi.Mostrati().size(), 1);
    EXPECT_TRUE(m_messaggi.Ultimo().testo.contains("contiene se stessa")) << m_messaggi.Ultimo().testo.toStdString();
    EXPECT_EQ(Righe(kRigheOrdine), QStringList({"60|1|0|", "60|2|0|"}));
}

// Parameterised tests run only through an instantiation, and a derived fixture does not inherit
// the one of its base, so both classes are named here.
ISTANZIA_SU_MOTORE(Provenienza);
ISTANZIA_SU_MOTORE(OrdiniTest);

}  // namespace
