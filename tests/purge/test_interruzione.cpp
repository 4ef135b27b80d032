/*
 * Kills the purge process partway through on copies of a large company and checks that each
 * invoice left has all its rows. The comparison rests on a summary of row counts per invoice,
 * taken once before the purge and again on every interrupted copy. The company is generated once
 * for the suite and shared, and the purge works on copies of it.
 */
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/interruzione.h"
#include "tests/support/sugiornale.h"
#include "tools/demogen/generatore.h"

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kAnno = 2023;

const QStringList kTabelle{"FatTest",  "FatDett",  "FatLiv",      "FatMatr",
                           "FatDetFe", "FatSpese", "FatScadenze", "FatTestFe"};

// Rows per invoice and table: "year/number" -> "table=count ..." of its tables.
QMap<QString, QString> RighePerFattura(const QString& file)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    QMap<QString, QString> righe;
    RecDat rs;
    // The tables are read in a fixed order and each adds its count to the invoice's text, for
    // example "FatTest=1 FatDett=3 ". Equal counts therefore give equal texts, and a table without
    // rows for an invoice adds nothing.
    const auto leggi = [&](const QString& tabella, const QString& anno, const QString& numero) {
        const QString nome = rs.Open(
            db, conn, QString(),
            QStringLiteral("SELECT %1 AS a, %2 AS n, COUNT(*) AS c FROM %3 GROUP BY %1, %2").arg(anno, numero, tabella),
            false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            righe[rs.Value(nome, "a").toString() + u'/' + rs.Value(nome, "n").toString()] +=
                tabella + u'=' + rs.Value(nome, "c").toString() + u' ';
        }
        rs.Close(nome);
    };
    for (const QString& tabella : kTabelle) leggi(tabella, QStringLiteral("Anno"), QStringLiteral("NumRif"));
    // Read apart from the others because its year and number columns have different names.
    leggi(QStringLiteral("FatAccum"), QStringLiteral("FatAnno"), QStringLiteral("FatNumRif"));
    db.ChiudiConnessione(conn);
    return righe;
}

class InterruzioneTest : public SuGiornale {
protected:
    static void SetUpTestSuite()
    {
        azienda = std::make_unique<AziendaSuFile>();
        azienda->Crea().Scrivi([](QSqlDatabase& sql) {
            OpzioniDemo opzioni;
            opzioni.azienda = Base();
            opzioni.documenti = 16000;
            opzioni.anno = kAnno;
            GeneraAziendaDemo(sql, Dialetto::Sqlite, opzioni);
        });
        // The demo leaves invoice jobs interrupted, whose locks would refuse the purge.
        azienda->Esegui(QStringLiteral("DELETE FROM LockGest"));
    }
    static void TearDownTestSuite() { azienda.reset(); }
    // The source of every copy; purging this file itself would spoil the comparison for the later
    // runs.
    static QString Base() { return azienda->File(); }

    static inline std::unique_ptr<AziendaSuFile> azienda;
};

TEST_P(InterruzioneTest, UccisaAMetaOgniFatturaRestaInteraOSparisceDelTutto)
{
    const QMap<QString, QString> prima = RighePerFattura(Base());
    ASSERT_GT(prima.size(), 5000);

    // Killed at growing fractions of an undisturbed run, until two kills have
    // cut into the deletes (whatever the load of the machine).
    const QString completa = azienda->Percorso(QStringLiteral("completa.db"));
    qint64 ms = 0;
    const int transazioniInterrotte = InterrompiAFrazioni(
        QStringLiteral(CARDELLO_CANCELLAZIONE_PROCESSO), [](int decimi) { return CopiaPerDecimi(Base(), decimi); },
        [&](const QString& file) {
            const QMap<QString, QString> dopo = RighePerFattura(file);
            QStringList parziali;
            // Only invoices that still have rows are visited, so one that vanished entirely
            // passes. One that lost its "FatTest" row but kept its details has a shorter text than
            // before and is reported.
            for (auto it = dopo.cbegin(); it != dopo.cend(); ++it) {
                if (it.value() != prima.value(it.key())) parziali.append(it.key() + QStringLiteral(": ") + it.value());
            }
            EXPECT_TRUE(parziali.isEmpty()) << parziali.size() << " fatture in parte cancellate, per esempio "
                                            << parziali.mid(0, 3).join(QStringLiteral("; ")).toStdString();
        },
        ms, {QString::number(kAnno)});
    // ms starts at 0 and is filled in by InterrompiAFrazioni, so a value still at 0 means that the
    // undisturbed run gave no duration to take fractions of.
    ASSERT_GT(ms, 0) << "la cancellazione indisturbata non è terminata";
    EXPECT_TRUE(RighePerFattura(completa).isEmpty());
    // Without a kill during the deletes the checks above would pass without having tested an
    // interruption.
    EXPECT_GT(transazioniInterrotte, 0) << "nessuna interruzione è caduta durante le cancellazioni (durata " << ms
                                        << " ms)";
}

ISTANZIA_SU_GIORNALI(InterruzioneTest);

}  // namespace
