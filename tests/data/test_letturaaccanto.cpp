#include "platform/data/letturaaccanto.h"
#include "tests/data/tabelleprova.h"

#include <QSqlDatabase>

// A read on a second connection beside the company's own, as a purge counts
// on the server while its transaction deletes. Built only for the ODBC server.

class LetturaAccantoProva : public SuDocumenti {
protected:
    QList<QVariant> Accanto(const QStringList& istruzioni) { return LetturaAccanto(Db(), Conn(), istruzioni).Riga(); }
};

TEST_P(LetturaAccantoProva, VedeIlConfermatoNonCiòCheIlChiamanteStaScrivendo)
{
    // The caller holds the lock a purge takes on its tables and has deleted
    // and added rows it has not committed: the read neither waits for it nor
    // sees those rows.
    Db().BeginTrans(Conn());
    Db().Execute(Conn(), QStringLiteral("LOCK TABLE Testa, Righe IN SHARE ROW EXCLUSIVE MODE"));
    Db().Execute(Conn(), QStringLiteral("DELETE FROM Righe"));
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Testa (Anno, NumRif, Note) VALUES (2024, 3, 'non confermata')"));
    const QList<QVariant> riga = Accanto({QStringLiteral("SELECT (SELECT COUNT(*) FROM Testa), (SELECT COUNT(*) FROM "
                                                         "Righe), (SELECT MAX(Note) FROM Testa)")});
    Db().Rollback(Conn());
    ASSERT_EQ(riga.size(), 3);
    EXPECT_EQ(riga[0].toLongLong(), 2);
    EXPECT_EQ(riga[1].toLongLong(), 2);
    EXPECT_EQ(riga[2].toString(), QStringLiteral("testa uno"));
}

TEST_P(LetturaAccantoProva, LeImpostazioniValgonoPerLaSuaSessioneELaConnessioneSeNeVa)
{
    const QList<QVariant> riga =
        Accanto({QStringLiteral("SET lock_timeout = '2s'"), QStringLiteral("SHOW lock_timeout")});
    ASSERT_EQ(riga.size(), 1);
    EXPECT_EQ(riga[0].toString(), QStringLiteral("2s"));
    EXPECT_NE(Leggi(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("2s"));
    for (const QString& nome : QSqlDatabase::connectionNames())
        EXPECT_FALSE(nome.startsWith(QStringLiteral("cardello_accanto_"))) << qPrintable(nome);
    EXPECT_TRUE(Accanto({QStringLiteral("SELECT 1 FROM Testa WHERE Anno = 1999")}).isEmpty());
}

TEST_P(LetturaAccantoProva, UnErroreHaIlNumeroCheAvrebbeSullaConnessioneDelChiamante)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM TabellaCheNonCe");
    const long sulChiamante = ErroreDi([&] { Db().LeggiRigaConValori(Conn(), sql, {}); });
    ASSERT_NE(sulChiamante, 0);
    EXPECT_EQ(ErroreDi([&] { Accanto({sql}); }), sulChiamante);
    // The caller's connection goes on.
    EXPECT_EQ(Leggi(QStringLiteral("SELECT COUNT(*) FROM Testa")).toLongLong(), 2);
}

ISTANZIA_SU_MOTORE(LetturaAccantoProva);
