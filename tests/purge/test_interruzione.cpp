#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "schema/schema.h"
#include "tools/demogen/generatore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kAnno = 2023;

const QStringList kTabelle{"FatTest", "FatDett", "FatLiv", "FatMatr", "FatDetFe", "FatSpese", "FatScadenze", "FatTestFe"};

// Rows per invoice and table: "year/number" -> "table=count ..." of its tables.
QMap<QString, QString> RighePerFattura(const QString& file)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    QMap<QString, QString> righe;
    RecDat rs;
    const auto leggi = [&](const QString& tabella, const QString& anno, const QString& numero) {
        const QString nome = rs.Open(db, conn, QString(),
                                     QStringLiteral("SELECT %1 AS a, %2 AS n, COUNT(*) AS c FROM %3 GROUP BY %1, %2")
                                         .arg(anno, numero, tabella),
                                     false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            righe[rs.Value(nome, "a").toString() + u'/' + rs.Value(nome, "n").toString()] +=
                tabella + u'=' + rs.Value(nome, "c").toString() + u' ';
        }
        rs.Close(nome);
    };
    for (const QString& tabella : kTabelle) leggi(tabella, QStringLiteral("Anno"), QStringLiteral("NumRif"));
    leggi(QStringLiteral("FatAccum"), QStringLiteral("FatAnno"), QStringLiteral("FatNumRif"));
    db.ChiudiConnessione(conn);
    return righe;
}

class InterruzioneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cartella = new QTemporaryDir;
        QFile(Base()).open(QIODevice::WriteOnly);
        DbAzienda db;
        const QString conn = db.ApriConnessione(Base());
        {
            QSqlDatabase sql = db.Database(conn);
            ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
            OpzioniDemo opzioni;
            opzioni.azienda = Base();
            opzioni.documenti = 16000;
            opzioni.anno = kAnno;
            GeneraAziendaDemo(sql, Dialetto::Sqlite, opzioni);
        }
        // The demo leaves invoice jobs interrupted, whose locks would refuse the purge.
        db.Execute(conn, QStringLiteral("DELETE FROM LockGest"));
        db.ChiudiConnessione(conn);
    }
    static void TearDownTestSuite()
    {
        delete cartella;
        cartella = nullptr;
    }
    static QString Base() { return cartella->filePath(QStringLiteral("azienda.db")); }

    // A copy of the company, and the purge of its invoices started on it.
    QString Copia(const QString& nome)
    {
        const QString file = cartella->filePath(nome);
        QFile::copy(Base(), file);
        return file;
    }
    static void Avvia(QProcess& processo, const QString& file)
    {
        processo.start(QStringLiteral(CARDELLO_CANCELLAZIONE_PROCESSO), {file, QString::number(kAnno)});
        ASSERT_TRUE(processo.waitForReadyRead(30000));
        ASSERT_TRUE(processo.readLine().startsWith("avvio"));
    }

    static inline QTemporaryDir* cartella = nullptr;
};

TEST_F(InterruzioneTest, KilledHalfwayEveryInvoiceIsWhollyThereOrWhollyGone)
{
    const QMap<QString, QString> prima = RighePerFattura(Base());
    ASSERT_GT(prima.size(), 5000);

    // The undisturbed run gives the duration to cut into.
    const QString completa = Copia(QStringLiteral("completa.db"));
    QProcess processo;
    Avvia(processo, completa);
    QElapsedTimer durata;
    durata.start();
    ASSERT_TRUE(processo.waitForFinished(120000));
    const qint64 ms = durata.elapsed();
    ASSERT_TRUE(processo.readAll().contains("fine"));
    EXPECT_TRUE(RighePerFattura(completa).isEmpty());

    // Kills at growing fractions of that duration, until two of them have
    // cut into the deletes (whatever the load of the machine).
    int transazioniInterrotte = 0;
    for (int decimi = 1; decimi <= 9 && transazioniInterrotte < 2; ++decimi) {
        SCOPED_TRACE(decimi);
        const QString file = Copia(QStringLiteral("interrotta%1.db").arg(decimi));
        QProcess interrotto;
        Avvia(interrotto, file);
        if (!interrotto.waitForFinished(int(ms * decimi / 10))) interrotto.kill();
        ASSERT_TRUE(interrotto.waitForFinished(30000));
        if (interrotto.exitStatus() != QProcess::CrashExit) continue;
        // A journal left behind means the kill cut into the deletes.
        if (QFileInfo(file + QStringLiteral("-journal")).size() > 0) ++transazioniInterrotte;
        const QMap<QString, QString> dopo = RighePerFattura(file);
        QStringList parziali;
        for (auto it = dopo.cbegin(); it != dopo.cend(); ++it) {
            if (it.value() != prima.value(it.key())) parziali.append(it.key() + QStringLiteral(": ") + it.value());
        }
        EXPECT_TRUE(parziali.isEmpty()) << parziali.size() << " fatture in parte cancellate, per esempio "
                                        << parziali.mid(0, 3).join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_GT(transazioniInterrotte, 0) << "nessuna interruzione è caduta durante le cancellazioni (durata " << ms << " ms)";
}

}  // namespace
