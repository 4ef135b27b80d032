#include "bench/exports/generaesportazioni.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "schema/schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The movements marked as exported, as "year/number" texts.
QStringList Segnati(const QString& file)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(),
                                 QStringLiteral("Select Anno, NumReg From MovPnTesFatt Where Trasferito = 'S'"
                                                " Order By Anno, NumReg"),
                                 false, RsSolaLettura);
    QStringList segnati;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        segnati << rs.Value(nome, QStringLiteral("Anno")).toString() + u'/' + rs.Value(nome, QStringLiteral("NumReg")).toString();
    }
    rs.Close(nome);
    db.ChiudiConnessione(conn);
    return segnati;
}

QByteArray Contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

const QByteArray kVecchio = "vecchio\r\n";

// A generated company of 20,000 transit movements; each run on a copy of it,
// with an old movement file and master-tables file in place.
class InterruzioneEsportazioniTest : public ::testing::Test {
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
        }
        GeneraAziendaEsportazioni(db, conn, 2024, 200, 20000);
        db.ChiudiConnessione(conn);
    }
    static void TearDownTestSuite()
    {
        delete cartella;
        cartella = nullptr;
    }
    static QString Base() { return cartella->filePath(QStringLiteral("azienda.db")); }

    struct Prova {
        QString azienda;
        QString file;
        QString tabelle;
    };
    Prova Prepara(const QString& nome)
    {
        Prova p{cartella->filePath(nome + QStringLiteral(".db")), cartella->filePath(nome + QStringLiteral(".txt")),
                cartella->filePath(nome + QStringLiteral("Tab.txt"))};
        QFile::copy(Base(), p.azienda);
        for (const QString& f : {p.file, p.tabelle}) {
            QFile vecchio(f);
            vecchio.open(QIODevice::WriteOnly);
            vecchio.write(kVecchio);
        }
        return p;
    }
    static void Avvia(QProcess& processo, const Prova& p, int pausa = 0)
    {
        processo.start(QStringLiteral(CARDELLO_ESPORTAZIONE_PROCESSO), {p.azienda, p.file, QString::number(pausa)});
        ASSERT_TRUE(processo.waitForReadyRead(30000));
        ASSERT_TRUE(processo.readLine().startsWith("avvio"));
    }

    static inline QTemporaryDir* cartella = nullptr;
};

TEST_F(InterruzioneEsportazioniTest, UccisaVecchiFileENessunSegnoONuoviFileESegniEsatti)
{
    const QStringList segnatiPrima = Segnati(Base());
    // The undisturbed run: the new files and the marks it leaves, and its duration.
    const Prova completa = Prepara(QStringLiteral("completa"));
    QProcess processo;
    Avvia(processo, completa);
    QElapsedTimer durata;
    durata.start();
    ASSERT_TRUE(processo.waitForFinished(300000));
    const qint64 ms = durata.elapsed();
    ASSERT_TRUE(processo.readAll().contains("fine"));
    const QByteArray nuovo = Contenuto(completa.file);
    const QByteArray nuoveTabelle = Contenuto(completa.tabelle);
    const QStringList segnatiDopo = Segnati(completa.azienda);
    ASSERT_GT(segnatiDopo.size(), segnatiPrima.size() + 15000);

    // Killed at growing fractions of that duration: the old files and no new
    // mark, or the new files with no new mark or exactly the run's marks.
    int vecchi = 0;
    for (int decimi = 1; decimi <= 9; ++decimi) {
        SCOPED_TRACE(decimi);
        const Prova p = Prepara(QStringLiteral("interrotta%1").arg(decimi));
        QProcess interrotto;
        Avvia(interrotto, p);
        if (!interrotto.waitForFinished(int(ms * decimi / 10))) {
            interrotto.kill();
            ASSERT_TRUE(interrotto.waitForFinished(30000));
        }
        const QByteArray file = Contenuto(p.file);
        const QByteArray tabelle = Contenuto(p.tabelle);
        const QStringList segnati = Segnati(p.azienda);
        if (file == kVecchio) {
            ++vecchi;
            EXPECT_EQ(tabelle, kVecchio);
            EXPECT_EQ(segnati, segnatiPrima);
        } else {
            EXPECT_EQ(file, nuovo);
            EXPECT_EQ(tabelle, nuoveTabelle);
            EXPECT_TRUE(segnati == segnatiPrima || segnati == segnatiDopo) << segnati.size();
        }
    }
    EXPECT_GT(vecchi, 0) << "nessuna interruzione è caduta prima della sostituzione dei file (durata " << ms << " ms)";

    // Killed between the renames and the commit: the new files and no new mark.
    const Prova p = Prepara(QStringLiteral("dopoRinomina"));
    QProcess fermo;
    Avvia(fermo, p, 60000);
    QByteArray uscita;
    while (!uscita.contains("rinominati") && fermo.waitForReadyRead(300000)) uscita += fermo.readAll();
    ASSERT_TRUE(uscita.contains("rinominati"));
    fermo.kill();
    ASSERT_TRUE(fermo.waitForFinished(30000));
    EXPECT_EQ(Contenuto(p.file), nuovo);
    EXPECT_EQ(Contenuto(p.tabelle), nuoveTabelle);
    EXPECT_EQ(Segnati(p.azienda), segnatiPrima);
}

}  // namespace
