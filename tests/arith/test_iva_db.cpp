/*
 * Runs the VAT rules that need a database: whether a document falls under cash basis, the reading
 * of fields from IvaRiep, and the promotion message for an article. Each test inserts the rows it
 * needs or drops a table to force a failure, then checks the returned value and, where relevant,
 * the messages shown. The cash basis cases start from one default document and change only what
 * the case is about, so the default must itself give "S".
 */
#include "frame/arith/iva_per_cassa.h"
#include "frame/arith/iva_riep.h"
#include "frame/arith/messaggiopromozione.h"
#include "platform/data/recdat.h"
#include "tests/arith/db_arith.h"
#include "tests/support/messaggi_scriptati.h"

namespace {

using IvaDb = DbArith;

// The arguments of IvaPerCassa, with a plain invoice of a customer that may
// use cash basis in 2025.
struct Documento {
    // The empty flags mean that no exclusion applies; a case sets one of them to turn the answer
    // to "N".
    QString disabil, partitaIva = QStringLiteral("01234567890"), intraCee, revCharge, importNoCee, importAutRsm,
                     fattDett, regimeMargine;
    QDate riferimento{2025, 6, 15};
    // The period is passed as day/month/year text, unlike the dates of the document. An empty end
    // leaves it open.
    QString da = QStringLiteral("01/01/2025"), a = QStringLiteral("31/12/2025");
    // The two int flags use -1 for true and 0 for false.
    int notaVariazione = 0;
    int splitPayment = 0;
    QString conto = QStringLiteral("05-10-00123"), preDoc, numDoc = QStringLiteral("7");
    QDate dataDoc{2025, 3, 10};
    QString procDa, procA;

    // Passes the fields in the order IvaPerCassa takes them. Many neighbours share the type
    // QString, so a misplaced one would still compile.
    QString Esito(const ContestoAzienda& azienda) const
    {
        return IvaPerCassa(azienda, disabil, partitaIva, intraCee, revCharge, importNoCee, importAutRsm, fattDett,
                           regimeMargine, riferimento, da, a, notaVariazione, splitPayment, conto, preDoc, numDoc,
                           dataDoc, procDa, procA);
    }
};

// For an invoice both ends of the period count as inside: 1 January and 31 December 2025 give "S",
// 31 December 2024 gives "N".
TEST_P(IvaDb, IvaPerCassaDiUnaFattura)
{
    struct Caso {
        const char* nome;
        void (*prepara)(Documento&);
        const char* atteso;
    } casi[] = {
        {"nel periodo", [](Documento&) {}, "S"},
        {"primo giorno", [](Documento& d) { d.riferimento = QDate(2025, 1, 1); }, "S"},
        {"ultimo giorno", [](Documento& d) { d.riferimento = QDate(2025, 12, 31); }, "S"},
        {"prima del periodo", [](Documento& d) { d.riferimento = QDate(2024, 12, 31); }, "N"},
        {"periodo senza fine",
         [](Documento& d) {
             d.a.clear();
             d.riferimento = QDate(2030, 1, 1);
         },
         "S"},
        {"periodo assente", [](Documento& d) { d.da = QStringLiteral("01/01/100"); }, "N"},
        {"cliente escluso", [](Documento& d) { d.disabil = QStringLiteral("s"); }, "N"},
        {"senza partita IVA", [](Documento& d) { d.partitaIva = QStringLiteral(" "); }, "N"},
        {"reverse charge M", [](Documento& d) { d.revCharge = QStringLiteral("m"); }, "N"},
        {"intracomunitaria", [](Documento& d) { d.intraCee = QStringLiteral("S"); }, "N"},
        {"regime del margine", [](Documento& d) { d.regimeMargine = QStringLiteral("s"); }, "N"},
        {"altro valore di causale", [](Documento& d) { d.intraCee = QStringLiteral("M"); }, "S"},
        {"split payment", [](Documento& d) { d.splitPayment = -1; }, "N"},
    };
    for (const auto& c : casi) {
        // A fresh document for each case, so changes do not add up from one case to the next.
        Documento documento;
        c.prepara(documento);
        EXPECT_EQ(documento.Esito(Azienda()), QString::fromLatin1(c.atteso)) << c.nome;
    }
}

// For a credit note the ends of the period are outside, unlike for an invoice. The reference date
// must also come before the first anniversary of the invoice, unless an insolvency-style procedure
// window given by procDa and procA covers it.
TEST_P(IvaDb, IvaPerCassaDiUnaNotaDiCredito)
{
    struct Caso {
        const char* nome;
        void (*prepara)(Documento&);
        const char* atteso;
    } casi[] = {
        {"nel periodo, entro l'anno", [](Documento&) {}, "S"},
        {"primo giorno del periodo", [](Documento& d) { d.riferimento = QDate(2025, 1, 1); }, "N"},
        {"ultimo giorno del periodo", [](Documento& d) { d.riferimento = QDate(2025, 12, 31); }, "N"},
        {"fattura del 29 febbraio, il giorno prima dell'anniversario",
         [](Documento& d) {
             // 29 February 2024 has no matching day in 2025, so the anniversary falls on 1 March:
             // 28 February is still within the year.
             d.dataDoc = QDate(2024, 2, 29);
             d.riferimento = QDate(2025, 2, 28);
         },
         "S"},
        {"fattura del 29 febbraio, anniversario il primo marzo",
         [](Documento& d) {
             d.dataDoc = QDate(2024, 2, 29);
             d.riferimento = QDate(2025, 3, 1);
         },
         "N"},
        {"oltre l'anno, procedura aperta senza fine",
         [](Documento& d) {
             // The reference date stays at 15 June 2025, past the anniversary of 1 March. The
             // procedure began before that anniversary and has no end, so the note is still
             // accepted.
             d.dataDoc = QDate(2024, 2, 29);
             d.procDa = QStringLiteral("01/01/2025");
         },
         "S"},
        {"oltre l'anno, procedura chiusa prima",
         [](Documento& d) {
             d.dataDoc = QDate(2024, 2, 29);
             d.procDa = QStringLiteral("01/01/2025");
             // The procedure ends on 1 February, before the reference date of 15 June, so it no
             // longer helps.
             d.procA = QStringLiteral("01/02/2025");
         },
         "N"},
        {"oltre l'anno, procedura iniziata dopo l'anniversario",
         [](Documento& d) {
             d.dataDoc = QDate(2024, 2, 29);
             // One day after the anniversary of 1 March is too late for the procedure to extend
             // the term.
             d.procDa = QStringLiteral("02/03/2025");
         },
         "N"},
    };
    for (const auto& c : casi) {
        Documento documento;
        // Set before prepara runs, so a case could still override it.
        documento.notaVariazione = -1;
        c.prepara(documento);
        EXPECT_EQ(documento.Esito(Azienda()), QString::fromLatin1(c.atteso)) << c.nome;
    }
}

// A stored invoice with the same number, date and customer account decides for the credit note,
// and its IvaPerCassa value wins over the note's own flags.
TEST_P(IvaDb, NotaDiCreditoSegueLaFatturaStornata)
{
    Esegui(
        QStringLiteral("INSERT INTO MovPnTes (Anno, NumReg, PreDoc, NumDoc, DataDoc, IvaPerCassa) VALUES (2025, 44, "
                       "'', '7', '2025-03-10', 'S')"));
    // The account is stored in three parts, which together match the "05-10-00123" of the default
    // document.
    Esegui(
        QStringLiteral("INSERT INTO MovPnDett (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita) "
                       "VALUES (2025, 44, 1, '05', '10', '00123')"));
    Documento nota;
    nota.notaVariazione = -1;
    nota.intraCee = QStringLiteral("S");  // its own causal would exclude it
    EXPECT_EQ(nota.Esito(Azienda()), QStringLiteral("S"));
    // No stored invoice has this account, so the intraCee flag set above applies and gives "N".
    nota.conto = QStringLiteral("0510099999");  // another customer: its own causal decides
    EXPECT_EQ(nota.Esito(Azienda()), QStringLiteral("N"));
}

TEST_P(IvaDb, IvaPerCassaSegnalaGliErrori)
{
    MessaggiScriptati messaggi;
    // Makes the search for the reversed invoice fail. The same note gives "S" when the search
    // works, so the "N" below comes from the error.
    Esegui(QStringLiteral("DROP TABLE MovPnDett"));
    Documento nota;
    nota.notaVariazione = -1;
    EXPECT_EQ(nota.Esito(Azienda()), QStringLiteral("N"));
    // Stops here when nothing was shown, since Ultimo needs a message to return.
    ASSERT_EQ(messaggi.Mostrati().size(), 1);
    EXPECT_TRUE(messaggi.Ultimo().testo.startsWith(QStringLiteral("Errore("))) << messaggi.Ultimo().testo.toStdString();
}

// The field argument goes in as names and comes out as values. Mode 0 returns whether the row was
// found; mode 1 returns the value itself.
TEST_P(IvaDb, LeggiIvaRiep)
{
    Esegui(
        QStringLiteral("INSERT INTO IvaRiep (Anno, DitAttivita, TipoLiq, IvaPerCassaDa, IvaPerCassaA) VALUES (2025, "
                       "'A1', 'T', '2025-01-01', Null)"));
    // Covers a plain name, one qualified by its table, one with the null_ prefix whose NULL column
    // comes back as an invalid variant, and an empty entry that stays invalid.
    QVariant campi = QVariantList{QStringLiteral("TipoLiq"), QStringLiteral("IvaRiep.IvaPerCassaDa"),
                                  QStringLiteral("null_IvaPerCassaA"), QVariant()};
    // The activity is stored as "A1", so the match ignores case.
    EXPECT_EQ(LeggiIvaRiep(Azienda(), campi, 2025, QStringLiteral("a1"), 0), QVariant(true));
    const QVariantList letti = campi.toList();
    EXPECT_EQ(letti.at(0), QVariant(QStringLiteral("T")));
    EXPECT_EQ(letti.at(1).toDate(), QDate(2025, 1, 1));
    EXPECT_FALSE(letti.at(2).isValid());
    EXPECT_FALSE(letti.at(3).isValid());

    // A single name is left alone in mode 1 and the value is only returned, whereas a list is
    // overwritten in this mode too.
    QVariant nome = QStringLiteral("TipoLiq");
    EXPECT_EQ(LeggiIvaRiep(Azienda(), nome, 2025, QStringLiteral("A1"), 1), QVariant(QStringLiteral("T")));
    EXPECT_EQ(nome, QVariant(QStringLiteral("TipoLiq")));
    QVariant lista = QVariantList{QStringLiteral("TipoLiq")};
    EXPECT_EQ(LeggiIvaRiep(Azienda(), lista, 2025, QStringLiteral("A1"), 1), QVariant(QStringLiteral("T")));
    EXPECT_EQ(lista.toList().at(0), QVariant(QStringLiteral("T")));

    // No row: mode 0 empties the names, the other mode leaves them.
    campi = QVariantList{QStringLiteral("TipoLiq"), QStringLiteral("IvaPerCassaDa")};
    EXPECT_EQ(LeggiIvaRiep(Azienda(), campi, 2024, QStringLiteral("A1"), 0), QVariant(false));
    EXPECT_EQ(campi, QVariant(QVariantList{QString(), QString()}));
    EXPECT_EQ(LeggiIvaRiep(Azienda(), nome, 2024, QStringLiteral("A1"), 1), QVariant(QString()));
    EXPECT_EQ(nome, QVariant(QStringLiteral("TipoLiq")));
}

TEST_P(IvaDb, LeggiIvaRiepRifiutaSubitoSenzaLeggere)
{
    // With the table gone a read would fail, so the plain refusals below show that the arguments
    // are checked first. Year 0, an empty activity and an empty field name are refused, with false
    // in mode 0 and an empty string in mode 1.
    Esegui(QStringLiteral("DROP TABLE IvaRiep"));
    QVariant nome = QStringLiteral("TipoLiq");
    QVariant vuoto = QString();
    EXPECT_EQ(LeggiIvaRiep(Azienda(), nome, 0, QStringLiteral("A1"), 0), QVariant(false));
    EXPECT_EQ(LeggiIvaRiep(Azienda(), nome, 2025, QString(), 1), QVariant(QString()));
    EXPECT_EQ(LeggiIvaRiep(Azienda(), vuoto, 2025, QStringLiteral("A1"), 0), QVariant(false));
    EXPECT_EQ(nome, QVariant(QStringLiteral("TipoLiq")));
}

TEST_P(IvaDb, LeggiIvaRiepSegnalaERiprova)
{
    MessaggiScriptati messaggi;
    Esegui(QStringLiteral("DROP TABLE IvaRiep"));
    QVariant campi = QVariantList{QStringLiteral("TipoLiq")};
    // After a failed read even mode 0 returns an empty string, not false, so a caller can tell an
    // error from a missing row.
    EXPECT_EQ(LeggiIvaRiep(Azienda(), campi, 2025, QStringLiteral("A1"), 0), QVariant(QString()));
    // One call shows three messages because the failing read is tried again.
    EXPECT_EQ(messaggi.Mostrati().size(), 3);
    EXPECT_TRUE(messaggi.Ultimo().testo.startsWith(QStringLiteral("Errore(")));
    // The names survive a failure, unlike the missing row case, which empties them.
    EXPECT_EQ(campi, QVariant(QVariantList{QStringLiteral("TipoLiq")}));
}

TEST_P(IvaDb, MessaggioPromozione)
{
    MessaggiScriptati messaggi;
    Esegui(
        QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, MessProm) VALUES ('P1', 'Caffè in grani', 's')"));
    Esegui(QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, MessProm) VALUES ('P2', 'Zucchero', 'N')"));
    RecDat recDat;
    // The order puts P1 first. MessaggioPromozione looks at the current row, so the position of
    // the recordset picks the article.
    const QString rs = recDat.Open(Db(), Conn(), QString(), QStringLiteral("SELECT * FROM Articoli ORDER BY Articolo"),
                                   false, RsSolaLettura);
    MessaggioPromozione(recDat, rs);
    ASSERT_EQ(messaggi.Mostrati().size(), 1);
    EXPECT_EQ(messaggi.Ultimo().testo, QStringLiteral("Articolo con prezzo in promozione: \r\nCaffè in grani"));
    EXPECT_EQ(messaggi.Ultimo().pulsanti, QStringList{QStringLiteral("&Ok")});
    recDat.MoveNext(rs);
    MessaggioPromozione(recDat, rs);
    // The count stays at 1: P2 has MessProm 'N', while the lower case 's' of P1 was enough to show
    // the message.
    EXPECT_EQ(messaggi.Mostrati().size(), 1);
    recDat.Close(rs);
}

// Parameterized tests run only once their suite is instantiated.
ISTANZIA_SU_MOTORE(IvaDb);

}  // namespace
