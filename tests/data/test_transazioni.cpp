#include "platform/data/recdat.h"
#include "platform/data/ripristinoperistruzione.h"
#include "platform/data/ripristinopertransazione.h"
#include "tests/data/tabelleprova.h"

// Nested transactions and the duplicate-key error, on every engine.

class Transazioni : public SuDocumenti {
protected:
    void Inserisci(int numRif)
    {
        Db().Execute(Conn(),
                     QStringLiteral("INSERT INTO Testa (Anno, NumRif, Tipo) VALUES (2025, %1, 'F')").arg(numRif));
    }
    int Quante() { return Leggi(QStringLiteral("Select count(*) From Testa Where Anno = 2025")).toInt(); }
};

TEST_P(Transazioni, IlRollbackEsternoAnnullaAncheILivelliInterni)
{
    Db().BeginTrans(Conn());
    Inserisci(1);
    Db().BeginTrans(Conn());
    Inserisci(2);
    Db().CommitTrans(Conn());
    EXPECT_EQ(Db().LivelloTransazione(Conn()), 1);
    Db().Rollback(Conn());
    EXPECT_EQ(Db().LivelloTransazione(Conn()), 0);
    EXPECT_EQ(Quante(), 0);
}

TEST_P(Transazioni, IlRollbackInternoTieneIlLavoroEsterno)
{
    Db().BeginTrans(Conn());
    Inserisci(1);
    Db().BeginTrans(Conn());
    Inserisci(2);
    Db().Rollback(Conn());
    Inserisci(3);
    Db().CommitTrans(Conn());
    EXPECT_EQ(Leggi(QStringLiteral("Select sum(NumRif) From Testa Where Anno = 2025")).toInt(), 4);
}

TEST_P(Transazioni, UnErroreInTransazioneNonGuastaIlResto)
{
    RecDat rec;
    const QString rs = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Testa Where 1 = 0"));
    Db().BeginTrans(Conn());
    Inserisci(1);
    EXPECT_EQ(ErroreDi([&] { Inserisci(1); }), 3022);
    rec.AddNew(rs);
    rec.SetValue(rs, QStringLiteral("Anno"), 2025);
    rec.SetValue(rs, QStringLiteral("NumRif"), 1);
    EXPECT_EQ(ErroreDi([&] { rec.Update(rs); }), 3022);
    EXPECT_EQ(ErroreDi([&] { rec.Open(Db(), Conn(), QStringLiteral("Altro"), QStringLiteral("Select * From NonCè")); }),
              3078);
    // The retry with the next number goes through, and the commit keeps both rows.
    rec.AddNew(rs);
    rec.SetValue(rs, QStringLiteral("Anno"), 2025);
    rec.SetValue(rs, QStringLiteral("NumRif"), 2);
    rec.Update(rs);
    Db().CommitTrans(Conn());
    EXPECT_EQ(Quante(), 2);
    EXPECT_EQ(ErroreDi([&] { Inserisci(2); }), 3022);
}

// The error of the first statement of a transaction, in a later transaction
// of the connection and inside a nested level: the caller sees the statement's
// own error and goes on in the same transaction.
TEST_P(Transazioni, UnErroreAllaPrimaIstruzioneNonChiudeLaTransazione)
{
    Inserisci(1);
    for (const int numRif : {2, 3}) {
        SCOPED_TRACE(numRif);
        Db().BeginTrans(Conn());
        EXPECT_EQ(ErroreDi([&] { Inserisci(1); }), 3022);
        Db().BeginTrans(Conn());
        EXPECT_EQ(ErroreDi([&] { Inserisci(1); }), 3022);
        Db().Rollback(Conn());
        Inserisci(numRif);
        Db().CommitTrans(Conn());
    }
    EXPECT_EQ(Quante(), 3);
}

// A statement the server cannot even parse stops everything sent with it in
// its round trip: as the first statement of a transaction, of a nested level,
// after a nested level ended and after earlier work, the caller sees the
// error and goes on in the same transaction.
TEST_P(Transazioni, UnIstruzioneNonAnalizzabileNonChiudeLaTransazione)
{
    const auto guasta = [&] { Db().Execute(Conn(), QStringLiteral("INSERT INTO Testa (Anno) VALUES (((")); };
    Db().BeginTrans(Conn());
    EXPECT_NE(ErroreDi(guasta), 0);
    Inserisci(1);
    EXPECT_NE(ErroreDi(guasta), 0);
    Db().BeginTrans(Conn());
    EXPECT_NE(ErroreDi(guasta), 0);
    Inserisci(2);
    Db().CommitTrans(Conn());
    EXPECT_NE(ErroreDi(guasta), 0);
    Db().BeginTrans(Conn());
    Inserisci(3);
    Db().Rollback(Conn());
    EXPECT_NE(ErroreDi(guasta), 0);
    Inserisci(4);
    Db().CommitTrans(Conn());
    EXPECT_EQ(Db().LivelloTransazione(Conn()), 0);
    EXPECT_EQ(Leggi(QStringLiteral("Select sum(NumRif) From Testa Where Anno = 2025")).toInt(), 7);
}

// A read that fails, as text or with its values bound, as the first
// statement, after a change, after another read and after a nested level
// ended: it takes back nothing written before it, and the transaction goes
// on. On PostgreSQL a read runs under the savepoint the last change left.
TEST_P(Transazioni, UnaLetturaFallitaNonTogliePiuDiSe)
{
    const auto mancante = [&] { Db().Execute(Conn(), QStringLiteral("Select * From NonCè Where Anno = 2025")); };
    const auto legata = [&] {
        Db().LeggiRigaConValori(Conn(), QStringLiteral("Select Anno From NonCè Where NumRif = ?"), {1});
    };
    const auto inEsecuzione = [&] {
        Db().LeggiRigheLette(Conn(), QStringLiteral("Select CAST(Note AS INTEGER) From Righe Where Anno = ?"), {2024});
    };
    Prova().Applica(QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Note) VALUES (2024, 2, 1, 'riga')"));
    Db().BeginTrans(Conn());
    EXPECT_NE(ErroreDi(mancante), 0);
    Inserisci(1);
    EXPECT_NE(ErroreDi(legata), 0);
    EXPECT_EQ(Quante(), 1);
    EXPECT_NE(ErroreDi(mancante), 0);
    Inserisci(2);
    if (DialettoDb() == Dialetto::Postgres) {
        EXPECT_NE(ErroreDi(inEsecuzione), 0);
    }
    Db().BeginTrans(Conn());
    Inserisci(4);
    EXPECT_NE(ErroreDi(legata), 0);
    Db().CommitTrans(Conn());
    EXPECT_NE(ErroreDi(mancante), 0);
    Db().BeginTrans(Conn());
    Inserisci(8);
    Db().Rollback(Conn());
    EXPECT_NE(ErroreDi(legata), 0);
    EXPECT_EQ(ErroreDi([&] { Inserisci(1); }), 3022);
    EXPECT_NE(ErroreDi(mancante), 0);
    Inserisci(16);
    Db().CommitTrans(Conn());
    EXPECT_EQ(Leggi(QStringLiteral("Select sum(NumRif) From Testa Where Anno = 2025")).toInt(), 1 + 2 + 4 + 16);
}

// Writes with values first in their transaction, as every transaction of
// a run begins: each writes what it is given, a refused one (a duplicate
// key) leaves the transaction usable for the next, and a statement whose
// values the server cannot type from its text alone goes as it is. On
// PostgreSQL each text is prepared on the server the first time, and runs
// that statement from then on.
TEST_P(Transazioni, LePrimeScrittureDiOgniTransazioneScrivonoCiòCheRicevono)
{
    const QString inserisci = QStringLiteral("INSERT INTO Testa (Anno, NumRif, Tipo, Note) VALUES (?, ?, ?, ?)");
    const QString senzaTipi = QStringLiteral(
        "INSERT INTO Testa (Anno, NumRif, Note) SELECT ?, ?, CASE WHEN ? IS NULL THEN 'nulla' ELSE ? END");
    for (int numRif = 1; numRif <= 3; ++numRif) {
        SCOPED_TRACE(numRif);
        Db().BeginTrans(Conn());
        EXPECT_EQ(Db().EseguiConValori(Conn(), inserisci,
                                       {2025, numRif, QStringLiteral("F"), QStringLiteral("l'anno è %1").arg(numRif)}),
                  1);
        Db().CommitTrans(Conn());
        Db().BeginTrans(Conn());
        EXPECT_EQ(ErroreDi([&] {
                      Db().EseguiConValori(Conn(), inserisci, {2025, 1, QStringLiteral("F"), QStringLiteral("doppia")});
                  }),
                  3022);
        EXPECT_EQ(Db().EseguiConValori(Conn(), senzaTipi, {2025, numRif + 10, QVariant(), QStringLiteral("x")}), 1);
        Db().CommitTrans(Conn());
        Db().BeginTrans(Conn());
        EXPECT_EQ(Db().EseguiConValori(Conn(), senzaTipi, {2025, numRif + 20, numRif, QStringLiteral("perché?")}), 1);
        Db().CommitTrans(Conn());
    }
    EXPECT_EQ(Quante(), 9);
    EXPECT_EQ(Leggi(QStringLiteral("Select Note From Testa Where Anno = 2025 And NumRif = 3")).toString(),
              QStringLiteral("l'anno è 3"));
    EXPECT_EQ(Leggi(QStringLiteral("Select count(*) From Testa Where Note = 'nulla'")).toInt(), 3);
    EXPECT_EQ(Leggi(QStringLiteral("Select count(*) From Testa Where Note = 'perché?'")).toInt(), 3);
    if (DialettoDb() != Dialetto::Postgres) return;
    EXPECT_EQ(Leggi(QStringLiteral("Select count(*) From pg_prepared_statements Where statement Like "
                                   "'%INSERT INTO Testa (Anno, NumRif, Tipo, Note) VALUES ($1, $2, $3, $4)%'"))
                  .toInt(),
              1);
}

// Writes with values after an earlier change, as many times as a run makes
// them: each writes what it is given (a text with quotes and accents, a
// date, Null), a refused one (a duplicate key) leaves the transaction
// usable, and a statement whose values the server cannot type from its
// text alone goes as it is. On PostgreSQL the first of each text is
// prepared on the server, the others run that statement.
TEST_P(Transazioni, LeScrittureConValoriRipetuteScrivonoCiòCheRicevono)
{
    const QString aggiorna =
        QStringLiteral("UPDATE Testa SET Note = ?, Cliente = ?, DataDoc = ? WHERE Anno = ? AND NumRif = ?");
    const QString inserisci = QStringLiteral("INSERT INTO Testa (Anno, NumRif, Tipo) VALUES (?, ?, ?)");
    const QString senzaTipi = QStringLiteral(
        "INSERT INTO Testa (Anno, NumRif, Note) SELECT ?, ?, CASE WHEN ? IS NULL THEN 'nulla' ELSE ? END");
    Db().BeginTrans(Conn());
    Inserisci(1);
    for (int numRif = 2; numRif <= 4; ++numRif) {
        SCOPED_TRACE(numRif);
        EXPECT_EQ(Db().EseguiConValori(Conn(), inserisci, {2025, numRif, QStringLiteral("F")}), 1);
        EXPECT_EQ(ErroreDi([&] { Db().EseguiConValori(Conn(), inserisci, {2025, 1, QStringLiteral("F")}); }), 3022);
        EXPECT_EQ(Db().EseguiConValori(
                      Conn(), aggiorna,
                      {QStringLiteral("l'anno è %1").arg(numRif), QVariant(), QDate(2025, 3, numRif), 2025, numRif}),
                  1);
    }
    EXPECT_EQ(Db().EseguiConValori(Conn(), senzaTipi, {2025, 5, QVariant(), QStringLiteral("anno")}), 1);
    EXPECT_EQ(Db().EseguiConValori(Conn(), senzaTipi, {2025, 6, 1, QStringLiteral("perché?")}), 1);
    Db().CommitTrans(Conn());
    EXPECT_EQ(Leggi(QStringLiteral("Select Note From Testa Where Anno = 2025 And NumRif = 3")).toString(),
              QStringLiteral("l'anno è 3"));
    EXPECT_EQ(Leggi(QStringLiteral("Select count(*) From Testa Where Anno = 2025 And Cliente Is Null And DataDoc "
                                   "Is Not Null"))
                  .toInt(),
              3);
    EXPECT_EQ(Leggi(QStringLiteral("Select Note From Testa Where Anno = 2025 And NumRif = 5")).toString(),
              QStringLiteral("nulla"));
    EXPECT_EQ(Leggi(QStringLiteral("Select Note From Testa Where Anno = 2025 And NumRif = 6")).toString(),
              QStringLiteral("perché?"));
    EXPECT_EQ(Quante(), 6);
}

TEST_P(Transazioni, UnAggiornamentoSuDueTabelleFallitoNonNeScriveNessuna)
{
    Prova().Applica(QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Note) VALUES (2024, 2, 1, 'riga')"));
    RecDat rec;
    const QString rs =
        rec.Open(Db(), Conn(), QString(),
                 QStringLiteral("Select Testa.*, Righe.* From Testa Inner Join Righe On Testa.Anno = Righe.Anno "
                                "And Testa.NumRif = Righe.NumRif Where Righe.NumRif = 2"));
    rec.Edit(rs);
    rec.SetValue(rs, QStringLiteral("Testa.Note"), QStringLiteral("nuova"));
    rec.SetValue(rs, QStringLiteral("Righe.RigDet"), 1);
    rec.SetValue(rs, QStringLiteral("Righe.NumRif"), 1);  // the key of an existing row of document 1
    EXPECT_EQ(ErroreDi([&] { rec.Update(rs); }), 3022);
    EXPECT_EQ(Leggi(QStringLiteral("Select Note From Testa Where NumRif = 2")).toString(), QStringLiteral("testa due"));
    EXPECT_EQ(Db().LivelloTransazione(Conn()), 0);
}

// A run whose engines' transactions go without a savepoint a statement: a
// failed statement inside one is undone with that transaction, the work
// around it stays; a retry under RipristinoPerIstruzione goes on in it.
TEST_P(Transazioni, SenzaPuntoAIstruzioneUnaTransazioneInternaSiAnnullaIntera)
{
    const RipristinoPerTransazione perTransazione;
    Db().BeginTrans(Conn());
    Inserisci(1);
    Db().BeginTrans(Conn());
    Inserisci(2);
    EXPECT_EQ(ErroreDi([&] { Inserisci(1); }), 3022);
    Db().Rollback(Conn());
    Db().BeginTrans(Conn());
    {
        const RipristinoPerIstruzione perIstruzione;
        EXPECT_EQ(ErroreDi([&] { Inserisci(1); }), 3022);
        Inserisci(3);
    }
    Inserisci(4);
    Db().CommitTrans(Conn());
    Inserisci(5);
    Db().CommitTrans(Conn());
    EXPECT_EQ(Leggi(QStringLiteral("Select sum(NumRif) From Testa Where Anno = 2025")).toInt(), 1 + 3 + 4 + 5);
}

// Code that went on inside such a transaction after a failed statement, on
// PostgreSQL, where the failure aborts the transaction: every later
// statement and commit raise that failure again, so that nothing is taken
// for committed that the server rolled back; the rollback of the inner
// transaction makes the outer one usable again.
TEST_P(Transazioni, SenzaPuntoAIstruzioneNullaVaAvantiSuUnaTransazioneInterrotta)
{
    if (DialettoDb() != Dialetto::Postgres)
        GTEST_SKIP() << "su SQLite un'istruzione fallita non interrompe la transazione";
    const RipristinoPerTransazione perTransazione;
    Db().BeginTrans(Conn());
    Inserisci(1);
    Db().BeginTrans(Conn());
    EXPECT_EQ(ErroreDi([&] { Inserisci(1); }), 3022);
    EXPECT_EQ(ErroreDi([&] { Inserisci(2); }), 3022);
    EXPECT_EQ(ErroreDi([&] { Db().CommitTrans(Conn()); }), 3022);
    EXPECT_EQ(ErroreDi([&] { Db().BeginTrans(Conn()); }), 3022);
    EXPECT_EQ(Db().LivelloTransazione(Conn()), 2);
    Db().Rollback(Conn());
    Inserisci(3);
    Db().CommitTrans(Conn());
    EXPECT_EQ(Leggi(QStringLiteral("Select sum(NumRif) From Testa Where Anno = 2025")).toInt(), 1 + 3);

    Db().BeginTrans(Conn());
    Inserisci(4);
    Db().BeginTrans(Conn());
    EXPECT_EQ(ErroreDi([&] { Inserisci(4); }), 3022);
    EXPECT_EQ(ErroreDi([&] { Db().CommitTrans(Conn()); }), 3022);
    EXPECT_EQ(ErroreDi([&] { Db().CommitTrans(Conn()); }), 3022);
    while (Db().LivelloTransazione(Conn()) > 0) Db().Rollback(Conn());
    EXPECT_EQ(Quante(), 2);
}

TEST_P(Transazioni, ConfermaEAnnullaSenzaTransazioneNonFannoNulla)
{
    Inserisci(1);
    Db().CommitTrans(Conn());
    Db().Rollback(Conn());
    EXPECT_EQ(Quante(), 1);
}

ISTANZIA_SU_MOTORE(Transazioni);
