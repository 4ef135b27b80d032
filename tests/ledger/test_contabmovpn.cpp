/*
 * Runs ContabMovPn over small transit registrations and compares the tables it leaves with
 * expected text. A test writes its registrations through Transito, fills an ArgContabMovPn, makes
 * the call, then reads both the results returned in that argument and the rows of the ledger, open
 * item and progressive tables. The input and output share the test's company, so tests that loop
 * over cases empty the tables before each one, and settings in m_menu must be in place before the
 * call. The last tests also look at how progressives are added up, one of them by calling
 * AggiornaPdcProg directly.
 */
#include "engines/ledger/aggiornapdcprog.h"
#include "engines/ledger/contabmovpn.h"
#include "platform/util/utilcomuni.h"
#include "tests/ledger/aziendacontabile.h"
#include "tests/support/messaggi_scriptati.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Accounts as "GG MM CCCCCC". The account kind is not part of the text and goes in the row beside
// it: "3" with the customer, "2" with the supplier, "1" with the others.
const QString kCliente = QStringLiteral("05 01 000001");
const QString kRicavi = QStringLiteral("04 01 000001");
const QString kIvaVendite = QStringLiteral("03 01 000001");
const QString kFornitore = QStringLiteral("06 01 000001");
const QString kCosti = QStringLiteral("07 01 000001");
const QString kOmaggi = QStringLiteral("08 01 000001");

// The sales invoice of the examples: customer debit 1220, revenue credit 1000
// with its VAT 220, VAT account credit 220.
QList<RigaPn> Vendita(double totale = 1220, const QString& lato = QStringLiteral("D"))
{
    const QString opposto = lato == QLatin1String("D") ? QStringLiteral("A") : QStringLiteral("D");
    // The net is rounded to cents and the VAT is taken as the difference, so the three rows
    // balance for any total: 100.37 gives 82.27 net and 18.10 VAT.
    const double imponibile = std::round(totale / 1.22 * 100) / 100;
    // The revenue row carries its VAT amount and code "22", while the VAT account row has no code
    // and is marked "I" in `forzatura`. Tests that look for three ledger rows per registration
    // count these.
    return {{"3", kCliente, lato, totale},
            {"1", kRicavi, opposto, imponibile, totale - imponibile, "22"},
            {"1", kIvaVendite, opposto, totale - imponibile, 0, {}, "I"}};
}

// A request for the whole of 2026 with the other fields at their defaults. Each call needs a fresh
// one, because ContabMovPn also writes its results into it.
ArgContabMovPn Trasferimento()
{
    ArgContabMovPn a;
    a.piAnno = 2026;
    return a;
}

class ContabMovPnTest : public SuContabilita {
protected:
    // The open items in key order, so that the text compared does not depend on the order in which
    // the engine returns rows.
    QString Scadenze()
    {
        return Righe(
            "Select Anno, NumProg, Tipo, GruppoScad, MastroScad, ContoScad, DataScad, Pagamento, PagTipo,"
            " BancaCF, CCorrente, NumReg, AnnoReg, PreProt, NumProt, Rata, Moneta, RagRB, EntrataUscita,"
            " ImportoScad, ImportoScadEuro, ImportoFatt, Insoluto, Manuale from Scadenze order by Anno, NumProg");
    }
    // The progressives sorted by account kind first: the "1" accounts come before the customer's
    // "3" even where their group is higher.
    QString Progressivi()
    {
        return Righe(
            "Select Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, SaldoIniziale, ProgrDare,"
            " ProgrAvere, UltAgg from PdcProg order by PartTipo, CoPartGruppo, CoPartMastro, CoPartConto");
    }
    // Keeps the messages shown during a run, so that a test can read them through Mostrati().
    MessaggiScriptati m_msg;
};

// The examples of the transfer with every table they touch.
TEST_P(ContabMovPnTest, VenditaSpostataConProgressiviEScadenza)
{
    // Transit number 7 is deliberately not the number expected in the ledger: the ledger is empty,
    // so the registration must come out as number 1.
    Transito(7, "V", Vendita());
    ArgContabMovPn a = Trasferimento();
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0) << a.psErr.toStdString();
    EXPECT_EQ(a.plNumRegCont, 1);
    EXPECT_EQ(a.piAnnoCont, 2026);
    EXPECT_TRUE(a.psMsg.isEmpty());
    EXPECT_EQ(Righe("Select Anno, NumReg, Causale, AnnoFat, NumRifFat, PreProt, NumProt from MovPnTes"),
              "2026|1|V|2026|15|A|15");
    EXPECT_EQ(Righe("Select NumReg, RigReg, GruppoPartita, DareAvere, Importo, Imposta from MovPnDett order by RigReg"),
              "1|1|05|D|1220|0\n1|2|04|A|1000|220\n1|3|03|A|220|0");
    EXPECT_EQ(Righe("Select NumReg, RigaIva, Imponibile, Imposta from MovPnIva"), "1|2|1000|220");
    // Each row lands in the column of its side, with the registration date as the last posting:
    // 1220 debit for the customer against 1000 + 220 credit.
    EXPECT_EQ(Progressivi(),
              "2026|1|03|01|000001|0|0|220|2026-03-10\n"
              "2026|1|04|01|000001|0|0|1000|2026-03-10\n"
              "2026|3|05|01|000001|0|1220|0|2026-03-10");
    // Bank "HB" and RagRB "HR" are not the customer's own "B1" and "R1", which are taken when
    // pbForzaScad is -1.
    EXPECT_EQ(Scadenze(), "2026|1|3|05|01|000001|2026-03-10|RD|1|HB|CC1|1|2026|A|15|1|Euro|HR|E|1220|1220|1220|N|N");
    // Counts cannot be negative, so a sum of zero means that all three transit tables are empty.
    EXPECT_EQ(Conta("MovPnTesFatt") + Conta("MovPnDettFatt") + Conta("MovPnIvaFatt"), 0);
}

TEST_P(ContabMovPnTest, TotaliDelleScadenzePerCausale)
{
    // One scenario: `prepara` writes the registrations, `argomenti` adjusts the request and may be
    // empty, `attese` is the text of the resulting open items, empty when there must be none.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<void(ArgContabMovPn&)> argomenti;
        QString attese;  // NumReg, EntrataUscita, ImportoScad, ImportoFatt of each open item
    };
    const QList<Caso> casi{
        {"omaggio ancora in transito: 1120 da pagare",
         [&] {
             // The gift of the same invoice is still in transit when registration 1 is worked out,
             // so its 100 credit to the customer lowers what is due, 1220 - 100 = 1120, while
             // ImportoFatt stays 1220. The gift has a Null payment and gets no open item of its
             // own.
             Transito(1, "V", Vendita());
             Transito(2, "OM", {{"1", kOmaggi, "D", 100}, {"3", kCliente, "A", 100}}, {{"Pagamento", QVariant()}});
             // A credit row that never touches the customer (commission rights) does not count.
             Transito(3, "OM", {{"1", kCosti, "D", 50}, {"1", kRicavi, "A", 50, 0, {}, {}, "1"}},
                      {{"Pagamento", QVariant()}});
         },
         {},
         "1|E|1120|1220"},
        {"nota di credito: segno meno", [&] { Transito(1, "NC", Vendita(1220, "A")); }, {}, "1|U|1220|1220"},
        {"acquisto intracomunitario forzato: 1000 con segno meno e banca del conto",
         [&] {
             // The supplier is credited 1220, but the 220 of VAT is left out of the amount to pay:
             // 1220 - 220 = 1000, outgoing.
             Transito(1, "ACE", {{"2", kFornitore, "A", 1220}, {"1", kCosti, "D", 1000, 220, "22"}});
         },
         [](ArgContabMovPn& a) { a.pbForzaScad = -1; }, "1|U|1000|1000"},
        {"acquisto senza forzatura: nessuna scadenza",
         [&] {
             // The same rows as the case before. Only pbForzaScad differs, so the missing open
             // item is due to that flag alone.
             Transito(1, "ACE", {{"2", kFornitore, "A", 1220}, {"1", kCosti, "D", 1000, 220, "22"}});
         },
         {},
         ""},
        {"incasso automatico: nessuna scadenza",
         [&] {
             // "RIA" is the payment with automatic collection; the registration is otherwise the
             // plain sale that does give an open item.
             Transito(1, "V", Vendita(), {{"Pagamento", "RIA"}});
         },
         {},
         ""},
        {"pagamento vuoto: nessuna scadenza",
         [&] {
             Transito(1, "V", Vendita(), {{"Pagamento", QVariant()}});
         },
         {},
         ""},
        {"reverse charge M: l'IVA in reverse charge esce dal totale",
         [&] {
             // The VAT under code "RC" leaves both amounts, 1220 - 220 = 1000. This differs from
             // gifts and withholding, which lower ImportoScad and leave ImportoFatt whole.
             Transito(1, "RCM",
                      {{"3", kCliente, "D", 1220},
                       {"1", kRicavi, "A", 1000, 220, "RC"},
                       {"1", kIvaVendite, "A", 220, 0, {}, "I"}});
         },
         {},
         "1|E|1000|1000"},
        {"ritenuta della stessa fattura ancora in transito",
         [&] {
             // The withholding still in transit credits the customer 200, so 1220 - 200 = 1020 is
             // due on an invoice of 1220.
             Transito(1, "VR", Vendita());
             Transito(2, "RIT", {{"1", kCosti, "D", 200}, {"3", kCliente, "A", 200}}, {{"Pagamento", QVariant()}});
         },
         {},
         "1|E|1020|1220"},
        {"verso il transito: numero negativo",
         [&] {
             // Here transit is the target. Its highest number is 56, so the registration becomes
             // 57, and the open item stores it as -57 to tell it from ledger number 57.
             Registrazione("Fitt", 1, "V", Vendita());
             Transito(56, "V", {{"1", kCosti, "D", 1}}, {{"Pagamento", QVariant()}});
         },
         [](ArgContabMovPn& a) {
             // The three source tables are changed together, since header, rows and VAT of a
             // registration must come from the same family.
             a.psTabTes = "MovPnTesFitt";
             a.psTabDett = "MovPnDettFitt";
             a.psTabIva = "MovPnIvaFitt";
             a.psTipo = "a";
         },
         "-57|E|1220|1220"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The request selects the whole year, so registrations left by one case would be moved by
        // the next, and ledger rows left behind would shift its numbers.
        for (const char* t : {"Scadenze", "MovPnTes", "MovPnDett", "MovPnIva", "MovPnTesFatt", "MovPnDettFatt",
                              "MovPnIvaFatt", "MovPnTesFitt", "MovPnDettFitt", "MovPnIvaFitt", "PdcProg"})
            Esegui(QStringLiteral("Delete from ") + t);
        caso.prepara();
        ArgContabMovPn a = Trasferimento();
        // Cases that need no change leave this function empty, and calling an empty std::function
        // throws.
        if (caso.argomenti) caso.argomenti(a);
        ContabMovPn(Azienda(), a);
        EXPECT_EQ(a.piNerr, 0) << a.psErr.toStdString();
        EXPECT_EQ(Righe("Select NumReg, EntrataUscita, ImportoScad, ImportoFatt from Scadenze order by NumProg"),
                  caso.attese);
    }
}

TEST_P(ContabMovPnTest, BancaDelContoConForzaturaEDelChiamante)
{
    Transito(1, "V", Vendita());
    // The second invoice takes its own document and protocol number, 16, in place of the default
    // 15.
    Transito(2, "V", Vendita(), {{"NumDoc", "16"}, {"NumProt", 16}});
    ArgContabMovPn a = Trasferimento();
    // With -1 the bank and RagRB come from the customer's account, "B1" and "R1". With 1, as in
    // the second call, they are the caller's "XB" and "XR". The current account is "CC1" either
    // way.
    a.pbForzaScad = -1;
    // Stops the first call at registration 1, so that registration 2 is still in transit for the
    // second call and its different setting.
    a.plNumRegA = 1;
    ContabMovPn(Azienda(), a);
    ArgContabMovPn b = Trasferimento();
    b.pbForzaScad = 1;
    b.pvBanca = QStringLiteral("XB");
    b.pvRagRB = QStringLiteral("XR");
    ContabMovPn(Azienda(), b);
    EXPECT_EQ(a.piNerr + b.piNerr, 0);
    EXPECT_EQ(Righe("Select NumReg, BancaCF, RagRB, CCorrente from Scadenze order by NumProg"),
              "1|B1|R1|CC1\n2|XB|XR|CC1");
}

// The personal setting that signs the open items reaches every registration
// of the run: a credit to the customer, set to "T", gives rows of RagRB "S",
// incoming, with the amount negated.
TEST_P(ContabMovPnTest, ImpostazioneDelSegnoSulleScadenzeDiOgniRegistrazione)
{
    // The setting is read from the menu's parameters, so it must be there before the transfer
    // starts.
    m_menu.parametri.insert("Personal.Scadenze.§NotaCredInvSegno", "T");
    Transito(1, "V", Vendita(1220, QStringLiteral("A")));
    // A different amount and a different invoice, so that the second row shows the setting applied
    // to its own 610 and not a repeat of the first result.
    Transito(2, "V", Vendita(610, QStringLiteral("A")), {{"NumDoc", "16"}, {"NumProt", 16}, {"NumRifFat", 16}});
    ArgContabMovPn a = Trasferimento();
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0);
    EXPECT_EQ(Righe("Select NumReg, RagRB, EntrataUscita, ImportoScad from Scadenze order by NumProg"),
              "1|S|E|-1220\n2|S|E|-610");
}

TEST_P(ContabMovPnTest, NumerazioneDelLibroGiornale)
{
    // `ultimoLibro` and `annoUltimo` are the number and year of the last ledger header, `azzera`
    // the yearly reset setting, `numMinOrig` the flag that keeps the transit number where it can,
    // `atteso` the number the registration must get.
    struct Caso {
        const char* nome;
        long ultimoLibro;
        int annoUltimo;
        const char* azzera;
        int numMinOrig;
        long atteso;
    };
    // The transit number is 120 in each case. With the flag, the higher of 120 and the next ledger
    // number wins: 86 loses to it, 301 beats it. Without the flag the next number is used, and a
    // header of 2025 counts only when "Coge.Azzera" is "N": 1 with the reset, 301 without.
    const Caso casi[] = {
        {"ripresa, libro a 85: tiene 120", 85, 2026, "S", -1, 120},
        {"ripresa, libro a 300: 301", 300, 2026, "S", -1, 301},
        {"azzeramento annuale: l'anno prima non conta", 300, 2025, "S", 0, 1},
        {"numerazione tra anni", 300, 2025, "N", 0, 301},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        for (const char* t : {"Scadenze", "MovPnTes", "MovPnDett", "MovPnIva", "PdcProg"})
            Esegui(QStringLiteral("Delete from ") + t);
        m_menu.parametri.insert("Coge.Azzera", caso.azzera);
        // A header alone, with no rows, is enough to set the last number used.
        Inserisci("MovPnTes", {{"Anno", caso.annoUltimo}, {"NumReg", static_cast<qlonglong>(caso.ultimoLibro)}});
        Transito(120, "V", Vendita());
        ArgContabMovPn a = Trasferimento();
        a.plNumRegDa = a.plNumRegA = 120;
        a.pbNumMinOrig = caso.numMinOrig;
        ContabMovPn(Azienda(), a);
        EXPECT_EQ(a.piNerr, 0) << a.psErr.toStdString();
        EXPECT_EQ(a.plNumRegCont, caso.atteso);
        // The number has to reach the rows and the open item as well as the result returned, or
        // the registration would be split over two numbers.
        EXPECT_EQ(Conta("MovPnDett", QStringLiteral("NumReg = %1").arg(caso.atteso)), 3);
        EXPECT_EQ(UtilComuni::ConvNumero(Valore("Select NumReg from Scadenze")), caso.atteso);
    }
}

TEST_P(ContabMovPnTest, SelezioneVuotaETestataSenzaRighe)
{
    // Nothing to move is reported as a message in psMsg and is not counted as an error.
    ArgContabMovPn vuoto = Trasferimento();
    ContabMovPn(Azienda(), vuoto);
    EXPECT_EQ(vuoto.psMsg, "Non ci sono movimenti nell'intervallo");
    EXPECT_EQ(vuoto.piNerr, 0);

    // The header without rows comes first, so if it used up a number, the sale after it would get
    // 2.
    Transito(1, "V", {});
    Transito(2, "V", Vendita());
    ArgContabMovPn a = Trasferimento();
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0);
    EXPECT_EQ(a.plNumRegCont, 1) << "the header without rows takes no number";
    EXPECT_EQ(Conta("MovPnTes"), 1);
    EXPECT_EQ(Conta("MovPnTesFatt"), 0) << "both source headers are deleted at the end";
}

TEST_P(ContabMovPnTest, ErroreAllaTerzaDiCinque)
{
    // Five equal sales with their own document and protocol numbers, so that progress can be read
    // from totals: each moved one adds 1220 to the customer.
    for (long n = 1; n <= 5; ++n)
        Transito(n, "V", Vendita(), {{"NumDoc", QString::number(n)}, {"NumProt", static_cast<int>(n)}});
    // A ledger row left without header takes the key the third registration's first row needs.
    Inserisci("MovPnDett", {{"Anno", 2026}, {"NumReg", 3}, {"RigReg", 1}});
    ArgContabMovPn a = Trasferimento();
    // Text already in psErr must survive: the new error is added after it.
    a.psErr = QStringLiteral("prima;");
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 1);
    EXPECT_TRUE(a.psErr.startsWith("prima; (ContabMovPn) Errore n°3022 ")) << a.psErr.toStdString();
    // Each registration stands by itself: 1 and 2 stay posted, 3 is undone as a whole, 4 and 5 are
    // not tried.
    EXPECT_EQ(Righe("Select NumReg from MovPnTes order by NumReg"), "1\n2");
    EXPECT_EQ(Righe("Select distinct NumReg from MovPnDettFatt order by NumReg"), "3\n4\n5");
    EXPECT_EQ(Conta("MovPnTesFatt"), 5) << "no header is deleted after an error";
    EXPECT_EQ(Conta("Scadenze"), 2);
    // Two sales of 1220. The third's progressives are undone with its rows.
    EXPECT_EQ(Valore("Select ProgrDare from PdcProg where PartTipo = '3'").toDouble(), 2440);

    // A second call over the same selection finishes the work and deletes the headers.
    Esegui("Delete from MovPnDett where NumReg = 3 and Importo is null");
    // The headers of 1 and 2 are still in transit but have no rows, so this call must pass over
    // them and take up 3, 4 and 5.
    ArgContabMovPn b = Trasferimento();
    ContabMovPn(Azienda(), b);
    EXPECT_EQ(b.piNerr, 0) << b.psErr.toStdString();
    EXPECT_EQ(Conta("MovPnTes"), 5);
    EXPECT_EQ(Conta("MovPnTesFatt"), 0);
    // 5 x 1220: the two sales posted by the first call are not added again.
    EXPECT_EQ(Valore("Select ProgrDare from PdcProg where PartTipo = '3'").toDouble(), 6100);
}

TEST_P(ContabMovPnTest, ErroriDelloScadenzarioAnnullanoSoloLaRegistrazione)
{
    // Customer 000099 is not in the company, so the open items of this registration cannot be
    // worked out.
    Transito(1, "V", {{"3", "05 01 000099", "D", 1220}, {"1", kRicavi, "A", 1000, 220, "22"}});
    Transito(2, "V", Vendita());
    ArgContabMovPn a = Trasferimento();
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 1);
    EXPECT_TRUE(a.psErr.contains("Manca il cliente con codice :")) << a.psErr.toStdString();
    ASSERT_FALSE(m_msg.Mostrati().isEmpty());
    EXPECT_TRUE(m_msg.Mostrati().first().testo.startsWith("Errori nel calcolo scadenze: \r\n"));
    EXPECT_EQ(Righe("Select distinct NumReg from MovPnDettFatt"), "1") << "the failed registration stays in transit";
    // Number 1 goes to the second transit registration: the failed one gives its number back, and
    // unlike the duplicate key error this one does not stop the run.
    EXPECT_EQ(Righe("Select NumReg from MovPnTes"), "1") << "the next one is moved";
    // The error keeps both headers, including that of the registration that was moved.
    EXPECT_EQ(Conta("MovPnTesFatt"), 2);
    EXPECT_EQ(Conta("PdcProg", "CoPartConto = '000099'"), 0);
}

TEST_P(ContabMovPnTest, ProgressiviDiApertura)
{
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "1"},
                          {"CoPartGruppo", "04"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"SaldoIniziale", 250.0},
                          {"ProgrDare", 10.0},
                          {"ProgrAvere", 20.0},
                          {"UltAgg", QDate(2026, 5, 1)}});
    // Opening rows change SaldoIniziale, debit less credit, and leave the two progressives alone.
    // Revenue goes from 250 to 150; the cost account gets 100 - 60 = 40, the row with a blank side
    // counting as a credit. The stored last posting of 1 May is later than 10 March and is kept.
    Transito(1, "AP", {{"1", kRicavi, "A", 100}, {"1", kCosti, "", 60}, {"1", kCosti, "D", 100}});
    ArgContabMovPn a = Trasferimento();
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0);
    EXPECT_EQ(Progressivi(),
              "2026|1|04|01|000001|150|10|20|2026-05-01\n"
              "2026|1|07|01|000001|40|0|0|2026-03-10");
}

TEST_P(ContabMovPnTest, SoloScadenze)
{
    Transito(4, "V", Vendita());
    ArgContabMovPn a = Trasferimento();
    // Only the open items are written: the registration stays in transit, and they carry its
    // transit number, 4.
    a.pbSoloScad = -1;
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0);
    EXPECT_EQ(a.plNumRegCont, 4);
    EXPECT_EQ(Righe("Select NumReg, ImportoScad from Scadenze"), "4|1220");
    EXPECT_EQ(Conta("MovPnTes") + Conta("PdcProg"), 0);
    EXPECT_EQ(Conta("MovPnDettFatt"), 3);
}

TEST_P(ContabMovPnTest, RinumeraScadenzeGiaScritteAllaContabilizzazione)
{
    m_menu.parametri.insert("Fat.ContFatt", "A");
    m_menu.parametri.insert("Fat.FattCreaScad", "S");
    // An open item already written for invoice A/15, without a NumReg. The transfer must give it
    // the ledger number and not add a second one.
    Inserisci("Scadenze", {{"Anno", 2026},
                           {"NumProg", 1},
                           {"Tipo", "3"},
                           {"AnnoReg", 2026},
                           {"PreProt", "A"},
                           {"NumProt", 15},
                           {"DataProt", QDate(2026, 3, 10)},
                           {"ImportoScad", 1220.0}});
    Transito(1, "V", Vendita());
    ArgContabMovPn a = Trasferimento();
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0);
    EXPECT_EQ(Righe("Select NumProg, NumReg from Scadenze"), "1|1");
}

TEST_P(ContabMovPnTest, RegistrazioneInValutaUsaIValoriInMoneta)
{
    // The last value of each row is the amount in dollars: 1000 in company currency at 1.22 is
    // 1220. The company amounts balance too, 819.67 + 180.33 = 1000.
    Transito(1, "VUSD",
             {{"3", kCliente, "D", 1000, 0, {}, {}, {}, 1220}, {"1", kRicavi, "A", 819.67, 180.33, "22", {}, {}, 1000}},
             {{"Moneta", "USD"}, {"Cambio", 1.22}});
    // RigaPn has no field for the VAT in the registration currency, so it is set here: 1000 + 220
    // matches the customer's 1220.
    Esegui("Update MovPnDettFatt set ImpostaMon = 220 where RigReg = 2");
    ArgContabMovPn a = Trasferimento();
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0) << a.psErr.toStdString();
    EXPECT_EQ(Righe("Select Moneta, ImportoScad, ImportoScadEuro, ImportoFatt from Scadenze"), "USD|1220|1000|1220");
}

TEST_P(ContabMovPnTest, ProgressiviInEquilibrio)
{
    // The two stored accounts are each out of balance by 200 in opposite directions, so together
    // they start from zero and any difference at the end comes from the transfer.
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "3"},
                          {"CoPartGruppo", "05"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"ProgrDare", 500.0},
                          {"ProgrAvere", 300.0}});
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "1"},
                          {"CoPartGruppo", "04"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"ProgrDare", 300.0},
                          {"ProgrAvere", 500.0}});
    // Odd numbers are sales and even ones credit notes, with amounts such as 100.37 and 200.37, so
    // both sides of the accounts move and the VAT split has to round.
    for (long n = 1; n <= 6; ++n)
        Transito(n, n % 2 ? "V" : "NC", Vendita(100.0 * n + 0.37, n % 2 ? "D" : "A"),
                 {{"NumDoc", QString::number(n)}, {"NumProt", static_cast<int>(n)}});
    ArgContabMovPn a = Trasferimento();
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0);
    EXPECT_EQ(Formatta(Valore("Select sum(ProgrDare) - sum(ProgrAvere) as d from PdcProg where Anno = 2026")), "0");
}

// A registration's progressives go in few statements: more rows than one
// statement carries, each account twice, one account already there; and a
// registration whose amounts have more decimals than the company's, added
// row by row to a stored value that has them too. The sums are those of the
// rows posted one at a time.
TEST_P(ContabMovPnTest, ProgressiviDiMolteRigheComeUnaAllaVolta)
{
    // Ten accounts more than one statement carries, so the posting must be split; the count
    // follows the constant if that changes.
    constexpr int conti = static_cast<int>(RighePdcProgPerIstruzione) + 10;
    const auto ricavo = [](int k) { return QStringLiteral("04 01 %1").arg(100 + k, 6, 10, QLatin1Char('0')); };
    QList<RigaPn> righe{{"3", kCliente, "D", 0}};
    double totale = 0;
    // The index wraps around, so the two rows of an account are a full round apart and not next to
    // each other: account k gets rows k and k + conti.
    for (int i = 0; i < 2 * conti; ++i) {
        righe.append({"1", ricavo(i % conti), "A", i + 1.25});
        totale += i + 1.25;
    }
    // The customer's row was put first with 0 and now takes the sum of the others, so the
    // registration balances.
    righe.front().importo = totale;
    Transito(1, "V", righe);
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "1"},
                          {"CoPartGruppo", "04"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000100"},
                          {"ProgrAvere", 1000.0},
                          {"UltAgg", QDate(2026, 5, 1)}});
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "1"},
                          {"CoPartGruppo", "07"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"SaldoIniziale", 0.3333}});
    // The amounts must be added before rounding: 0.004 and 0.0049 rounded on their own would both
    // be 0.00 and leave the cost account at 0.33.
    Transito(2, "AP", {{"1", kCosti, "D", 0.004}, {"1", "07 01 000002", "D", 0.0071}, {"1", kCosti, "D", 0.0049}},
             {{"NumProt", 16}});
    ArgContabMovPn a = Trasferimento();
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0) << a.psErr.toStdString();

    QStringList attese;
    // The two rows of account k add up to (k + 1.25) + (k + conti + 1.25) = 2k + conti + 2.5.
    // Account 0 also has its stored 1000 and keeps its later date.
    for (int k = 0; k < conti; ++k)
        attese << QStringLiteral("%1|%2|%3")
                      .arg(ricavo(k).right(6), Formatta(2 * k + conti + 2.5 + (k == 0 ? 1000 : 0)),
                           k == 0 ? QStringLiteral("2026-05-01") : QStringLiteral("2026-03-10"));
    EXPECT_EQ(
        Righe("Select CoPartConto, ProgrAvere, UltAgg from PdcProg where CoPartGruppo = '04' order by CoPartConto"),
        attese.join(u'\n'));
    EXPECT_EQ(Righe("Select CoPartConto, ProgrDare, SaldoIniziale from PdcProg where CoPartGruppo = '05'"),
              "000001|" + Formatta(totale) + "|0");
    // 0.3333 + 0.004 -> 0.34, + 0.0049 -> 0.34; 0.0071 -> 0.01.
    EXPECT_EQ(Righe("Select CoPartConto, SaldoIniziale, UltAgg from PdcProg where CoPartGruppo = '07' order by "
                    "CoPartConto"),
              "000001|0.34|2026-03-10\n000002|0.01|2026-03-10");
}

// The accounts of a registration go in one statement whatever columns each
// moves: an account moved in two columns adds to each as its rows do, and a
// column an account does not move keeps its value, Null or with more
// decimals than the company's amounts, as the other accounts' columns do.
TEST_P(ContabMovPnTest, ProgressiviDiColonneDiverseInUnaIstruzione)
{
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "3"},
                          {"CoPartGruppo", "05"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"SaldoIniziale", 0.3333},
                          {"ProgrDare", QVariant()},
                          {"ProgrAvere", QVariant()}});
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "1"},
                          {"CoPartGruppo", "04"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"ProgrDare", 0.3333},
                          {"ProgrAvere", 5.0},
                          {"UltAgg", QDate(2026, 5, 1)}});
    // Revenue moves in both columns, 0.5 debit and 1000 + 1 credit on top of the stored 5, which
    // gives 1006. The customer moves only in debit, so its credit must stay Null and its opening
    // balance untouched.
    Transito(1, "V",
             {{"3", kCliente, "D", 1220.5},
              {"1", kRicavi, "A", 1000, 220, "22"},
              {"1", kRicavi, "D", 0.5},
              {"1", kIvaVendite, "A", 220, 0, {}, "I"},
              {"1", kRicavi, "A", 1}});
    ArgContabMovPn a = Trasferimento();
    ContabMovPn(Azienda(), a);
    EXPECT_EQ(a.piNerr, 0) << a.psErr.toStdString();
    // 0.3333 + 0.5 -> 0.83.
    EXPECT_EQ(Progressivi(),
              "2026|1|03|01|000001|0|0|220|2026-03-10\n"
              "2026|1|04|01|000001|0|0.83|1006|2026-05-01\n"
              "2026|3|05|01|000001|0.33|1220.50|-|2026-03-10");
    // The text above shows 0.33 whether or not the value was rounded, so the stored number is read
    // directly.
    EXPECT_EQ(Valore("Select SaldoIniziale from PdcProg where PartTipo = '3'").toDouble(), 0.3333);
}

// Progressives posted without a registration date: a new account has no
// date of its last posting, a stored one keeps its own; the amounts add as
// with a date, a negative one included.
TEST_P(ContabMovPnTest, ProgressiviSenzaData)
{
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "1"},
                          {"CoPartGruppo", "04"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"ProgrAvere", 5.0},
                          {"UltAgg", QDate(2026, 5, 1)}});
    // Builds a posting row by cutting the account text at fixed places: "05 01 000001" gives "05",
    // "01" and "000001". The amount is parsed from text, so it does not pass through a double.
    const auto riga = [](const char* tipo, const char* conto, const char* lato, const char* importo) {
        RigaProgressivi r;
        r.anno = 2026;
        r.tipoPartita = QString::fromLatin1(tipo);
        r.gruppo = QString::fromLatin1(conto).left(2);
        r.mastro = QString::fromLatin1(conto).mid(3, 2);
        r.conto = QString::fromLatin1(conto).right(6);
        r.dareAvere = QString::fromLatin1(lato);
        Currency::fromText(QString::fromLatin1(importo), r.importo);
        return r;
    };
    // A missing date can arrive as a null QDate or as DataVuota(), and both must give the same
    // result.
    for (const QDate& data : {QDate(), UtilComuni::DataVuota()}) {
        SCOPED_TRACE(data.toString(Qt::ISODate).toStdString());
        // Removes the customer's account, which must be new in each round, and puts revenue back
        // to 5. Its date is not reset, since neither round may change it.
        Esegui("Delete from PdcProg where CoPartGruppo <> '04'");
        Esegui("Update PdcProg set ProgrAvere = 5");
        AggiornaPdcProg(Azienda(), {riga("3", "05 01 000001", "D", "12.34"), riga("1", "04 01 000001", "A", "-0.5")},
                        data);
        // Revenue goes from 5 to 4.50 with the amount of -0.5, in the credit column and not as a
        // debit.
        EXPECT_EQ(Progressivi(), "2026|1|04|01|000001|0|0|4.50|2026-05-01\n2026|3|05|01|000001|0|12.34|0|-");
    }
}

// The caller's invoice learns where the transfer moved its main registration
// (the one with the cash-basis flag), whatever else the call moves: not a
// secondary registration of the same invoice written after it, nor another
// invoice's main one; none when the call did not move it.
TEST_P(ContabMovPnTest, PrincipaleDellaFatturaComeSpostata)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        long attesa;  // target NumReg of invoice 15's main registration, 0 when not moved
    };
    const QList<Caso> casi{
        {"principale seguita da una secondaria e da un'altra fattura",
         [&] {
             // A value in IvaPerCassa, even "N", marks the main registration; the gift of the same
             // invoice leaves it Null. With number 1 taken, the three registrations become 2, 3
             // and 4, so an answer of 3 or 4 would point to the wrong one.
             Transito(3, "V", Vendita(), {{"IvaPerCassa", "N"}});
             Transito(4, "OM", {{"1", kOmaggi, "D", 100}, {"3", kCliente, "A", 100}}, {{"Pagamento", QVariant()}});
             Transito(5, "V", Vendita(), {{"NumRifFat", 16}, {"IvaPerCassa", "N"}});
         },
         2},
        {"solo la secondaria e un'altra fattura in transito",
         [&] {
             // Invoice 15 has only its secondary registration here, and the main one present
             // belongs to invoice 16, so the result must stay 0.
             Transito(4, "OM", {{"1", kOmaggi, "D", 100}, {"3", kCliente, "A", 100}}, {{"Pagamento", QVariant()}});
             Transito(5, "V", Vendita(), {{"NumRifFat", 16}, {"IvaPerCassa", "N"}});
         },
         0},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        for (const char* t : {"Scadenze", "MovPnTes", "MovPnDett", "MovPnIva", "MovPnTesFatt", "MovPnDettFatt",
                              "MovPnIvaFatt", "PdcProg"})
            Esegui(QStringLiteral("Delete from ") + t);
        // Ledger numbers differ from the transit ones: 1 is taken.
        Registrazione("", 1, "V", Vendita(), {{"NumRifFat", 99}});
        caso.prepara();
        ArgContabMovPn a = Trasferimento();
        // These two fields name the invoice to follow and do not narrow the selection: the other
        // registrations are moved as well.
        a.piAnnoFatPrinc = 2026;
        a.plNumRifFatPrinc = 15;
        ContabMovPn(Azienda(), a);
        EXPECT_EQ(a.piNerr, 0) << a.psErr.toStdString();
        EXPECT_EQ(a.plNumRegContPrinc, caso.attesa);
        EXPECT_EQ(a.piAnnoContPrinc, caso.attesa != 0 ? 2026 : 0);
        if (caso.attesa != 0) {
            // Checks the returned number against the ledger itself, where the flag must have been
            // carried over with the header.
            EXPECT_EQ(Righe("Select NumReg from MovPnTes where NumRifFat = 15 and IvaPerCassa is not Null"),
                      QString::number(caso.attesa));
        }
    }
}

// The TEST_P cases above run only through an instantiation of their suite, so this line has to
// name the same fixture.
ISTANZIA_SU_MOTORE(ContabMovPnTest);

}  // namespace
