/*
 * Tests how CreaScadenze writes the instalments of an invoice to the due-date table, and how
 * UpdateNoKeyDoppia stores a record whose number may be taken. Documento gives a full set of
 * arguments, and each CreaScadenze test changes the few fields it is about, runs the call and
 * compares the stored rows. Instalments come from FatScadenze when the invoice has rows there,
 * otherwise from the payment code. Two tests cover failures of the call: a calculation error is
 * reported and writes nothing, while a refused store raises ErroreRuntime and undoes the call's
 * earlier rows.
 */
#include "engines/ledger/creascadenze.h"
#include "engines/ledger/updatenokeydoppia.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "tests/ledger/aziendacontabile.h"
#include "tests/support/messaggi_scriptati.h"

#include <gtest/gtest.h>

namespace {

// A customer invoice of 1220 (VAT 220) paid "RD", written under protocol A/15.
ArgCreaScadenze Documento()
{
    ArgCreaScadenze a;
    a.piAnno = 2026;
    a.piAnnoReg = 2026;
    a.pdTotPagare = 1220;
    a.pdTotIva = 220;
    a.pdTotFattura = 1220;
    a.psPagamento = "RD";
    a.psPagTipo = "1";
    a.pvTipo = "3";
    a.psGruppo = "05";
    a.psMastro = "01";
    a.psConto = "000001";
    a.psSegno = "+";
    a.psPreDoc = "A";
    a.psNumDoc = "15";
    a.pvDataDoc = QDate(2026, 3, 10);
    a.psPreProt = "A";
    a.psNumProt = "15";
    a.pvDataProt = QDate(2026, 3, 10);
    a.psCausale = "V";
    a.psRagRB = "HR";
    a.psMoneta = "Euro";
    a.psOperatore = "/";
    a.plNumReg = 7;
    a.piAnnoFat = 2026;
    a.plNumRifFat = 15;
    return a;
}

class CreaScadenzeTest : public SuContabilita {
protected:
    QString Scadenze()
    {
        return Righe(
            "Select NumProg, Rata, DataScad, PagTipo, NumReg, Prefisso, NumDoc, DataDoc, DataProt,"
            " RagRB, EntrataUscita, ImportoScad, ImportoScadLire, ImportoScadEuro, ImportoFatt from Scadenze"
            " order by NumProg");
    }
    MessaggiScriptati m_msg;
};

TEST_P(CreaScadenzeTest, RateSalvateConLaSecondaAZero)
{
    // Numbering goes on per year: the highest number of 2026 is 3, so the new rows start at 4, and
    // the 40 of 2025 does not count.
    Inserisci("Scadenze", {{"Anno", 2025}, {"NumProg", 40}});
    Inserisci("Scadenze", {{"Anno", 2026}, {"NumProg", 3}});
    // The rows go in backwards, so the ascending instalments in the result are the call's own
    // order. NumRif 15 ties them to the document's plNumRifFat, and the empty PagTipo of the first
    // one falls back to psPagTipo "1".
    for (int rata = 3; rata >= 1; --rata)
        Inserisci("FatScadenze", {{"Anno", 2026},
                                  {"NumRif", 15},
                                  {"Rata", rata},
                                  {"DataScad", QDate(2026, 3 + rata, 30)},
                                  {"Importo", rata == 2 ? 0.0 : 610.0 + rata},
                                  {"ImportoEuro", rata == 2 ? 0.0 : 500.0 + rata},
                                  {"PagTipo", rata == 3 ? "4" : ""}});
    for (const char* valuta : {"S", "N"}) {
        SCOPED_TRACE(valuta);
        // Brings the highest number back to 3, so that both passes expect numbers 4 and 5.
        Esegui("Delete from Scadenze where Anno = 2026 and NumProg > 3");
        ArgCreaScadenze a = Documento();
        a.psScadValuta = valuta;
        CreaScadenze(Azienda(), a);
        EXPECT_EQ(a.piNerr, 0);
        const bool euro = QLatin1String(valuta) == QLatin1String("N");
        // "S" takes Importo and "N" takes ImportoEuro, 611 against 501 for the first instalment.
        // The second, being zero, is skipped without using up a NumProg, yet the third keeps its
        // Rata of 3.
        EXPECT_EQ(Righe("Select NumProg, Rata, DataScad, PagTipo, ImportoScad from Scadenze where Anno = 2026 and "
                        "NumProg > 3 order by NumProg"),
                  euro ? "4|1|2026-04-30|1|501\n5|3|2026-06-30|4|503" : "4|1|2026-04-30|1|611\n5|3|2026-06-30|4|613");
    }
}

TEST_P(CreaScadenzeTest, SegnoEVersoSecondoImpostazione)
{
    struct Caso {
        const char* impostazione;
        const char* tipo;
        const char* segno;
        QString atteso;  // RagRB, EntrataUscita, ImportoScad, ImportoScadEuro
    };
    // For type "3" without the setting, a "-" turns the direction to U and leaves 1220 positive;
    // with "S" the direction stays E and the amount turns negative. "T" keeps the direction too
    // but stores S in RagRB, and there the type decides which sign is negative: "-" for type "3",
    // "+" for type "2".
    const Caso casi[] = {
        {nullptr, "3", "-", "HR|U|1220|1220"}, {"N", "3", "+", "HR|E|1220|1220"},  {"S", "3", "-", "HR|E|-1220|-1220"},
        {"T", "3", "-", "S|E|-1220|-1220"},    {"T", "2", "+", "S|U|-1220|-1220"}, {"T", "2", "-", "S|U|1220|1220"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.impostazione ? caso.impostazione : "assente") + caso.tipo + caso.segno);
        Esegui("Delete from Scadenze");
        m_menu.parametri.remove("Personal.Scadenze.§NotaCredInvSegno");
        if (caso.impostazione) m_menu.parametri.insert("Personal.Scadenze.§NotaCredInvSegno", caso.impostazione);
        ArgCreaScadenze a = Documento();
        a.pvTipo = caso.tipo;
        a.psSegno = caso.segno;
        CreaScadenze(Azienda(), a);
        EXPECT_EQ(Righe("Select RagRB, EntrataUscita, ImportoScad, ImportoScadEuro from Scadenze"), caso.atteso);
    }
}

TEST_P(CreaScadenzeTest, RiferimentiProtocolloENumeroDiRegistrazione)
{
    ArgCreaScadenze nota = Documento();
    nota.psNotaVar = "S";
    nota.pbCopiaOrig = true;
    nota.psPreDocOrig = "B";
    nota.psNumDocOrig = "3";
    nota.pvDataDocOrig = QDate(2026, 1, 5);
    CreaScadenze(Azienda(), nota);
    ArgCreaScadenze senzaOriginale = nota;
    // An empty original prefix is enough for prefix, number and date to fall back to the
    // document's own, although the other two original fields are still filled. The protocol date
    // in the year 100 is not stored as a date and reads back as "-".
    senzaOriginale.psPreDocOrig.clear();
    senzaOriginale.plNumReg = 0;
    senzaOriginale.pvDataProt = QDate(100, 1, 1);
    CreaScadenze(Azienda(), senzaOriginale);
    EXPECT_EQ(Righe("Select NumProg, NumReg, Prefisso, NumDoc, DataDoc, DataProt from Scadenze order by NumProg"),
              "1|7|B|3|2026-01-05|2026-03-10\n2|0|A|15|2026-03-10|-");
}

TEST_P(CreaScadenzeTest, SplitPaymentEscludeLIva)
{
    ArgCreaScadenze a = Documento();
    a.pbSplitPaym = true;
    a.psPagamento = "M3";
    CreaScadenze(Azienda(), a);
    // 1220 less 220 of VAT leaves 1000; M3 splits it in three and the last instalment takes the
    // odd cent.
    EXPECT_EQ(Righe("Select Rata, ImportoScad from Scadenze order by Rata"), "1|333.33\n2|333.33\n3|333.34");
}

TEST_P(CreaScadenzeTest, ErroriDelCalcoloNonScrivonoNulla)
{
    // Saved instalments do not spare the customer check: account 000099 is unknown, so this row is
    // not turned into a due date.
    Inserisci("FatScadenze", {{"Anno", 2026}, {"NumRif", 15}, {"Rata", 1}, {"Importo", 1220.0}});
    ArgCreaScadenze a = Documento();
    a.psConto = "000099";
    CreaScadenze(Azienda(), a);
    EXPECT_GT(a.piNerr, 0);
    EXPECT_TRUE(a.psErr.contains("Manca il cliente con codice :"));
    ASSERT_EQ(m_msg.Mostrati().size(), 1);
    EXPECT_EQ(m_msg.Mostrati().first().testo, "Errori nel calcolo scadenze: \r\n" + a.psErr);
    EXPECT_EQ(Conta("Scadenze"), 0);
}

// A table that refuses the second instalment's numbers 11 times: the first
// instalment of the call goes too.
TEST_P(CreaScadenzeTest, UnErroreDiScritturaAnnullaTutteLeRate)
{
    Esegui("CREATE TABLE ScadProva AS SELECT * FROM Scadenze WHERE 1 = 0");
    // CREATE TABLE AS copies the columns but no keys, so duplicates are refused only once this
    // index exists.
    Esegui("CREATE UNIQUE INDEX ScadProva_Chiave ON ScadProva (Anno, NumProg)");
    // Number 1 stays free for the first instalment; 2 to 12 block the second one's first attempt
    // and its ten retries.
    for (int n = 2; n <= 12; ++n) Inserisci("ScadProva", {{"Anno", 2026}, {"NumProg", n}});
    ArgCreaScadenze a = Documento();
    a.psTabScad = "ScadProva";
    a.psPagamento = "M3";
    try {
        CreaScadenze(Azienda(), a);
        ADD_FAILURE() << "nessun errore";
    } catch (const ErroreRuntime& errore) {
        EXPECT_EQ(errore.numero(), 3022);
        EXPECT_EQ(errore.fonte(), "UpdateNoKeyDoppia");
    }
    // The 11 rows are those put in above, so instalment 1 was rolled back with the failed one.
    EXPECT_EQ(Conta("ScadProva"), 11);
}

TEST_P(CreaScadenzeTest, ChiaveDoppiaRitentata)
{
    Esegui(
        "CREATE TABLE Numerata (Anno SMALLINT NOT NULL, NumReg INTEGER NOT NULL, Nota VARCHAR NOT NULL,"
        " PRIMARY KEY (Anno, NumReg))");
    // Leaves 6 free after 5, while 7 to 17 form a run of eleven: a first attempt at 7 and ten
    // retries all fail.
    for (int n : {5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
        Inserisci("Numerata", {{"Anno", 2026}, {"NumReg", n}, {"Nota", "x"}});
    struct Caso {
        const char* nome;
        long chiave;
        QVariant nota;
        long attesa;
        long errore;  // 0: stored
    };
    const Caso casi[] = {
        {"chiave libera", 1, "a", 1, 0},
        {"chiave presa, la successiva libera", 5, "b", 6, 0},
        {"chiave e dieci successive prese", 7, "c", 17, 3022},
        {"un altro errore non si ritenta", 2, QVariant(), 2, -1},
    };
    // The cases share one transaction, so a refused store must not spoil the accepted ones: the
    // final 14 rows are the 12 above plus keys 1 and 6.
    Db().BeginTrans(Conn());
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        RecDat rd;
        const QString nome = rd.Open(Db(), Conn(), QString(), "Select * from Numerata where 1 = 0");
        rd.AddNew(nome);
        rd.SetValue(nome, "Anno", 2026);
        rd.SetValue(nome, "NumReg", static_cast<qlonglong>(caso.chiave));
        rd.SetValue(nome, "Nota", caso.nota);
        // An output value: the first number comes from the record, and the last one tried is
        // handed back even on failure, 17 for the run that starts at 7.
        long chiave = -99;
        try {
            UpdateNoKeyDoppia(rd, nome, "NumReg", chiave);
            EXPECT_EQ(caso.errore, 0);
            EXPECT_EQ(Conta("Numerata", QStringLiteral("NumReg = %1").arg(caso.attesa)), 1);
        } catch (const ErroreRuntime& errore) {
            EXPECT_NE(caso.errore, 0);
            if (caso.errore > 0)
                EXPECT_EQ(errore.numero(), caso.errore);
            else
                EXPECT_NE(errore.numero(), 3022);
            EXPECT_EQ(errore.fonte(), "UpdateNoKeyDoppia");
        }
        EXPECT_EQ(chiave, caso.attesa);
    }
    Db().CommitTrans(Conn());
    EXPECT_EQ(Conta("Numerata"), 14) << "the transaction stays usable after the refused stores";
}

// A TEST_P suite runs no tests until it is instantiated, so each such fixture needs this line.
ISTANZIA_SU_MOTORE(CreaScadenzeTest);

}  // namespace
