/*
 * Checks helpers that read and write the company database: the transcoding of codes, the stock
 * figures of an article and the chaining of price list periods. Each test starts from a fresh
 * database, inserts its own rows with Esegui and calls the helper with Azienda(). Transcoding also
 * depends on MemoriaTrascodifiche, an object whose lifetime marks a run during which answers are
 * remembered. The price list tests read the table back through Periodi, since the helper under
 * test changes rows.
 */
#include "engines/stock/progressiviarticolo.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/trascodifica.h"
#include "frame/arith/validita_listino.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "tests/arith/db_arith.h"

namespace {

using DatiArticolo = DbArith;

TEST_P(DatiArticolo, TrascodificaSenzaRiguardoAlleMaiuscoleEConIMancatiInMemoria)
{
    const QString assente = QStringLiteral("~ç~");
    Esegui(
        QStringLiteral("INSERT INTO TabTrascod (Tabella, CodInt1, CodInt2, CodInt3, CodExt) VALUES ('TabIva', '22', "
                       "'~ç~', '~ç~', 'V22')"));
    // While this object lives, answers are remembered; the checks after the table is dropped rely
    // on it.
    const MemoriaTrascodifiche esecuzione;
    EXPECT_EQ(Trascodifica(Azienda(), QStringLiteral("Tabiva"), QStringLiteral("22"), assente, assente),
              QStringLiteral("V22"));
    // A code with no row is returned as it is. Several codes are joined, leaving out the marker:
    // "A1" and "B" give "A1B".
    EXPECT_EQ(Trascodifica(Azienda(), QStringLiteral("Monete"), QStringLiteral("EUR"), assente, assente),
              QStringLiteral("EUR"));
    EXPECT_EQ(Trascodifica(Azienda(), QStringLiteral("Conti"), QStringLiteral("A1"), QStringLiteral("B"), assente),
              QStringLiteral("A1B"));
    EXPECT_EQ(Trascodifica(Azienda(), QStringLiteral("Monete"), QString(), assente, assente), QString());

    // Every key is read once: neither the found nor the missing one is read again.
    Esegui(QStringLiteral("DROP TABLE TabTrascod"));
    EXPECT_EQ(Trascodifica(Azienda(), QStringLiteral("TABIVA"), QStringLiteral("22"), assente, assente),
              QStringLiteral("V22"));
    // The key is found without regard to case, and the answer is the "EUR" remembered from the
    // first request, not the "eur" asked for now.
    EXPECT_EQ(Trascodifica(Azienda(), QStringLiteral("monete"), QStringLiteral("eur"), assente, assente),
              QStringLiteral("EUR"));
    // This code was not asked for before, so the table has to be read and the call fails.
    EXPECT_THROW(Trascodifica(Azienda(), QStringLiteral("Monete"), QStringLiteral("USD"), assente, assente),
                 ErroreRuntime);
}

// What a run read is forgotten when it ends: the next run in the same process,
// and any call outside a run, sees the table as it is then.
TEST_P(DatiArticolo, TrascodificaRilettaAOgniEsecuzione)
{
    const QString assente = QStringLiteral("~ç~");
    const auto iva10 = [&] {
        return Trascodifica(Azienda(), QStringLiteral("TabIva"), QStringLiteral("10"), assente, assente);
    };
    {
        const MemoriaTrascodifiche esecuzione;
        // No row exists yet, so the code itself is the answer, and it is this miss that the run
        // remembers.
        EXPECT_EQ(iva10(), QStringLiteral("10"));
        Esegui(
            QStringLiteral("INSERT INTO TabTrascod (Tabella, CodInt1, CodInt2, CodInt3, CodExt) VALUES ('TabIva', "
                           "'10', '~ç~', '~ç~', '10§N2')"));
        {
            // A run opened inside another shares its memory: the new row stays unseen here, and
            // the end of the inner run does not clear what the outer one holds.
            const MemoriaTrascodifiche interna;
            EXPECT_EQ(iva10(), QStringLiteral("10"));
        }
        EXPECT_EQ(iva10(), QStringLiteral("10"));
    }
    {
        const MemoriaTrascodifiche esecuzione;
        EXPECT_EQ(iva10(), QStringLiteral("10§N2"));
    }
    Esegui(QStringLiteral("UPDATE TabTrascod SET CodExt = '10§N3' WHERE CodInt1 = '10'"));
    // No run is open here, so the update is seen at once.
    EXPECT_EQ(iva10(), QStringLiteral("10§N3"));
}

TEST_P(DatiArticolo, ProgressiviArticolo)
{
    // The number of quantity decimals is global to the program, so it is put back at the end for
    // the tests that follow.
    const int prima = giNumDecQta;
    giNumDecQta = 2;
    Esegui(QStringLiteral(
        "INSERT INTO ArticoliProg (Anno, Articolo, Magazzino, Livello1, Livello2, QtaIniziale, QtaCarico, QtaScarico, "
        "QtaOrdFor, QtaImpCli) VALUES (2026, 'ART', 'M1', 'XL', 'Rosso', 10, 5.5, 3.25, 2, 1.125)"));
    Esegui(QStringLiteral(
        "INSERT INTO ArticoliProg (Anno, Articolo, Magazzino, Livello1, Livello2, QtaIniziale, QtaCarico, QtaScarico, "
        "QtaOrdFor, QtaImpCli) VALUES (2026, 'ART', 'M2', 'XL', 'Blu', 1, 0, 0, 0.5, 0)"));
    // A row of another year: its 100 must not enter any of the 2026 figures below.
    Esegui(QStringLiteral(
        "INSERT INTO ArticoliProg (Anno, Articolo, Magazzino, Livello1, Livello2, QtaIniziale, QtaCarico, QtaScarico, "
        "QtaOrdFor, QtaImpCli) VALUES (2025, 'ART', 'M1', 'XL', 'Rosso', 100, 0, 0, 0, 0)"));
    const QVariant qualsiasi;
    double disponibile = 0, giacenza = 0, ordinato = 0;

    // Unset values do not filter, so both warehouses count: 10 + 5.5 - 3.25 = 12.25 in M1 plus 1
    // in M2. The article is found although written in lower case.
    EXPECT_EQ(ProgressiviArticolo(Azienda(), QStringLiteral("art"), 2026, qualsiasi, qualsiasi, qualsiasi), 13.25);
    EXPECT_EQ(ProgressiviArticolo(Azienda(), QStringLiteral("ART"), 2026, QStringLiteral("M1"), QStringLiteral("XL"),
                                  QStringLiteral("Rosso"), &disponibile, &giacenza, &ordinato),
              13.13);  // 12.25 + 2 - 1.125, to two decimals
    EXPECT_EQ(giacenza, 12.25);
    EXPECT_EQ(ordinato, 2.0);
    // An empty warehouse does not filter either: the blue row is in M2. With "G" the stock, 1, is
    // returned, while the available quantity, 1 + 0.5, comes through the pointer.
    EXPECT_EQ(ProgressiviArticolo(Azienda(), QStringLiteral("ART"), 2026, QString(), qualsiasi, QStringLiteral("Blu"),
                                  &disponibile, nullptr, nullptr, QStringLiteral("G")),
              1.0);
    EXPECT_EQ(disponibile, 1.5);
    // An article without rows gives zero, not an error.
    EXPECT_EQ(ProgressiviArticolo(Azienda(), QStringLiteral("NUOVO"), 2026, qualsiasi, qualsiasi, qualsiasi), 0.0);
    giNumDecQta = prima;
}

// The periods of article A, price list 1, levels absent, in date order.
QList<QPair<QDate, QDate>> Periodi(DbAzienda& db, const QString& conn)
{
    RecDat recDat;
    // The query filters on the article alone, so the tests must insert rows of a single price list
    // and pair of levels.
    const QString rs = recDat.Open(db, conn, QString(),
                                   QStringLiteral("SELECT DataInizio, DataFine FROM ArtListini WHERE Articolo = 'A' "
                                                  "ORDER BY DataInizio"),
                                   false, RsSolaLettura);
    QList<QPair<QDate, QDate>> periodi;
    for (; !recDat.Eof(rs); recDat.MoveNext(rs)) {
        // A Null end becomes an invalid date, which keeps a period without an end distinct from
        // one that ends on 31/12/9999.
        const QVariant fine = recDat.ValueNull(rs, QStringLiteral("DataFine"));
        periodi.append(
            {recDat.Value(rs, QStringLiteral("DataInizio")).toDate(), fine.isValid() ? fine.toDate() : QDate()});
    }
    recDat.Close(rs);
    return periodi;
}

TEST_P(DatiArticolo, AggiornaValiditaListinoRincatenaIPeriodi)
{
    // All three periods start out ending on 31/12/9999, so they overlap until the call below puts
    // them in a chain.
    for (const char* inizio : {"2024-01-01", "2024-03-01", "2024-06-01"}) {
        Esegui(QStringLiteral("INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, "
                              "Prezzo) VALUES ('A', '1', '~ç~', '~ç~', '%1', '9999-12-31', 1)")
                   .arg(QLatin1StringView(inizio)));
    }
    // The call changes these variables: the blank first level comes back empty. Blank or empty,
    // both levels match the rows that hold '~ç~'.
    QString articolo = QStringLiteral("A"), livello1 = QStringLiteral("  "), livello2, listino = QStringLiteral("1");
    AggiornaValiditaListino(Azienda(), articolo, livello1, livello2, listino, QStringLiteral("01/03/2024"));
    EXPECT_EQ(livello1, QString());
    // Each period ends the day before the next one starts: 01/03/2024 gives 29/02/2024, as 2024 is
    // a leap year, and 01/06/2024 gives 31/05/2024.
    const QList<QPair<QDate, QDate>> attesi = {
        {QDate(2024, 1, 1), QDate(2024, 2, 29)},
        {QDate(2024, 3, 1), QDate(2024, 5, 31)},
        {QDate(2024, 6, 1), QDate(9999, 12, 31)},
    };
    EXPECT_EQ(Periodi(Db(), Conn()), attesi);

    // The latest period ends on 31/12/9999, the one before it the day before.
    Esegui(
        QStringLiteral("INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo) "
                       "VALUES ('A', '1', '~ç~', '~ç~', '2024-09-15', Null, 1)"));
    AggiornaValiditaListino(Azienda(), articolo, livello1, livello2, listino, QDate(2024, 9, 15));
    // Only the last two periods are compared: the new one, inserted with a Null end, gets the
    // final date, and the June one is cut to 14/09/2024.
    EXPECT_EQ(Periodi(Db(), Conn()).mid(2), (QList<QPair<QDate, QDate>>{{QDate(2024, 6, 1), QDate(2024, 9, 14)},
                                                                        {QDate(2024, 9, 15), QDate(9999, 12, 31)}}));

    // No period starting on the date: nothing changes.
    AggiornaValiditaListino(Azienda(), articolo, livello1, livello2, listino, QDate(2024, 2, 2));
    EXPECT_EQ(Periodi(Db(), Conn()).size(), 4);
    EXPECT_EQ(Periodi(Db(), Conn()).at(3).second, QDate(9999, 12, 31));
}

TEST_P(DatiArticolo, AggiornaValiditaListinoUnSoloPeriodo)
{
    Esegui(
        QStringLiteral("INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo) "
                       "VALUES ('A', '1', '~ç~', '~ç~', '2024-05-01', Null, 1)"));
    QString articolo = QStringLiteral("a"), livello1, livello2, listino = QStringLiteral("1");
    // No period starts on 01/01/2020, yet the article's only period still has its Null end
    // replaced by 31/12/9999.
    AggiornaValiditaListino(Azienda(), articolo, livello1, livello2, listino, QDate(2020, 1, 1));
    EXPECT_EQ(Periodi(Db(), Conn()), (QList<QPair<QDate, QDate>>{{QDate(2024, 5, 1), QDate(9999, 12, 31)}}));
}

// The TEST_P bodies above need this instantiation to get the parameter they run with.
ISTANZIA_SU_MOTORE(DatiArticolo);

}  // namespace
