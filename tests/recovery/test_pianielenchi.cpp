#include "frame/upgrade/aggiornaschema.h"
#include "jobs/recovery/run/elencocontabilita.h"
#include "jobs/recovery/run/elencogiornale.h"
#include "schema/schema.h"
#include "tests/support/databaseprova.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The journal of a busy company on PostgreSQL: a few interrupted jobs of the
// three recovery lists and 400,000 rows of other jobs, stock movement locks
// and the movements of DDT runs of the years before (half of them child rows
// under a DDT). The server estimates a condition on the type of a job from a
// sample of the rows, ANALYZE's, which changes at every ANALYZE; a list must
// read the journal by index whatever the sample.
class PianiElenchi : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(Motore::Postgres)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        m_prova = std::make_unique<DatabaseProva>(Motore::Postgres);
        QSqlDatabase db = m_prova->Db().Database(m_prova->Conn());
        ApplicaSchemaAzienda(db, Dialetto::Postgres);
        const QString colonne = QStringLiteral(
            "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, PadreAnno, PadreNumReg) ");
        Esegui(
            colonne
            + QStringLiteral(
                "VALUES ('F', 2026, 1, 'MARIO', '3', 'F', '', 0, 0), ('M', 2026, 1, 'MARIO', '2', 'F', 'F', 2026, 1), "
                "('F', 2026, 6, 'MARIO', '5', '2', '', 0, 0), ('D', 2026, 7, 'ANNA', '2', '0', 'F', 2026, 7), "
                "('F', 2026, 7, 'ANNA', '2', '0', '', 0, 0), ('D', 2026, 11, 'MARIO', '3', 'D', '', 0, 0), "
                "('M', 2026, 11, 'MARIO', '2', 'D', 'D', 2026, 11), ('d', 2026, 13, 'LUCA', '3', 'd ', '', 0, 0), "
                "('D', 2026, 14, 'MARIO', '2', '1', '', 0, 0), ('D', 2026, 8, 'ANNA', '2', '0', 'F', 2026, 999), "
                "('F', 2026, 21, 'MARIO', '2', '4', '', 0, 0), ('T', 2026, 24, 'MARIO', '2', 'A', '', 0, 0)"));
        Esegui(colonne
               + QStringLiteral(
                   "SELECT 'M', 2023 + i % 3, i, 'MARIO', '3', CASE WHEN i % 2 = 0 THEN 'D' ELSE 'M' END, "
                   "CASE WHEN i % 2 = 0 THEN 'D' ELSE '' END, CASE WHEN i % 2 = 0 THEN 2023 + i % 3 ELSE 0 END, "
                   "CASE WHEN i % 2 = 0 THEN i / 4 ELSE 0 END FROM generate_series(1, 400000) i"));
    }

    void Esegui(const QString& sql)
    {
        QSqlQuery q(m_prova->Db().Database(m_prova->Conn()));
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    }

    // The most rows one scan of LockGest went through when the list's
    // statement ran (the rows it gave and those its filter removed, times its
    // loops), with the plan, as the server ran it, in `piano`.
    double RigheLette(const QString& sql, QString& piano)
    {
        QSqlQuery q(m_prova->Db().Database(m_prova->Conn()));
        if (!q.exec(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) ") + sql) || !q.next()) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return 0;
        }
        piano = q.value(0).toString();
        double massimo = 0;
        const std::function<void(const QJsonObject&)> visita = [&](const QJsonObject& nodo) {
            if (nodo.value(QStringLiteral("Relation Name")).toString() == QLatin1String("lockgest")) {
                const double righe = nodo.value(QStringLiteral("Actual Rows")).toDouble()
                                     + nodo.value(QStringLiteral("Rows Removed by Filter")).toDouble()
                                     + nodo.value(QStringLiteral("Rows Removed by Index Recheck")).toDouble();
                massimo = std::max(massimo, righe * nodo.value(QStringLiteral("Actual Loops")).toDouble());
            }
            for (const QJsonValue figlio : nodo.value(QStringLiteral("Plans")).toArray()) visita(figlio.toObject());
        };
        visita(
            QJsonDocument::fromJson(piano.toUtf8()).array().at(0).toObject().value(QStringLiteral("Plan")).toObject());
        return massimo;
    }

    struct Lista {
        const char* nome;
        std::function<ElencoGiornale(const ContestoAzienda&)> elenco;
    };
    const Lista m_liste[3] = {{"fatture", ElencoFatture}, {"DDT", ElencoDdt}, {"contabilizzazioni", ElencoContabilita}};

    // Every list reads no more than a thousand rows at any scan.
    void ElenchiPerIndice(const char* quando)
    {
        for (const Lista& lista : m_liste) {
            QString piano;
            EXPECT_LE(RigheLette(lista.elenco(m_prova->Contesto()).sql, piano), 1000)
                << "elenco " << lista.nome << ", " << quando << ":\n"
                << piano.toStdString();
        }
    }

    std::unique_ptr<DatabaseProva> m_prova;
};

// With the schema's statistics every list reads by index after each of
// several ANALYZE; without them the DDT list reads every child row of the
// journal. The upgrade adds them to such a company, and the lists read by
// index at once, without waiting for the next ANALYZE.
TEST_F(PianiElenchi, ElenchiLettiPerIndiceConLeStatisticheDelloSchemaEDellAggiornamento)
{
    for (int analisi = 1; analisi <= 6; ++analisi) {
        Esegui(QStringLiteral("ANALYZE LockGest"));
        ElenchiPerIndice(qPrintable(QStringLiteral("analisi %1").arg(analisi)));
    }

    Esegui(QStringLiteral("DROP STATISTICS LockGest_TipoLavoro"));
    Esegui(QStringLiteral("ANALYZE LockGest"));
    QString piano;
    EXPECT_GE(RigheLette(ElencoDdt(m_prova->Contesto()).sql, piano), 200000) << piano.toStdString();

    QSqlDatabase db = m_prova->Db().Database(m_prova->Conn());
    EXPECT_EQ(AggiornaSchema(db, Dialetto::Postgres),
              QStringList({"Aggiunte le statistiche LockGest_TipoLavoro sulla tabella LockGest (elenchi delle "
                           "elaborazioni interrotte)"}));
    ElenchiPerIndice("dopo l'aggiornamento");
}

}  // namespace
