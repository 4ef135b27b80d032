#include "bench/ddtexchange/aziendaddtbench.h"
#include "platform/data/dbazienda.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/interruzione.h"
#include "tests/support/sugiornale.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kAnno = 2024;

// Every row a query gives, its values joined by "|".
QStringList Righe(DbAzienda& db, const QString& conn, const QString& sql)
{
    QSqlQuery q(db.Database(conn));
    q.setForwardOnly(true);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    QStringList righe;
    while (q.next()) {
        QStringList valori;
        for (int i = 0; i < q.record().count(); ++i) valori << q.value(i).toString();
        righe << valori.join(u'|');
    }
    return righe;
}

QStringList Righe(const QString& file, const QString& sql)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    QStringList righe = Righe(db, conn, sql);
    db.ChiudiConnessione(conn);
    return righe;
}

QByteArray Contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

// The company `nome` of the folder: the DDT bench's company of `ddt` DDTs,
// or its masters alone.
QString CreaAzienda(AziendaSuFile& cartella, const QString& nome, int ddt)
{
    return cartella.Crea(nome)
        .Scrivi([ddt](DbAzienda& db, const QString& conn) {
            if (ddt > 0) {
                ScriviAziendaDdtBench(db, conn, kAnno, ddt);
            } else {
                ScriviAnagraficheDdtBench(db, conn);
            }
        })
        .File();
}

// ---------------------------------------------------------------- export

const QByteArray kVecchio = "vecchio\r\n";

class InterruzioneScaricoDdt : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cartella = std::make_unique<AziendaSuFile>(AziendaSuFile::Cartella::Memoria);
        base = CreaAzienda(*cartella, QStringLiteral("azienda.db"), 3000);
    }
    static void TearDownTestSuite() { cartella.reset(); }
    // A copy of the company, with an old file under the target name.
    static QString Copia(const QString& nome)
    {
        const QString file = cartella->Copia(nome);
        QFile vecchio(file + QStringLiteral(".Ddt"));
        vecchio.open(QIODevice::WriteOnly | QIODevice::Truncate);
        vecchio.write(kVecchio);
        return file;
    }
    static QStringList Segnati(const QString& file)
    {
        return Righe(file,
                     QStringLiteral("SELECT Anno, NumRif FROM DdtTest WHERE Trasferito = 'S' ORDER BY Anno, NumRif"));
    }
    // Runs the export on a copy until it writes `punto`, then kills it.
    static QString UccisaA(const QString& punto)
    {
        const QString file = Copia(punto + QStringLiteral(".db"));
        QProcess processo;
        AvviaRun(processo, QStringLiteral(CARDELLO_SCARICO_PROCESSO), {file, punto});
        QByteArray uscita;
        while (!uscita.contains(punto.toLatin1()) && processo.waitForReadyRead(300000)) uscita += processo.readAll();
        EXPECT_TRUE(uscita.contains(punto.toLatin1())) << uscita.toStdString();
        processo.kill();
        EXPECT_TRUE(processo.waitForFinished(30000));
        return file;
    }

    static inline std::unique_ptr<AziendaSuFile> cartella;
    static inline QString base;
};

// Killed before the new file is in place: the old file and no mark. Between
// the rename and the commit: the new file and no mark. After the commit: the
// new file and exactly its DDTs marked.
TEST_F(InterruzioneScaricoDdt, VecchioFileSenzaSegniONuovoFileConISuoiSegni)
{
    qint64 ms = 0;
    QByteArray nuovo;
    QStringList tutti;
    int vecchi = 0;
    InterrompiAFrazioni(
        QStringLiteral(CARDELLO_SCARICO_PROCESSO),
        [&](int decimi) {
            return Copia(decimi == 0 ? QStringLiteral("completa.db") : QStringLiteral("interrotta%1.db").arg(decimi));
        },
        [&](const QString& file) {
            if (nuovo.isEmpty()) {
                nuovo = Contenuto(cartella->Percorso(QStringLiteral("completa.db.Ddt")));
                tutti = Segnati(cartella->Percorso(QStringLiteral("completa.db")));
            }
            const QByteArray scritto = Contenuto(file + QStringLiteral(".Ddt"));
            const QStringList segnati = Segnati(file);
            if (scritto == kVecchio) {
                ++vecchi;
                EXPECT_TRUE(segnati.isEmpty()) << segnati.size();
            } else {
                EXPECT_EQ(scritto.size(), nuovo.size());
                EXPECT_TRUE(scritto == nuovo);
                EXPECT_TRUE(segnati.isEmpty() || segnati == tutti) << segnati.size();
            }
        },
        ms);
    ASSERT_GT(ms, 0) << "lo scarico indisturbato non è terminato";
    nuovo = Contenuto(cartella->Percorso(QStringLiteral("completa.db.Ddt")));
    tutti = Segnati(cartella->Percorso(QStringLiteral("completa.db")));
    ASSERT_EQ(tutti.size(), 3000);
    EXPECT_GT(vecchi, 0) << "nessuna interruzione è caduta prima della sostituzione del file (durata " << ms << " ms)";

    const QString rinominato = UccisaA(QStringLiteral("rinominato"));
    EXPECT_TRUE(Contenuto(rinominato + QStringLiteral(".Ddt")) == nuovo);
    EXPECT_TRUE(Segnati(rinominato).isEmpty());

    const QString confermato = UccisaA(QStringLiteral("confermato"));
    EXPECT_TRUE(Contenuto(confermato + QStringLiteral(".Ddt")) == nuovo);
    EXPECT_EQ(Segnati(confermato), tutti);
}

// ---------------------------------------------------------------- import

constexpr int kDdtCaricati = 300;
const QStringList kVive{"DdtTest", "DdtSpese", "DdtDett", "DdtLiv"};
const QStringList kAppoggio{"DdtDettApp", "DdtLivApp"};

// The rows of each DDT by number, table by table, each table's rows sorted.
using RighePerDdt = QMap<long, QMap<QString, QStringList>>;

RighePerDdt PerDdt(DbAzienda& db, const QString& conn)
{
    RighePerDdt righe;
    for (const QString& tabella : kVive + kAppoggio) {
        QSqlQuery q(db.Database(conn));
        q.setForwardOnly(true);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + tabella));
        const int numRif = q.record().indexOf(QStringLiteral("NumRif"));
        while (q.next()) {
            QStringList valori;
            for (int i = 0; i < q.record().count(); ++i) valori << q.value(i).toString();
            righe[q.value(numRif).toLongLong()][tabella] << valori.join(u'|');
        }
    }
    for (auto& tabelle : righe) {
        for (QStringList& r : tabelle) std::sort(r.begin(), r.end());
    }
    return righe;
}

class InterruzioneCaricamentoDdt : public SuGiornale {
protected:
    // A file of 300 DDTs written by the export of a generated company, and a
    // company holding only the masters it names.
    static void SetUpTestSuite()
    {
        cartella = std::make_unique<AziendaSuFile>(AziendaSuFile::Cartella::Memoria);
        const QString origine = CreaAzienda(*cartella, QStringLiteral("origine.db"), kDdtCaricati);
        QProcess scarico;
        scarico.start(QStringLiteral(CARDELLO_SCARICO_PROCESSO), {origine});
        ASSERT_TRUE(scarico.waitForFinished(300000));
        ASSERT_TRUE(scarico.readAllStandardOutput().contains("fine"));
        base = CreaAzienda(*cartella, QStringLiteral("azienda.db"), 0);
        QFile::copy(origine + QStringLiteral(".Ddt"), base + QStringLiteral(".Ddt"));
    }
    static void TearDownTestSuite() { cartella.reset(); }
    static QString Copia(const QString& nome)
    {
        const QString file = cartella->Copia(nome);
        for (const QString& f : {file + QStringLiteral(".Ddt"), file + QStringLiteral(".Ddt.old")}) QFile::remove(f);
        QFile::copy(base + QStringLiteral(".Ddt"), file + QStringLiteral(".Ddt"));
        return file;
    }

    // Checks a killed copy: each DDT is loaded whole or not at all (each is
    // one transaction), numbered without gaps, with nothing staged and no
    // lock row left; the file keeps its name until the load ends. Answers
    // how many DDTs were loaded.
    long Verifica(const QString& file)
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(file);
        EXPECT_TRUE(Righe(db, conn, QStringLiteral("SELECT NumReg, Stato FROM LockGest")).isEmpty());
        const RighePerDdt dopo = PerDdt(db, conn);
        const QList<long> numeri = dopo.keys();
        for (qsizetype i = 0; i < numeri.size(); ++i) EXPECT_EQ(numeri[i], i + 1) << "DDT caricati non consecutivi";
        for (auto it = dopo.cbegin(); it != dopo.cend(); ++it) {
            SCOPED_TRACE(it.key());
            for (const QString& tabella : kVive)
                EXPECT_EQ(it.value().value(tabella), atteso.value(it.key()).value(tabella));
            for (const QString& tabella : kAppoggio) EXPECT_TRUE(it.value().value(tabella).isEmpty());
        }
        db.ChiudiConnessione(conn);
        const bool rinominato = !QFile::exists(file + QStringLiteral(".Ddt"));
        EXPECT_TRUE(!rinominato || dopo.size() == atteso.size()) << "file rinominato prima della fine";
        return static_cast<long>(dopo.size());
    }

    // Loads the file of a killed copy again: it is finished,
    // the company holding each DDT once, as after one undisturbed load.
    static void Ricarica(const QString& file)
    {
        if (!QFile::exists(file + QStringLiteral(".Ddt"))) return;
        QProcess processo;
        AvviaRun(processo, QStringLiteral(CARDELLO_CARICAMENTO_PROCESSO), {file});
        ASSERT_TRUE(processo.waitForFinished(600000));
        ASSERT_TRUE(processo.readAllStandardOutput().contains("fine")) << processo.readAllStandardError().toStdString();
        DbAzienda db;
        const QString conn = db.ApriConnessione(file);
        const RighePerDdt dopo = PerDdt(db, conn);
        EXPECT_EQ(dopo.keys(), atteso.keys());
        for (auto it = atteso.cbegin(); it != atteso.cend(); ++it) {
            for (const QString& tabella : kVive)
                EXPECT_EQ(dopo.value(it.key()).value(tabella), it.value().value(tabella));
        }
        EXPECT_EQ(Righe(db, conn, QStringLiteral("SELECT Count(*), Count(DISTINCT NumRifFile) FROM DdtCaricati")),
                  QStringList({QStringLiteral("%1|%1").arg(kDdtCaricati)}));
        EXPECT_TRUE(Righe(db, conn, QStringLiteral("SELECT * FROM LockGest")).isEmpty());
        db.ChiudiConnessione(conn);
    }

    static inline std::unique_ptr<AziendaSuFile> cartella;
    static inline QString base;
    static inline RighePerDdt atteso;
};

TEST_P(InterruzioneCaricamentoDdt, DdtCompletiOLasciatiAllaRipresaDelRecupero)
{
    const QString completa = Copia(QStringLiteral("completa.db"));
    {
        QProcess processo;
        AvviaRun(processo, QStringLiteral(CARDELLO_CARICAMENTO_PROCESSO), {completa});
        ASSERT_TRUE(processo.waitForFinished(600000));
        ASSERT_TRUE(processo.readAllStandardOutput().contains("fine")) << processo.readAllStandardError().toStdString();
        DbAzienda db;
        const QString conn = db.ApriConnessione(completa);
        atteso = PerDdt(db, conn);
        db.ChiudiConnessione(conn);
    }
    ASSERT_EQ(atteso.size(), kDdtCaricati);
    ASSERT_EQ(atteso.value(1).value("DdtDett").size(), 10);
    ASSERT_EQ(atteso.value(1).value("DdtLiv").size(), 20);
    ASSERT_EQ(atteso.value(1).value("DdtSpese").size(), 2);
    EXPECT_TRUE(QFile::exists(completa + QStringLiteral(".Ddt.old")));

    // Killed at growing fractions of an undisturbed run.
    qint64 ms = 0;
    QList<long> caricati;
    const int interrotte = InterrompiAFrazioni(
        QStringLiteral(CARDELLO_CARICAMENTO_PROCESSO),
        [&](int decimi) { return Copia(QStringLiteral("interrotta%1.db").arg(decimi)); },
        [&](const QString& file) {
            caricati << Verifica(file);
            Ricarica(file);
        },
        ms, {}, 9);
    ASSERT_GT(ms, 0);
    EXPECT_GT(interrotte, 0) << "nessuna interruzione è caduta in un DDT (durata " << ms << " ms)";
    QStringList elenco;
    for (long n : caricati) elenco << QString::number(n);
    std::printf("caricamento indisturbato in %lld ms; DDT caricati alle interruzioni: %s\n", static_cast<long long>(ms),
                qPrintable(elenco.join(u',')));

    // Killed right after the commit of DDT 3 (its phases are heard once it is
    // committed, its lock row deleted with it): three DDTs, whole.
    const QString file = Copia(QStringLiteral("fase.db"));
    QProcess processo;
    AvviaRun(processo, QStringLiteral(CARDELLO_CARICAMENTO_PROCESSO), {file, QStringLiteral("0"), QStringLiteral("3")});
    QByteArray uscita;
    while (!uscita.contains("pausa") && processo.waitForReadyRead(300000)) uscita += processo.readAll();
    ASSERT_TRUE(uscita.contains("pausa")) << uscita.toStdString();
    processo.kill();
    ASSERT_TRUE(processo.waitForFinished(30000));
    EXPECT_EQ(Verifica(file), 3);
    Ricarica(file);

    // Killed inside the transaction of DDT 4, held before its commit: three
    // DDTs, whole, and nothing of the fourth.
    const QString dentro = Copia(QStringLiteral("conferma.db"));
    QProcess fermo;
    AvviaRun(fermo, QStringLiteral(CARDELLO_CARICAMENTO_PROCESSO),
             {dentro, QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("ferma")});
    ASSERT_TRUE(AttendiFermo(fermo, 300000)) << "il caricamento non si è fermato alla conferma del DDT 4";
    fermo.kill();
    ASSERT_TRUE(fermo.waitForFinished(30000));
    EXPECT_EQ(Verifica(dentro), 3);
    Ricarica(dentro);
}

ISTANZIA_SU_GIORNALI(InterruzioneCaricamentoDdt);

}  // namespace
