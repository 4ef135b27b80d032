#include "platform/data/recdat.h"
#include "schema/schema.h"
#include "tests/support/databaseprova.h"
#include "tools/demogen/transitodemo.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kAnno = 2026;
constexpr int kRegistrazioni = 300;

// The first column of the query's first row, as text.
std::string Valore(QSqlQuery& q, const QString& testo)
{
    EXPECT_TRUE(q.exec(testo) && q.next()) << testo.toStdString();
    return q.value(0).toString().toStdString();
}

// Starts a transfer of the year and returns once it waits on a lock this
// session holds.
void AvviaTrasferimentoInAttesa(QProcess& trasferimento, const DatabaseProva& prova, QSqlQuery& q)
{
    trasferimento.start(QStringLiteral(CARDELLO_CONTABILITA_PROCESSO),
                        {prova.NomeDb(), "trasferisci", QString::number(kAnno)});
    const QDeadlineTimer scadenza(60000);
    for (;;) {
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted"
                                          " AND pg_backend_pid() = ANY(pg_blocking_pids(pid))"))
                    && q.next());
        if (q.value(0).toInt() > 0) return;
        ASSERT_FALSE(scadenza.hasExpired()) << trasferimento.readAll().toStdString();
        QThread::msleep(20);
    }
}

// Two workstations transfer the same year at once on one PostgreSQL company.
TEST(ConcorrenzaContabilita, DueTrasferimentiDelloStessoAnno)
{
    if (!DatabaseProva::Disponibile(Motore::Postgres)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    DatabaseProva prova(Motore::Postgres);
    {
        QSqlDatabase sql = prova.Db().Database(prova.Conn());
        ApplicaSchemaAzienda(sql, Dialetto::Postgres);
        PreparaAziendaTransito(sql, Dialetto::Postgres, kAnno, kRegistrazioni);
    }
    const auto valore = [&](const QString& sql) {
        RecDat rs;
        const QString nome = rs.Open(prova.Db(), prova.Conn(), QString(), sql, false, RsSolaLettura);
        return rs.NoRecords(nome) ? QString() : rs.Value(nome, rs.Fields(nome).first().nome).toString();
    };
    const QString totaleDare = valore("SELECT ROUND(SUM(Importo), 2) FROM MovPnDettFatt WHERE DareAvere = 'D'");

    QProcess primo, secondo;
    for (QProcess* p : {&primo, &secondo})
        p->start(QStringLiteral(CARDELLO_CONTABILITA_PROCESSO),
                 {prova.NomeDb(), "trasferisci", QString::number(kAnno)});
    for (QProcess* p : {&primo, &secondo}) {
        ASSERT_TRUE(p->waitForFinished(600000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    }
    const QString uscite = QString::fromLocal8Bit(primo.readAllStandardOutput() + secondo.readAllStandardOutput()
                                                  + primo.readAllStandardError() + secondo.readAllStandardError());
    EXPECT_EQ(valore("SELECT COUNT(*) FROM MovPnTes"), QString::number(kRegistrazioni)) << uscite.toStdString();
    EXPECT_EQ(valore("SELECT COUNT(DISTINCT NumRifFat) FROM MovPnTes"), QString::number(kRegistrazioni));
    EXPECT_EQ(valore("SELECT COUNT(*) FROM MovPnDett"), QString::number(3 * kRegistrazioni));
    EXPECT_EQ(valore("SELECT COUNT(*) FROM MovPnIva"), QString::number(kRegistrazioni));
    EXPECT_EQ(valore("SELECT COUNT(*) FROM MovPnDettFatt"), "0");
    EXPECT_EQ(
        valore("SELECT COUNT(*) FROM Scadenze s WHERE NOT EXISTS (SELECT 1 FROM MovPnTes t WHERE t.NumReg = s.NumReg)"),
        "0");
    EXPECT_EQ(
        valore("SELECT COUNT(*) FROM MovPnTes t WHERE NOT EXISTS (SELECT 1 FROM Scadenze s WHERE t.NumReg = s.NumReg)"),
        "0");
    EXPECT_EQ(valore("SELECT ROUND(SUM(ProgrDare), 2) FROM PdcProg"), totaleDare);
    EXPECT_EQ(valore("SELECT ROUND(SUM(ProgrDare) - SUM(ProgrAvere), 2) FROM PdcProg"), "0");
    // A transit header is deleted only once it has no rows; whatever remains has none.
    EXPECT_EQ(valore("SELECT COUNT(*) FROM MovPnTesFatt h WHERE EXISTS (SELECT 1 FROM MovPnDettFatt d"
                     " WHERE d.Anno = h.Anno AND d.NumReg = h.NumReg)"),
              "0");
}

// A transit number is taken again once its registration has left. While a
// transfer waits on registration 1 (held here), another workstation moves
// registration 2 and writes the next invoice's entry under number 2: the
// waiting transfer, which read the page with the old registration 2, must
// not move the new entry under the old header, nor post the old rows'
// progressives for it.
TEST(ConcorrenzaContabilita, NumeroDiTransitoRipresoDaUnAltraRegistrazione)
{
    if (!DatabaseProva::Disponibile(Motore::Postgres)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    DatabaseProva prova(Motore::Postgres);
    QSqlDatabase sql = prova.Db().Database(prova.Conn());
    ApplicaSchemaAzienda(sql, Dialetto::Postgres);
    PreparaAziendaTransito(sql, Dialetto::Postgres, kAnno, 3);
    QSqlQuery q(sql);
    const auto esegui = [&](const QString& testo) { ASSERT_TRUE(q.exec(testo)) << testo.toStdString(); };
    const auto valore = [&](const QString& testo) { return Valore(q, testo); };

    ASSERT_TRUE(sql.transaction());
    esegui(QStringLiteral("UPDATE MovPnDettFatt SET NumReg = NumReg WHERE NumReg = 1"));
    QProcess trasferimento;
    // The transfer has read its page and waits on registration 1.
    ASSERT_NO_FATAL_FAILURE(AvviaTrasferimentoInAttesa(trasferimento, prova, q));
    for (const char* tabella : {"MovPnIvaFatt", "MovPnDettFatt", "MovPnTesFatt"}) {
        esegui(QStringLiteral("DELETE FROM %1 WHERE NumReg = 2").arg(QLatin1String(tabella)));
        esegui(QStringLiteral("UPDATE %1 SET NumReg = 2 WHERE NumReg = 3").arg(QLatin1String(tabella)));
    }
    ASSERT_TRUE(sql.commit());
    ASSERT_TRUE(trasferimento.waitForFinished(600000));
    const std::string uscita = trasferimento.readAll().toStdString();

    EXPECT_EQ(valore("SELECT STRING_AGG(CAST(NumRifFat AS VARCHAR), ',' ORDER BY NumRifFat) FROM MovPnTes"), "1")
        << uscita;
    EXPECT_EQ(valore("SELECT COUNT(*) FROM MovPnDett"), "3");
    EXPECT_EQ(valore("SELECT NumRifFat || '/' || (SELECT COUNT(*) FROM MovPnDettFatt WHERE NumReg = 2)"
                     " FROM MovPnTesFatt WHERE NumReg = 2"),
              "3/3");
    const QString progressivi =
        QStringLiteral("SELECT ROUND(SUM(ProgrDare), 2) || '/' || ROUND(SUM(ProgrAvere), 2) FROM PdcProg");
    const QString righe = QStringLiteral(
        "SELECT ROUND(SUM(CASE WHEN DareAvere = 'D' THEN Importo ELSE 0 END), 2) || '/'"
        " || ROUND(SUM(CASE WHEN DareAvere = 'A' THEN Importo ELSE 0 END), 2) FROM MovPnDett");
    EXPECT_EQ(valore(progressivi), valore(righe));

    // The next transfer moves the new entry under its own header.
    QProcess seguente;
    seguente.start(QStringLiteral(CARDELLO_CONTABILITA_PROCESSO),
                   {prova.NomeDb(), "trasferisci", QString::number(kAnno)});
    ASSERT_TRUE(seguente.waitForFinished(600000));
    EXPECT_EQ(valore("SELECT STRING_AGG(CAST(NumRifFat AS VARCHAR), ',' ORDER BY NumRifFat) FROM MovPnTes"), "1,3");
    EXPECT_EQ(valore("SELECT COUNT(*) FROM MovPnDett"), "6");
    EXPECT_EQ(valore("SELECT COUNT(*) FROM MovPnTesFatt"), "0");
    EXPECT_EQ(valore(progressivi), valore(righe));
}

// An invoice and a credit note on the same accounts move them in opposite
// columns. The transfer takes its accounts' progressives in the order of
// their keys whatever the column: while it waits on the VAT account (the
// lowest key, held here as a credit note's transfer would hold it), it holds
// none of the others, so the credit note can go on to the customer's.
TEST(ConcorrenzaContabilita, ProgressiviPresiNellOrdineDeiConti)
{
    if (!DatabaseProva::Disponibile(Motore::Postgres)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    DatabaseProva prova(Motore::Postgres);
    QSqlDatabase sql = prova.Db().Database(prova.Conn());
    ApplicaSchemaAzienda(sql, Dialetto::Postgres);
    PreparaAziendaTransito(sql, Dialetto::Postgres, kAnno, 1);
    QSqlQuery q(sql);
    const auto esegui = [&](const QString& testo) { return q.exec(testo); };
    const auto valore = [&](const QString& testo) { return Valore(q, testo); };
    ASSERT_TRUE(esegui(QStringLiteral(
        "INSERT INTO PdcProg (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, SaldoIniziale, ProgrDare,"
        " ProgrAvere) SELECT DISTINCT Anno, TipoPartita, GruppoPartita, MastroPartita, ContoPartita, 0, 0, 0"
        " FROM MovPnDettFatt")));
    const QString conto = QStringLiteral("UPDATE PdcProg SET ProgrAvere = ProgrAvere + 1 WHERE ");

    ASSERT_TRUE(sql.transaction());
    ASSERT_TRUE(esegui(QStringLiteral("SET LOCAL lock_timeout = '20s'")));
    ASSERT_TRUE(esegui(conto + "PartTipo = '1' AND CoPartGruppo = '25'")) << q.lastError().text().toStdString();
    QProcess trasferimento;
    ASSERT_NO_FATAL_FAILURE(AvviaTrasferimentoInAttesa(trasferimento, prova, q));
    EXPECT_TRUE(esegui(conto + "PartTipo = '3'")) << q.lastError().text().toStdString();
    if (q.lastError().isValid())
        sql.rollback();
    else
        ASSERT_TRUE(sql.commit());
    ASSERT_TRUE(trasferimento.waitForFinished(600000));
    const std::string uscita = trasferimento.readAll().toStdString();
    EXPECT_NE(uscita.find("fine 0"), std::string::npos) << uscita;
    EXPECT_EQ(valore("SELECT COUNT(*) FROM MovPnTes"), "1");
    EXPECT_EQ(valore("SELECT ROUND(SUM(ProgrDare), 2) || '/' || ROUND(SUM(ProgrAvere) - 2, 2) FROM PdcProg"),
              valore("SELECT ROUND(SUM(CASE WHEN DareAvere = 'D' THEN Importo ELSE 0 END), 2) || '/'"
                     " || ROUND(SUM(CASE WHEN DareAvere = 'A' THEN Importo ELSE 0 END), 2) FROM MovPnDett"));
}

}  // namespace
