#include "platform/data/recdat.h"
#include "schema/schema.h"
#include "tests/support/databaseprova.h"
#include "tools/demogen/transitodemo.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

constexpr int kAnno = 2026;
constexpr int kRegistrazioni = 300;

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

}  // namespace
