#include "platform/data/letturaaccanto.h"
#include "tests/data/tabelleprova.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QThread>

// A read on a second connection beside the company's own, as a purge counts
// on the server while its transaction deletes. Built only for the ODBC server.

namespace {

bool ConnessioniAccanto()
{
    for (const QString& nome : QSqlDatabase::connectionNames())
        if (nome.startsWith(QStringLiteral("cardello_accanto_"))) return true;
    return false;
}

}  // namespace

class LetturaAccantoProva : public SuDocumenti {
protected:
    QList<QVariant> Accanto(const QString& select, const QStringList& impostazioni = {})
    {
        LetturaAccanto lettura(Db(), Conn(), impostazioni);
        lettura.Leggi(select);
        return lettura.Riga();
    }
};

TEST_P(LetturaAccantoProva, VedeIlConfermatoQuandoLeggeNonCiòCheIlChiamanteStaScrivendo)
{
    // Opened before the caller commits a row: the SELECT, given later, sees
    // it. The caller then holds the lock a purge takes on its tables and has
    // deleted and added rows it has not committed: the SELECT neither waits
    // for it nor sees those rows.
    LetturaAccanto lettura(Db(), Conn(), {QStringLiteral("SET lock_timeout = '2s'")});
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Testa (Anno, NumRif, Note) VALUES (2024, 3, 'confermata')"));
    Db().BeginTrans(Conn());
    Db().Execute(Conn(), QStringLiteral("LOCK TABLE Testa, Righe IN SHARE ROW EXCLUSIVE MODE"));
    Db().Execute(Conn(), QStringLiteral("DELETE FROM Righe"));
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Testa (Anno, NumRif, Note) VALUES (2024, 4, 'zz in corso')"));
    lettura.Leggi(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Testa), (SELECT COUNT(*) FROM Righe), (SELECT MAX(Note) FROM Testa)"));
    const QList<QVariant> riga = lettura.Riga();
    Db().Rollback(Conn());
    ASSERT_EQ(riga.size(), 3);
    EXPECT_EQ(riga[0].toLongLong(), 3);
    EXPECT_EQ(riga[1].toLongLong(), 2);
    EXPECT_EQ(riga[2].toString(), QStringLiteral("testa uno"));
}

TEST_P(LetturaAccantoProva, LaPreparazioneValePerLaSuaSessioneELaConnessioneSeNeVa)
{
    const QList<QVariant> riga =
        Accanto(QStringLiteral("SHOW lock_timeout"), {QStringLiteral("SET lock_timeout = '2s'")});
    ASSERT_EQ(riga.size(), 1);
    EXPECT_EQ(riga[0].toString(), QStringLiteral("2s"));
    EXPECT_NE(Leggi(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("2s"));
    EXPECT_FALSE(ConnessioniAccanto());
    EXPECT_TRUE(Accanto(QStringLiteral("SELECT 1 FROM Testa WHERE Anno = 1999")).isEmpty());
    // A read whose SELECT never comes closes its connection all the same.
    {
        LetturaAccanto mai(Db(), Conn(), {QStringLiteral("SELECT 1")});
    }
    EXPECT_FALSE(ConnessioniAccanto());
}

TEST_P(LetturaAccantoProva, IlCaricamentoInAttesaGiraFinchéLaSelectNonArriva)
{
    // The statement for the wait runs after the settings while no SELECT has
    // come: the test waits until it is the second session's last statement.
    LetturaAccanto lettura(Db(), Conn(), {QStringLiteral("SET statement_timeout = '50s'")},
                           QStringLiteral("SET lock_timeout = '3s'"));
    const QString inAttesa = QStringLiteral(
        "SELECT COUNT(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND query = 'SET lock_timeout = ''3s'''");
    const QDeadlineTimer limite(std::chrono::seconds(20));
    while (Leggi(inAttesa).toLongLong() == 0 && !limite.hasExpired()) QThread::msleep(10);
    lettura.Leggi(QStringLiteral("SELECT current_setting('statement_timeout'), current_setting('lock_timeout')"));
    const QList<QVariant> riga = lettura.Riga();
    ASSERT_EQ(riga.size(), 2);
    EXPECT_EQ(riga[0].toString(), QStringLiteral("50s"));
    EXPECT_EQ(riga[1].toString(), QStringLiteral("3s"));
}

TEST_P(LetturaAccantoProva, UnErroreHaIlNumeroCheAvrebbeSullaConnessioneDelChiamante)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM TabellaCheNonCe");
    const long sulChiamante = ErroreDi([&] { Db().LeggiRigaConValori(Conn(), sql, {}); });
    ASSERT_NE(sulChiamante, 0);
    EXPECT_EQ(ErroreDi([&] { Accanto(sql); }), sulChiamante);
    EXPECT_EQ(ErroreDi([&] { Accanto(QStringLiteral("SELECT 1"), {sql}); }), sulChiamante);
    // The caller's connection goes on.
    EXPECT_EQ(Leggi(QStringLiteral("SELECT COUNT(*) FROM Testa")).toLongLong(), 2);
}

ISTANZIA_SU_MOTORE(LetturaAccantoProva);
