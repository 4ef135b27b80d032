// The recovery of interrupted document deletions and DDT-to-invoice runs, on
// each database engine, through the dispatcher without the dialog window.
#include "tests/recovery/corsapasso.h"
#include "tests/recovery/fixturerecupero.h"
#include "tests/support/avanzamentoregistrato.h"
#include "tests/support/guastoiniettato.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QSqlDatabase>

namespace {

constexpr auto Fat = DialogoRipristino::Fatture;
constexpr auto Ddt = DialogoRipristino::Ddt;

const QString kDomandaSenzaTestata = QStringLiteral(
    "Fattura in Cancellazione\r\nCompletare la cancellazione\r\nNon si può riabilitare: la testata non c'è più");

// Every row of invoice (2024, numero) in each table that holds one, as "table:count" for the tables that do.
const char* const kTabelleFattura[][3] = {
    {"FatTest", "Anno", "NumRif"},        {"FatDett", "Anno", "NumRif"},        {"FatLiv", "Anno", "NumRif"},
    {"FatMatr", "Anno", "NumRif"},        {"FattRintraccia", "Anno", "NumReg"}, {"FatSpese", "Anno", "NumRif"},
    {"FatAccum", "FatAnno", "FatNumRif"}, {"FatTestFe", "Anno", "NumRif"},      {"FatDetFe", "Anno", "NumRif"},
    {"FatScadenze", "Anno", "NumRif"},
};

class PassiEvasione : public SuRecupero {
protected:
    void SetUp() override
    {
        SuRecupero::SetUp();
        if (IsSkipped()) return;
        menu.utente = QLatin1String(UtenteAggiornamento);
    }
    void Genera(const OpzioniMovimenti& opzioni)
    {
        QSqlDatabase db = Db().Database(Conn());
        GeneraMovimentiAggiornamento(db, DialettoDb(), opzioni);
    }
    int Corsa(DialogoRipristino dialogo, const QString& tipo, long numReg)
    {
        return CorsaPasso(dialogo, Contesto(), tipo, 2024, numReg);
    }
    QStringList RigheFattura(int numero)
    {
        QStringList presenti;
        for (const auto& t : kTabelleFattura) {
            const QStringList n = Righe(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 2024 AND %3 = %4")
                                            .arg(QLatin1String(t[0]), QLatin1String(t[1]), QLatin1String(t[2]))
                                            .arg(numero));
            if (n.value(0) != QLatin1String("0"))
                presenti << QStringLiteral("%1:%2").arg(QLatin1String(t[0]), n.value(0));
        }
        return presenti;
    }
    // The e-invoice data, instalment and accumulated link a deleted invoice must not leave behind.
    void Accessori(int numero)
    {
        Inserisci("FatTestFe", {{"Anno", 2024}, {"NumRif", numero}, {"FEOrdAcqCIG", "Z0A1B2C3D4"}});
        Inserisci("FatDetFe", {{"Anno", 2024}, {"NumRif", numero}, {"RigLiv", 1}});
        Inserisci("FatScadenze", {{"Anno", 2024}, {"NumRif", numero}, {"Rata", 1}, {"Importo", 10.0}});
        Inserisci("FatAccum", {{"FatAnno", 2024},
                               {"FatNumRif", numero},
                               {"FatRigDet", 1},
                               {"DdtAnno", 2024},
                               {"DdtNumRif", 7},
                               {"DdtRigDet", 1}});
        Inserisci("FatLiv",
                  {{"Anno", 2024}, {"NumRif", numero}, {"RigLiv", 1}, {"Livello1", "M"}, {"Livello2", "~ç~"}});
    }
};

// An invoice made from two customer orders, stopped while they were given back (phase "D").
class Cancellazione : public PassiEvasione {
protected:
    void SetUp() override
    {
        PassiEvasione::SetUp();
        if (IsSkipped()) return;
        Genera({.tipo = OpzioniMovimenti::DaOrdini, .documenti = 2, .righe = 3, .anno = 2024, .fatture = 2});
        // The orders' locks under a job code of their own: the invoice's lock
        // reader picks its row by job code, year and number only.
        Esegui("UPDATE LockGest SET Gestione = 'O' WHERE Tipo = 'O'");
        Accessori(1);
    }
};

TEST_P(Cancellazione, InDisaggiornamentoRestituisceGliOrdiniECancellaTuttoSenzaDomanda)
{
    EXPECT_EQ(Corsa(Fat, "F", 1), 0);
    EXPECT_TRUE(msg->Testi().isEmpty()) << msg->Testi().join(u'\n').toStdString();
    EXPECT_TRUE(RigheFattura(1).isEmpty()) << RigheFattura(1).join(u' ').toStdString();
    EXPECT_FALSE(RigheFattura(2).isEmpty());
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM OrdVenTest WHERE NumRif <= 2 AND Stato = 'E'"), QStringList({"0"}));
    EXPECT_EQ(Giornale(), QStringList({"F|2024|2|D", "O|2024|3|D", "O|2024|4|D"}));
}

// At "6" the sources were given back before: "&Riabilita" only for an
// invoice whole and named by no existing source; otherwise the question
// says why, and its second button is "&Annulla". Each case and answer on an
// invoice of its own, n made from the orders 2n-1 and 2n.
TEST_P(PassiEvasione, AllaFaseSeiSiRiabilitaSoloUnaFatturaInteraSenzaSorgentiEsistenti)
{
    Genera({.tipo = OpzioniMovimenti::DaOrdini, .documenti = 2, .righe = 3, .anno = 2024, .fatture = 20});
    Esegui("UPDATE LockGest SET Stato = '6' WHERE Tipo = 'F'");
    const QStringList tre{"&Completa", "&Riabilita", "&Annulla"};
    const QStringList due{"&Completa", "&Annulla"};
    const QString domanda = QStringLiteral("Fattura in Cancellazione\r\nCompletare la cancellazione\r\n");
    // %1 the invoice, %2 and %3 its orders.
    struct Caso {
        const char* nome;
        QStringList preparazione;
        const char* riga;  // the question's last line
    };
    const Caso casi[] = {
        {"ordini esistenti",
         {},
         "Non si può riabilitare: esistono ancora i documenti di provenienza ordini cliente 2024/%2, 2024/%3"},
        {"un ordine esistente",
         {"DELETE FROM OrdVenTest WHERE NumRif = %2"},
         "Non si può riabilitare: esiste ancora il documento di provenienza ordine cliente 2024/%3"},
        {"senza provenienza", {"UPDATE FatTest SET Provenienza = NULL WHERE NumRif = %1"}, "o Riabilitare la Fattura"},
        {"ordini cancellati", {"DELETE FROM OrdVenTest WHERE NumRif IN (%2, %3)"}, "o Riabilitare la Fattura"},
        {"senza testata", {"DELETE FROM FatTest WHERE NumRif = %1"}, "Non si può riabilitare: la testata non c'è più"},
        {"senza righe",
         {"DELETE FROM OrdVenTest WHERE NumRif IN (%2, %3)", "DELETE FROM FatDett WHERE NumRif = %1"},
         "Non si può riabilitare: le righe sono già state cancellate"},
        // Summing a DDT through FatAccum, whatever the header says of its sources.
        {"DDT sommato esistente",
         {"UPDATE FatTest SET Provenienza = NULL, RagDDT = 'A' WHERE NumRif = %1",
          "UPDATE FatDett SET TipoProv = 'D' WHERE NumRif = %1",
          "INSERT INTO FatAccum (FatAnno, FatNumRif, FatRigDet, DdtAnno, DdtNumRif, DdtRigDet) VALUES (2024, %1, 1, "
          "2024, 7%1, 1)",
          "INSERT INTO DdtTest (Anno, NumRif) VALUES (2024, 7%1)"},
         "Non si può riabilitare: esiste ancora il documento di provenienza DDT 2024/7%1"},
        {"DDT sommato cancellato",
         {"UPDATE FatTest SET Provenienza = 'D', RagDDT = 'A' WHERE NumRif = %1",
          "UPDATE FatDett SET TipoProv = 'D' WHERE NumRif = %1",
          "INSERT INTO FatAccum (FatAnno, FatNumRif, FatRigDet, DdtAnno, DdtNumRif, DdtRigDet) VALUES (2024, %1, 1, "
          "2024, 7%1, 1)"},
         "o Riabilitare la Fattura"},
    };
    int fattura = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const bool riabilitabile = QString::fromUtf8(caso.riga).startsWith(u'o');
        const QStringList& pulsanti = riabilitabile ? tre : due;
        for (const QString& pulsante : pulsanti) {
            SCOPED_TRACE(pulsante.toStdString());
            ++fattura;
            const auto sostituisci = [fattura](QString testo) {
                return testo.replace(QStringLiteral("%1"), QString::number(fattura))
                    .replace(QStringLiteral("%2"), QString::number(2 * fattura - 1))
                    .replace(QStringLiteral("%3"), QString::number(2 * fattura));
            };
            for (const QString& sql : caso.preparazione) Esegui(sostituisci(sql));
            const QStringList prima = RigheFattura(fattura);
            const QStringList ordini = Righe(
                "SELECT NumRif, Stato, QtaEvasa FROM OrdVenTest JOIN OrdVenDett USING "
                "(Anno, NumRif) ORDER BY NumRif, RigLiv");
            const QStringList giornale = Giornale();
            msg.emplace();
            msg->Rispondi(static_cast<int>(pulsanti.indexOf(pulsante)) + 1);
            EXPECT_EQ(Corsa(Fat, "F", fattura), pulsante == u"&Annulla" ? 1 : 0);
            ASSERT_FALSE(msg->Mostrati().isEmpty());
            EXPECT_EQ(msg->Mostrati().last().testo, domanda + sostituisci(QString::fromUtf8(caso.riga)));
            EXPECT_EQ(msg->Mostrati().last().pulsanti, pulsanti);
            if (pulsante == u"&Completa") {
                EXPECT_TRUE(RigheFattura(fattura).isEmpty()) << RigheFattura(fattura).join(u' ').toStdString();
            } else {
                EXPECT_EQ(RigheFattura(fattura), prima);
            }
            QStringList atteso = giornale;
            if (pulsante != u"&Annulla") atteso.removeOne(QStringLiteral("F|2024|%1|6").arg(fattura));
            EXPECT_EQ(Giornale(), atteso);
            // The sources are never touched at "6".
            EXPECT_EQ(Righe("SELECT NumRif, Stato, QtaEvasa FROM OrdVenTest JOIN OrdVenDett USING (Anno, NumRif) "
                            "ORDER BY NumRif, RigLiv"),
                      ordini);
        }
    }
}

// The recovery's deletion is one unit: a table that cannot be emptied
// leaves the invoice whole, its error shown once, and its lock row, so
// that the deletion can be completed later.
TEST_P(Cancellazione, UnaTabellaCheNonSiSvuotaLasciaLaFatturaInteraEIlLock)
{
    Esegui("UPDATE LockGest SET Stato = '6' WHERE Tipo = 'F'");
    const QStringList prima = RigheFattura(1);
    {
        GuastoIniettato guasto(Db(), Conn(), QStringLiteral("FatLiv"), QStringLiteral("DELETE"),
                               QStringLiteral("OLD.NumRif = 1"));
        msg->Rispondi(1);
        EXPECT_EQ(Corsa(Fat, "F", 1), 1);
        ASSERT_EQ(msg->Testi().size(), 2);
        EXPECT_TRUE(msg->Testi()[1].startsWith(QStringLiteral("Errore("))) << msg->Testi()[1].toStdString();
        EXPECT_TRUE(msg->Testi()[1].contains(QStringLiteral("guasto iniettato")));
        EXPECT_EQ(RigheFattura(1), prima);
        EXPECT_TRUE(Giornale().contains(QStringLiteral("F|2024|1|6")));
    }
    msg.emplace();
    msg->Rispondi(1);
    EXPECT_EQ(Corsa(Fat, "F", 1), 0);
    EXPECT_TRUE(RigheFattura(1).isEmpty());
}

TEST_P(Cancellazione, ProvenienzeInMinuscoloSconosciuteOCancellate)
{
    // Lower case "o": the orders are given back all the same.
    Esegui("UPDATE FatTest SET Provenienza = 'o' WHERE NumRif = 1");
    EXPECT_EQ(Corsa(Fat, "F", 1), 0);
    EXPECT_TRUE(RigheFattura(1).isEmpty());
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM LockGest WHERE Tipo = 'O' AND NumReg <= 2"), QStringList({"0"}));

    // Unknown: the sources are left alone, the invoice goes without a question.
    Esegui("UPDATE FatTest SET Provenienza = 'X' WHERE NumRif = 2");
    EXPECT_EQ(Corsa(Fat, "F", 2), 0);
    EXPECT_TRUE(RigheFattura(2).isEmpty());
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM LockGest WHERE Tipo = 'O'"), QStringList({"2"}));
    EXPECT_TRUE(msg->Testi().isEmpty());
}

TEST_P(Cancellazione, DdtDiProvenienzaCancellatiSiChiedeSeContinuareEIlNoTieneIlLock)
{
    Esegui("UPDATE FatTest SET Provenienza = 'D' WHERE NumRif = 1");
    Esegui("UPDATE FatDett SET TipoProv = 'D', NumRifProv = 777 WHERE NumRif = 1");
    msg->Rispondi(2);
    EXPECT_EQ(Corsa(Fat, "F", 1), 1);
    EXPECT_EQ(msg->Testi(), QStringList({"Attenzione, alcuni documenti di provenienza sono stati cancellati\r\n"
                                         "Continuo con la cancellazione?"}));
    EXPECT_FALSE(RigheFattura(1).isEmpty());
    EXPECT_TRUE(Giornale().contains(QStringLiteral("F|2024|1|D")));

    msg.emplace();
    msg->Rispondi(1);
    EXPECT_EQ(Corsa(Fat, "F", 1), 0);
    EXPECT_TRUE(RigheFattura(1).isEmpty());
}

TEST_P(Cancellazione, UnOrdineInUsoDaUnAltroUtenteFermaTuttoEUnaSecondaCorsaFinisce)
{
    Esegui("UPDATE LockGest SET Utente = 'LUIGI' WHERE Tipo = 'O' AND NumReg = 2");
    EXPECT_EQ(Corsa(Fat, "F", 1), 1);
    EXPECT_FALSE(RigheFattura(1).isEmpty());
    EXPECT_TRUE(Giornale().contains(QStringLiteral("F|2024|1|D")));

    Esegui("UPDATE LockGest SET Utente = 'DEMO' WHERE Tipo = 'O' AND NumReg = 2");
    msg.emplace();
    EXPECT_EQ(Corsa(Fat, "F", 1), 0);
    EXPECT_TRUE(RigheFattura(1).isEmpty());
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM OrdVenTest WHERE NumRif <= 2 AND Stato = 'E'"), QStringList({"0"}));
}

// Without its header there is nothing to re-enable: the rows left are
// deleted, or stay under the lock row.
TEST_P(Cancellazione, SenzaTestataSiAvvisaESiChiedeSoloSeCompletare)
{
    Esegui("DELETE FROM FatTest WHERE NumRif = 1");
    const QStringList prima = RigheFattura(1);
    msg->Rispondi(2);
    EXPECT_EQ(Corsa(Fat, "F", 1), 1);
    EXPECT_EQ(msg->Testi(), QStringList({"La testata della fattura anno 2024 numero 1 non trovata: i documenti di "
                                         "provenienza non si possono ripristinare",
                                         kDomandaSenzaTestata}));
    EXPECT_EQ(msg->Mostrati().last().pulsanti, QStringList({"&Completa", "&Annulla"}));
    EXPECT_EQ(RigheFattura(1), prima);
    EXPECT_TRUE(Giornale().contains(QStringLiteral("F|2024|1|D")));

    msg.emplace();
    msg->Rispondi(1);
    EXPECT_EQ(Corsa(Fat, "F", 1), 0);
    EXPECT_EQ(msg->Testi().last(), kDomandaSenzaTestata);
    EXPECT_TRUE(RigheFattura(1).isEmpty());
    EXPECT_FALSE(Giornale().contains(QStringLiteral("F|2024|1|D")));
}

// A DDT stopped while it was deleted: its own tables, never FatAccum.
TEST_P(PassiEvasione, IlDdtInCancellazioneSvuotaLeSueTabelleENonTroccaFatAccum)
{
    Inserisci("DdtTest", {{"Anno", 2024}, {"NumRif", 7}, {"NumDoc", 7}, {"Provenienza", ""}});
    Inserisci("DdtDett",
              {{"Anno", 2024}, {"NumRif", 7}, {"RigDet", 1}, {"RigLiv", 1}, {"Descrizione", "Pere d'Abruzzo"}});
    Inserisci("DdtLiv", {{"Anno", 2024}, {"NumRif", 7}, {"RigLiv", 1}, {"Livello1", "M"}, {"Livello2", "~ç~"}});
    Inserisci("DdtSpese", {{"Anno", 2024}, {"NumRif", 7}, {"Riga", 1}, {"Importo", 3.0}});
    Inserisci("DdtMatr", {{"Anno", 2024}, {"NumRif", 7}, {"RigLiv", 1}, {"Matricola", "SN-1"}});
    Inserisci(
        "FatAccum",
        {{"FatAnno", 2024}, {"FatNumRif", 7}, {"FatRigDet", 1}, {"DdtAnno", 2024}, {"DdtNumRif", 7}, {"DdtRigDet", 1}});
    Blocca({.tipo = "D", .numReg = 7, .stato = "D", .gestione = "D", .utente = "DEMO"});
    EXPECT_EQ(Corsa(Ddt, "D", 7), 0);
    for (const char* tabella : {"DdtTest", "DdtDett", "DdtLiv", "DdtSpese", "DdtMatr"})
        EXPECT_EQ(Righe(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella))), QStringList({"0"}))
            << tabella;
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM FatAccum"), QStringList({"1"}));
    EXPECT_TRUE(Giornale().isEmpty());

    // Gone before the recovery: nothing to re-enable, only the deletion's end.
    Blocca({.tipo = "D", .numReg = 8, .stato = "6", .gestione = "D", .utente = "DEMO"});
    msg->Rispondi(1);
    EXPECT_EQ(Corsa(Ddt, "D", 8), 0);
    EXPECT_EQ(msg->Testi().first(), QStringLiteral("Ddt in Cancellazione\r\nCompletare la cancellazione\r\nNon si "
                                                   "può riabilitare: la testata non c'è più"));
    EXPECT_EQ(msg->Mostrati().first().pulsanti, QStringList({"&Completa", "&Annulla"}));
    EXPECT_TRUE(Giornale().isEmpty());
}

// A DDT at "6": re-enabled only when whole and made from no order that
// still exists; "&Riabilita" keeps all its tables.
TEST_P(PassiEvasione, IlDdtAllaFaseSeiSiRiabilitaSoloInteroESenzaOrdiniEsistenti)
{
    struct Caso {
        const char* nome;
        int numero;
        const char* provenienza;
        bool righe;
        bool ordine;
        const char* riga;  // the question's last line
    };
    const Caso casi[] = {
        {"senza provenienza", 1, "", true, false, "o Riabilitare il Ddt"},
        {"ordine cancellato", 2, "O", true, false, "o Riabilitare il Ddt"},
        {"ordine esistente", 3, "O", true, true,
         "Non si può riabilitare: esiste ancora il documento di provenienza ordine cliente 2024/503"},
        {"senza righe", 4, "", false, false, "Non si può riabilitare: le righe sono già state cancellate"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const int n = caso.numero;
        Inserisci("DdtTest", {{"Anno", 2024}, {"NumRif", n}, {"NumDoc", n}, {"Provenienza", caso.provenienza}});
        if (caso.righe)
            Inserisci("DdtDett", {{"Anno", 2024},
                                  {"NumRif", n},
                                  {"RigDet", 1},
                                  {"RigLiv", 1},
                                  {"TipoProv", caso.provenienza},
                                  {"AnnoRifProv", 2024},
                                  {"NumRifProv", 500 + n}});
        Inserisci("DdtSpese", {{"Anno", 2024}, {"NumRif", n}, {"Riga", 1}, {"Importo", 3.0}});
        if (caso.ordine) Inserisci("OrdVenTest", {{"Anno", 2024}, {"NumRif", 500 + n}, {"NumDoc", 500 + n}});
        Blocca({.tipo = "D", .numReg = n, .stato = "6", .gestione = "D", .utente = "DEMO"});
        const bool riabilitabile = QString::fromUtf8(caso.riga).startsWith(u'o');
        const QString ddt = QStringLiteral("SELECT COUNT(*) FROM DdtTest WHERE NumRif = %1").arg(n);
        const QString spese = QStringLiteral("SELECT COUNT(*) FROM DdtSpese WHERE NumRif = %1").arg(n);
        msg.emplace();
        msg->Rispondi(2);
        EXPECT_EQ(Corsa(Ddt, "D", n), riabilitabile ? 0 : 1);
        EXPECT_EQ(msg->Testi(), QStringList({QStringLiteral("Ddt in Cancellazione\r\nCompletare la cancellazione\r\n")
                                             + QString::fromUtf8(caso.riga)}));
        EXPECT_EQ(msg->Mostrati().first().pulsanti, riabilitabile ? QStringList({"&Completa", "&Riabilita", "&Annulla"})
                                                                  : QStringList({"&Completa", "&Annulla"}));
        EXPECT_EQ(Righe(ddt), QStringList({"1"}));
        EXPECT_EQ(Righe(spese), QStringList({"1"}));
        EXPECT_EQ(Giornale().contains(QStringLiteral("D|2024|%1|6").arg(n)), !riabilitabile);
        if (riabilitabile) continue;
        msg.emplace();
        msg->Rispondi(1);
        EXPECT_EQ(Corsa(Ddt, "D", n), 0);
        EXPECT_EQ(Righe(ddt), QStringList({"0"}));
        EXPECT_EQ(Righe(spese), QStringList({"0"}));
    }
}

// An interrupted DDT-to-invoice run of four invoices, one DDT of three rows
// each, the first two on the worklist, the fourth with a row of no DDT.
class Evasione : public PassiEvasione {
protected:
    void Crea(bool accumulata = false)
    {
        Genera({.tipo = OpzioniMovimenti::EvasioneInterrotta,
                .documenti = 1,
                .righe = 3,
                .anno = 2024,
                .fatture = 4,
                .chiuse = 2,
                .altraRiga = true,
                .accumulata = accumulata});
    }
    QStringList Testate() { return Righe("SELECT NumRif, TotMerce FROM FatTest ORDER BY NumRif"); }
};

TEST_P(Evasione, ChiudeLaListaTogliLeRigheDeiDdtBloccatiECancellaLeFattureVuote)
{
    Crea();
    const std::optional<RigaGiornale> riga = LeggiRigaGiornale(Contesto(), QStringLiteral("D"), 2024, 3);
    ASSERT_TRUE(riga && riga->figlio);
    EXPECT_EQ(CorsaPasso(Fat, Contesto(), *riga), 0);
    EXPECT_EQ(msg->Testi(),
              QStringList({"** PRENDERE NOTA **\r\nControllare le spese della fattura: Rif.n°4 anno 2024"}));
    // Closed with their totals; the third left without rows is gone whole; the fourth keeps the row of no DDT.
    EXPECT_EQ(Testate(), QStringList({"1|110", "2|115", "4|~"}));  // the fourth keeps its totals as they were (none)
    EXPECT_TRUE(RigheFattura(3).isEmpty()) << RigheFattura(3).join(u' ').toStdString();
    EXPECT_EQ(RigheFattura(4),
              QStringList({"FatTest:1", "FatDett:1", "FatSpese:1", "FatTestFe:1", "FatDetFe:1", "FatScadenze:1"}));
    EXPECT_EQ(Righe("SELECT RigDet FROM FatDett WHERE NumRif = 4"), QStringList({"4"}));
    EXPECT_TRUE(Righe("SELECT * FROM DocDaElab").isEmpty());
    // The selected DDT's movement is undone; the other DDTs keep their rows, under their movement locks.
    EXPECT_EQ(Righe("SELECT NumReg FROM MovMagTes ORDER BY NumReg"), QStringList({"1", "2", "4"}));
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM MovMagDett WHERE NumReg = 3"), QStringList({"0"}));
    EXPECT_EQ(Giornale(),
              QStringList({"D|2024|1|5", "D|2024|2|5", "D|2024|4|5", "M|2024|1|0", "M|2024|2|0", "M|2024|4|0"}));

    // Run again on the same row of a list not read again: nothing changes.
    msg.emplace();
    const QStringList giornale = Giornale();
    const QStringList testate = Testate();
    EXPECT_EQ(CorsaPasso(Fat, Contesto(), *riga), 1);
    EXPECT_EQ(msg->Testi(), QStringList({"Il movimento è già stato sbloccato"}));
    EXPECT_EQ(Testate(), testate);
    EXPECT_EQ(Giornale(), giornale);
}

TEST_P(Evasione, LeRigheDiUnAltroUtenteNonSiToccano)
{
    Crea();
    Esegui("UPDATE LockGest SET Utente = 'LUIGI' WHERE NumReg = 4 OR (Tipo = 'F' AND NumReg = 2)");
    Esegui("UPDATE DocDaElab SET Utente = 'LUIGI' WHERE NumReg = 2");
    EXPECT_EQ(Corsa(Fat, "D", 3), 0);
    EXPECT_EQ(Testate(), QStringList({"1|110", "2|~", "4|~"}));
    EXPECT_EQ(Righe("SELECT Utente, NumReg FROM DocDaElab"), QStringList({"LUIGI|2"}));
    EXPECT_EQ(Giornale(), QStringList({"D|2024|1|5", "D|2024|2|5", "D|2024|4|5", "F|2024|2|0", "F|2024|4|0",
                                       "M|2024|1|0", "M|2024|2|0", "M|2024|4|0"}));
}

TEST_P(Evasione, UnaFatturaMancanteDellaListaSiNominaEResta)
{
    Crea();
    Inserisci("DocDaElab",
              {{"Utente", "DEMO"}, {"Programma", "EvaRipriEddt"}, {"Comando", "C"}, {"Anno", 2024}, {"NumReg", 99}});
    // Any last character of the program name.
    Esegui("UPDATE DocDaElab SET Programma = 'EvaRipriEddT' WHERE NumReg = 2");
    EXPECT_EQ(Corsa(Fat, "D", 3), 0);
    EXPECT_EQ(
        msg->Testi().first(),
        QStringLiteral("Queste fatture della lista da chiudere non esistono più e restano nella lista:\r\n2024/99"));
    EXPECT_EQ(Testate(), QStringList({"1|110", "2|115", "4|~"}));
    EXPECT_EQ(Righe("SELECT NumReg FROM DocDaElab"), QStringList({"99"}));
}

TEST_P(Evasione, SenzaDdtBloccatiSoloLAvvisoELeFattureRestano)
{
    Crea();
    Esegui("DELETE FROM LockGest WHERE Tipo IN ('D', 'M')");
    EXPECT_EQ(Corsa(Fat, "F", 3), 0);
    EXPECT_EQ(msg->Testi(), QStringList({"Non ci sono più i DDT loccati che hanno generato le fatture"}));
    EXPECT_EQ(Giornale(), QStringList({"F|2024|3|0", "F|2024|4|0"}));
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM FatDett"), QStringList({"14"}));
}

TEST_P(Evasione, UnaFatturaDiPiuDdtPerdeLeRigheDiOgniDdtBloccatoETieneLeAltre)
{
    Crea();
    // The fourth invoice names the locked DDTs 3 and 4 and a DDT the run did not lock.
    Esegui("UPDATE FatDett SET NumRifProv = 3 WHERE NumRif = 4 AND RigDet = 1");
    Esegui("UPDATE FatDett SET NumRifProv = 77 WHERE NumRif = 4 AND RigDet = 2");
    EXPECT_EQ(Corsa(Fat, "D", 3), 0);
    EXPECT_EQ(Righe("SELECT RigDet, NumRifProv FROM FatDett WHERE NumRif = 4 ORDER BY RigDet"),
              QStringList({"2|77", "4|0"}));
    EXPECT_TRUE(RigheFattura(3).isEmpty());
}

// Summed rows carry no DDT of their own: the rows taken out are those
// FatAccum links to a locked DDT, and their serial numbers and lots go with
// them; the row of no DDT keeps its own.
TEST_P(Evasione, FattureAccumulateTolgonoLeRigheAttraversoFatAccumConMatricoleELotti)
{
    Crea(true);
    Inserisci("FatMatr", {{"Anno", 2024}, {"NumRif", 4}, {"RigLiv", 4}, {"Matricola", "SN-D'ALTRA-RIGA"}});
    EXPECT_EQ(Corsa(Fat, "D", 3), 0);
    EXPECT_TRUE(RigheFattura(3).isEmpty());
    EXPECT_EQ(Righe("SELECT FatNumRif, DdtNumRif FROM FatAccum ORDER BY FatNumRif, FatRigDet"),
              QStringList({"1|1", "1|1", "1|1", "2|2", "2|2", "2|2"}));
    EXPECT_EQ(RigheFattura(4), QStringList({"FatTest:1", "FatDett:1", "FatMatr:1", "FatSpese:1", "FatTestFe:1",
                                            "FatDetFe:1", "FatScadenze:1"}));
    EXPECT_EQ(Righe("SELECT RigLiv, Matricola FROM FatMatr WHERE NumRif = 4"), QStringList({"4|SN-D'ALTRA-RIGA"}));
}

ISTANZIA_SU_MOTORE(Cancellazione);
ISTANZIA_SU_MOTORE(PassiEvasione);
ISTANZIA_SU_MOTORE(Evasione);

}  // namespace
