#include "tests/data/tabelleprova.h"

// The PostgreSQL driver's level of rollback on errors, as a connect string may
// set it: at the statement level and with none the program's transactions keep
// their work past a refused statement; at the transaction level the driver
// would drop that work without a word, so the opening is refused. Built only
// for the ODBC server.

class LivelloErroriOdbc : public SuDocumenti {
protected:
    // Opens the test company with the protocol set, inserts a row in a
    // transaction, makes a statement fail and commits: the number of the
    // error raised by the opening (0 when it opened), and the rows committed.
    std::pair<long, int> ApriEScrivi(const QString& protocollo)
    {
        DbAzienda db;
        QString conn;
        const long apertura =
            ErroreDi([&] { conn = db.ApriConnessione(Prova().NomeDb() + QStringLiteral(";Protocol=") + protocollo); });
        if (apertura != 0) return {apertura, -1};
        db.BeginTrans(conn);
        db.Execute(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif, Tipo) VALUES (2025, 1, 'F')"));
        EXPECT_EQ(ErroreDi([&] {
                      db.Execute(conn, QStringLiteral("INSERT INTO Testa (Anno, NumRif, Tipo) VALUES (2024, 1, 'F')"));
                  }),
                  3022);
        db.CommitTrans(conn);
        return {0, Leggi(QStringLiteral("Select count(*) From Testa Where Anno = 2025")).toInt()};
    }
};

TEST_P(LivelloErroriOdbc, SoloUnDriverCheAnnullaLaTransazioneSiRifiuta)
{
    const struct {
        const char* protocollo;
        long errore;
        int righe;
    } casi[] = {{"7.4-2", 0, 1}, {"7.4-0", 0, 1}, {"7.4-1", 3151, -1}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.protocollo);
        Db().Execute(Conn(), QStringLiteral("DELETE FROM Testa Where Anno = 2025"));
        const auto [errore, righe] = ApriEScrivi(QString::fromLatin1(c.protocollo));
        EXPECT_EQ(errore, c.errore);
        EXPECT_EQ(righe, c.righe);
    }
}

ISTANZIA_SU_MOTORE(LivelloErroriOdbc);
