#include "bench/exports/generaesportazioni.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "schema/schema.h"
#include "tests/support/interruzione.h"

#include <QFile>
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

// A generated company of 20,000 transit movements with the towns of its menu
// database; each run of an export (the parameter: "generico", "zucchetti",
// "ago") on a copy of it, with an old movement file and master-tables file in
// place at the same paths.
class InterruzioneEsportazioniTest : public ::testing::TestWithParam<const char*> {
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
        ScriviComuniMenu(db, conn, File(QStringLiteral("menu.db")));
        db.ChiudiConnessione(conn);
    }
    static void TearDownTestSuite()
    {
        delete cartella;
        cartella = nullptr;
    }
    static QString File(const QString& nome) { return cartella->filePath(nome); }
    static QString Base() { return File(QStringLiteral("azienda.db")); }

    // A fresh copy of the company named `nome`, and the old files back in place.
    QString Prepara(const QString& nome) const
    {
        const QString azienda = File(nome + QStringLiteral(".db"));
        QFile::copy(Base(), azienda);
        for (const QString& f : {m_file, m_tabelle}) {
            QFile vecchio(f);
            vecchio.open(QIODevice::WriteOnly);
            vecchio.write(kVecchio);
        }
        return azienda;
    }
    // The arguments of the export process after the company, with its pause before the commit.
    QStringList Argomenti(int pausa) const
    {
        return {m_file, QString::number(pausa), QString::fromLatin1(GetParam()), File(QStringLiteral("menu.db"))};
    }

    const QString m_file = File(QStringLiteral("Movimenti.txt"));
    const QString m_tabelle = File(QStringLiteral("MovimentiTab.txt"));
    static inline QTemporaryDir* cartella = nullptr;
};

TEST_P(InterruzioneEsportazioniTest, UccisaVecchiFileENessunSegnoONuoviFileESegniEsatti)
{
    const QStringList segnatiPrima = Segnati(Base());
    // The undisturbed run (on the copy of tenth 0) gives the new files and the
    // marks; killed at growing tenths of its duration, a run leaves the old
    // files and no new mark, or the new files with no new mark or exactly
    // the run's marks.
    QByteArray nuovo, nuoveTabelle;
    QStringList segnatiDopo;
    int vecchi = 0;
    const auto copia = [&](int decimi) {
        if (decimi == 1) {
            nuovo = Contenuto(m_file);
            nuoveTabelle = Contenuto(m_tabelle);
            segnatiDopo = Segnati(File(QStringLiteral("interrotta0.db")));
        }
        return Prepara(QStringLiteral("interrotta%1").arg(decimi));
    };
    const auto verifica = [&](const QString& azienda) {
        const QByteArray file = Contenuto(m_file);
        const QStringList segnati = Segnati(azienda);
        if (file == kVecchio) {
            ++vecchi;
            EXPECT_EQ(Contenuto(m_tabelle), kVecchio);
            EXPECT_EQ(segnati, segnatiPrima);
        } else {
            EXPECT_EQ(file, nuovo);
            EXPECT_EQ(Contenuto(m_tabelle), nuoveTabelle);
            EXPECT_TRUE(segnati == segnatiPrima || segnati == segnatiDopo) << segnati.size();
        }
    };
    qint64 ms = 0;
    InterrompiAFrazioni(QStringLiteral(CARDELLO_ESPORTAZIONE_PROCESSO), copia, verifica, ms, Argomenti(0), 9);
    ASSERT_GT(ms, 0) << "l'esportazione non è terminata da sola";
    EXPECT_NE(nuovo, kVecchio);
    EXPECT_GT(segnatiDopo.size(), segnatiPrima.size() + 15000);
    EXPECT_GT(vecchi, 0) << "nessuna interruzione è caduta prima della sostituzione dei file (durata " << ms << " ms)";

    // Killed between the renames and the commit: the new files and no new mark.
    const QString azienda = Prepara(QStringLiteral("dopoRinomina"));
    QProcess fermo;
    AvviaRun(fermo, QStringLiteral(CARDELLO_ESPORTAZIONE_PROCESSO), QStringList{azienda} + Argomenti(60000));
    QByteArray uscita;
    while (!uscita.contains("rinominati") && fermo.waitForReadyRead(300000)) uscita += fermo.readAll();
    ASSERT_TRUE(uscita.contains("rinominati"));
    fermo.kill();
    ASSERT_TRUE(fermo.waitForFinished(30000));
    EXPECT_EQ(Contenuto(m_file), nuovo);
    EXPECT_EQ(Contenuto(m_tabelle), nuoveTabelle);
    EXPECT_EQ(Segnati(azienda), segnatiPrima);
}

INSTANTIATE_TEST_SUITE_P(Esportazioni, InterruzioneEsportazioniTest, ::testing::Values("generico", "zucchetti", "ago"));

}  // namespace
