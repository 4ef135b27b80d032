#include "bench/exports/generaesportazioni.h"
#include "bench/exports/generatentatavendita.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/interruzione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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
        segnati << rs.Value(nome, QStringLiteral("Anno")).toString() + u'/'
                       + rs.Value(nome, QStringLiteral("NumReg")).toString();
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

// An export as the interruption process runs it, and the files it writes.
struct Lavoro {
    const char* nome;
    QStringList file;
};

const Lavoro kGenerico{"generico", {"Movimenti.txt", "MovimentiTab.txt"}};
const Lavoro kPassepartout{"passepartout", {"rubr_000001.CSV", "pnt1_000001.CSV", "pnr1_000001.CSV"}};
const Lavoro kTentataVendita{"tentatavendita", {"ANACLI.T01", "ANAPRO.T01", "ARTLIS.T01", "SIATAB.T01"}};
const Lavoro kZucchetti{"zucchetti", {"Movimenti.txt"}};
const Lavoro kAgo{"ago", {"Movimenti.txt"}};

// A generated company of 20,000 transit movements, with the towns of its menu
// database, and of a van-sales agent "T01" with 3,000 customers, 20,000
// articles and 80,000 prices; each run on
// a copy of it in a folder of its own, where the old files of the job are.
class InterruzioneEsportazioniTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        generata = std::make_unique<AziendaSuFile>();
        generata->Crea().Scrivi([](DbAzienda& db, const QString& conn) {
            GeneraAziendaEsportazioni(db, conn, 2024, 200, 20000);
            GeneraTentataVendita(db, conn, QStringLiteral("T01"), 3000, 20000, 80000);
            ScriviComuniMenu(db, conn, Menu());
        });
    }
    static void TearDownTestSuite() { generata.reset(); }
    static QString Base() { return generata->File(); }
    static QString Menu() { return generata->Percorso(QStringLiteral("menu.db")); }

    // The company file of the copy `nome` of a job.
    static QString Copia(const Lavoro& lavoro, const QString& nome)
    {
        return generata->Percorso(QLatin1String(lavoro.nome) + u'_' + nome + QStringLiteral("/azienda.db"));
    }
    // A copy of the company in the folder `nome`, with the job's old files.
    static QString Prepara(const Lavoro& lavoro, const QString& nome)
    {
        const QString azienda = Copia(lavoro, nome);
        const QString dir = QFileInfo(azienda).absolutePath();
        QDir().mkpath(dir);
        QFile::copy(Base(), azienda);
        for (const QString& f : lavoro.file) {
            QFile vecchio(dir + u'/' + f);
            vecchio.open(QIODevice::WriteOnly);
            vecchio.write(kVecchio);
        }
        return azienda;
    }
    // The job's files beside a company copy.
    static QList<QByteArray> File(const Lavoro& lavoro, const QString& azienda)
    {
        QList<QByteArray> contenuti;
        for (const QString& f : lavoro.file) contenuti << Contenuto(QFileInfo(azienda).absolutePath() + u'/' + f);
        return contenuti;
    }

    // Runs the job undisturbed, then kills it at growing fractions of that
    // run's duration, each on a fresh copy; `verifica` gets the files and the
    // marks of each killed copy and of the undisturbed one. Returns the duration.
    using Verifica = std::function<void(const QList<QByteArray>& file, const QStringList& segnati,
                                        const QList<QByteArray>& nuovi, const QStringList& segnatiDopo)>;
    static qint64 Interrompi(const Lavoro& lavoro, const Verifica& verifica)
    {
        const QString completa = Copia(lavoro, QStringLiteral("0"));
        const auto copia = [&](int decimi) { return Prepara(lavoro, QString::number(decimi)); };
        qint64 ms = 0;
        InterrompiAFrazioni(
            QStringLiteral(CARDELLO_ESPORTAZIONE_PROCESSO), copia,
            [&](const QString& azienda) {
                verifica(File(lavoro, azienda), Segnati(azienda), File(lavoro, completa), Segnati(completa));
            },
            ms, {QLatin1String(lavoro.nome), QStringLiteral("0"), Menu()}, 9);
        EXPECT_GT(ms, 0) << lavoro.nome << ": l'esecuzione indisturbata non è arrivata in fondo";
        return ms;
    }

    // The files of a killed run, which replaces them one after the other:
    // each holds its previous version or the new one whole, and none is new
    // after one that is old. Returns how many are old.
    static qsizetype VecchiONuoviInteri(const Lavoro& lavoro, const QList<QByteArray>& file,
                                        const QList<QByteArray>& nuovi)
    {
        qsizetype vecchi = 0;
        for (qsizetype i = 0; i < file.size(); ++i) {
            SCOPED_TRACE(lavoro.file[i].toStdString());
            if (file[i] == kVecchio) {
                ++vecchi;
            } else {
                EXPECT_EQ(vecchi, 0) << "un file nuovo dopo uno vecchio";
                EXPECT_EQ(file[i], nuovi[i]);
            }
        }
        return vecchi;
    }

    // A marking export killed at any point: its files old or new whole, and
    // no new mark unless every file is new, then none or exactly the
    // undisturbed run's marks. Killed between its renames and its commit: the
    // new files and no new mark.
    static void VerificaConSegni(const Lavoro& lavoro)
    {
        const QStringList segnatiPrima = Segnati(Base());
        int conVecchi = 0;
        const qint64 ms = Interrompi(lavoro, [&](const QList<QByteArray>& file, const QStringList& segnati,
                                                 const QList<QByteArray>& nuovi, const QStringList& segnatiDopo) {
            ASSERT_GT(segnatiDopo.size(), segnatiPrima.size() + 1000);
            if (VecchiONuoviInteri(lavoro, file, nuovi) > 0) {
                ++conVecchi;
                EXPECT_EQ(segnati, segnatiPrima);
            } else {
                EXPECT_TRUE(segnati == segnatiPrima || segnati == segnatiDopo) << segnati.size();
            }
        });
        EXPECT_GT(conVecchi, 0) << "nessuna interruzione è caduta prima della sostituzione dei file (durata " << ms
                                << " ms)";

        const QString azienda = Prepara(lavoro, QStringLiteral("dopoRinomina"));
        QProcess fermo;
        AvviaRun(fermo, QStringLiteral(CARDELLO_ESPORTAZIONE_PROCESSO),
                 {azienda, QLatin1String(lavoro.nome), "60000", Menu()});
        QByteArray uscita;
        while (!uscita.contains("rinominati") && fermo.waitForReadyRead(300000)) uscita += fermo.readAll();
        ASSERT_TRUE(uscita.contains("rinominati"));
        fermo.kill();
        ASSERT_TRUE(fermo.waitForFinished(30000));
        EXPECT_EQ(File(lavoro, azienda), File(lavoro, Copia(lavoro, QStringLiteral("0"))));
        EXPECT_EQ(Segnati(azienda), segnatiPrima);
    }

    static inline std::unique_ptr<AziendaSuFile> generata;
};

TEST_F(InterruzioneEsportazioniTest, GenericaUccisaVecchiFileENessunSegnoONuoviFileESegniEsatti)
{
    VerificaConSegni(kGenerico);
}

TEST_F(InterruzioneEsportazioniTest, PassepartoutUccisaVecchiFileENessunSegnoONuoviFileESegniEsatti)
{
    VerificaConSegni(kPassepartout);
}

TEST_F(InterruzioneEsportazioniTest, ZucchettiUccisaVecchiFileENessunSegnoONuoviFileESegniEsatti)
{
    VerificaConSegni(kZucchetti);
}

TEST_F(InterruzioneEsportazioniTest, AgoInfinityUccisaVecchiFileENessunSegnoONuoviFileESegniEsatti)
{
    VerificaConSegni(kAgo);
}

// The van-sales download writes every file to its temporary and renames
// them together at the end: killed at any point, the folder holds the whole
// previous set, or (killed among the renames) files each old or new whole.
TEST_F(InterruzioneEsportazioniTest, TentataVenditaUccisaOgniFileVecchioONuovoIntero)
{
    int conVecchi = 0;
    const qint64 ms = Interrompi(kTentataVendita, [&](const QList<QByteArray>& file, const QStringList&,
                                                      const QList<QByteArray>& nuovi, const QStringList&) {
        if (VecchiONuoviInteri(kTentataVendita, file, nuovi) == file.size()) ++conVecchi;
    });
    EXPECT_GT(conVecchi, 0) << "durata " << ms << " ms";
}

}  // namespace
