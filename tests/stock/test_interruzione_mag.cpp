/*
 * Kills a separate re-posting process at chosen points, runs it again on the same database file
 * and requires the touched tables to end as an uninterrupted run leaves them. The suite prepares
 * one company file, and each scenario works on its own copy, so a killed run cannot disturb the
 * next. The child is followed through the lines it prints: "inizio " with a text opens a run,
 * "passo N" reports a row and "fine" marks completion. After a kill, the lock row and the staging
 * tables tell which phase was hit.
 */
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/interruzione.h"
#include "tools/demogen/magazzinodemo.h"

#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kAnno = 2024;
constexpr long kNumero = 1;
constexpr int kRighe = 5000;

// Each name is used both in the SELECT and as the prefix of the row's text, so equal values in two
// tables stay distinct.
const QStringList kTabelle{"MovMagDett",          "MovMagDettApp", "MovMagMatr",    "MovMagMatrApp", "MovMagRintraccia",
                           "MovMagRintracciaApp", "ArticoliProg",  "ArticoliCosti", "ArticoliFor",   "Lotti"};

// Every row of the touched tables as text, sorted; the lock rows without user and time.
QStringList Contenuto(const QString& file)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    QStringList righe;
    RecDat rs;
    auto leggi = [&](const QString& tabella, const QString& sql) {
        const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            QStringList valori;
            for (const CampoTabella& campo : rs.Fields(nome)) valori << rs.ValueNull(nome, campo.nome).toString();
            righe << tabella + u':' + valori.join(u'|');
        }
        rs.Close(nome);
    };
    for (const QString& tabella : kTabelle) leggi(tabella, QStringLiteral("SELECT * FROM ") + tabella);
    leggi(QStringLiteral("LockGest"), QStringLiteral("SELECT Tipo, Anno, NumReg, Stato, Gestione FROM LockGest"));
    db.ChiudiConnessione(conn);
    // The SELECTs have no ORDER BY, so sorting makes two snapshots comparable; the binary search
    // in Riprendi also depends on it.
    std::sort(righe.begin(), righe.end());
    return righe;
}

// Returns the first column of the first row, or an invalid QVariant when the query finds nothing;
// its text is then empty, which PuntoInterruzione maps to Nessuno.
QVariant Valore(const QString& file, const QString& sql)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const QVariant valore = rs.NoRecords(nome) ? QVariant() : rs.ValueNull(nome, rs.Fields(nome).first().nome);
    rs.Close(nome);
    db.ChiudiConnessione(conn);
    return valore;
}

// Where a killed run stopped, as its lock row and staging show it.
enum class Punto { Nessuno, Rimozione, Posting, CopiaMatricole, Dopo };

// The order of the checks matters. With Stato "3", 1,000 rows still in MovMagDettApp mean Posting
// even if serials are staged too; only with no staged details do remaining serials mean
// CopiaMatricole, and with both tables empty the kill came after them.
Punto PuntoInterruzione(const QString& file)
{
    const QString fase = Valore(file, "SELECT Stato FROM LockGest WHERE Tipo = 'M'").toString();
    if (fase == QLatin1String("2") || fase == QLatin1String("B")) return Punto::Rimozione;
    if (fase != QLatin1String("3")) return Punto::Nessuno;
    if (Valore(file, "SELECT COUNT(*) FROM MovMagDettApp").toLongLong() > 0) return Punto::Posting;
    if (Valore(file, "SELECT COUNT(*) FROM MovMagMatrApp").toLongLong() > 0) return Punto::CopiaMatricole;
    return Punto::Dopo;
}

class InterruzioneMag : public ::testing::Test {
protected:
    // A company whose movement of 5,000 rows is posted, with a new version of
    // its rows, serials and lots staged for re-posting.
    static void SetUpTestSuite()
    {
        OpzioniMagazzino opzioni;
        opzioni.anno = kAnno;
        opzioni.primoNumero = kNumero;
        opzioni.movimenti = 1;
        opzioni.righe = kRighe;
        opzioni.terziConLivelli = 0;
        opzioni.matricole = 4;
        opzioni.articoli = 300;
        // The ten thousand commits of a run do not wait for the disk.
        azienda = std::make_unique<AziendaSuFile>(AziendaSuFile::Cartella::Memoria);
        azienda->Crea()
            .Esegui("INSERT INTO Monete (Moneta, NumDec, NumDecGest, Operatore) VALUES ('Euro', 2, 2, '/')")
            .Scrivi([&opzioni](QSqlDatabase& sql) {
                ScriviAnagraficheMagazzinoDemo(sql, Dialetto::Sqlite, opzioni);
                ScriviMovimentiDemo(sql, Dialetto::Sqlite, opzioni);
            });
        // The first version is posted by the same child program that the tests kill. Both
        // assertions must hold before the second version is staged, or there would be no posted
        // rows for the re-posting to remove.
        QProcess primo;
        primo.start(QStringLiteral(CARDELLO_RIPOSTAGGIO_PROCESSO),
                    {Base(), QString::number(kAnno), QString::number(kNumero)});
        ASSERT_TRUE(primo.waitForFinished(600000));
        ASSERT_TRUE(primo.readAllStandardOutput().contains("fine"));
        // Only the seed changes, so the second write stages the same movement number with the same
        // number of rows.
        opzioni.seme = 8;
        azienda->Scrivi([&opzioni](QSqlDatabase& sql) { ScriviMovimentiDemo(sql, Dialetto::Sqlite, opzioni); });
    }
    static void TearDownTestSuite() { azienda.reset(); }
    static QString Base() { return azienda->File(); }

    static QString Copia(const QString& nome) { return azienda->Copia(nome); }

    // Runs the re-posting on `file`; with `fino` it is killed once the run
    // whose progress text starts so has reached that row, after `ritardoMs`.
    static bool Esegui(const QString& file, const QString& testo = QString(), long fino = 0, int ritardoMs = 0)
    {
        // Returns true only after reading "fine"; a failed start, a kill or an exit without that
        // line all give false.
        QProcess processo;
        processo.start(QStringLiteral(CARDELLO_RIPOSTAGGIO_PROCESSO),
                       {file, QString::number(kAnno), QString::number(kNumero)});
        if (!processo.waitForStarted(30000)) return false;
        QString corrente;
        // The child may exit with lines still buffered, so the loop goes on until it has stopped
        // and no full line is left.
        while (processo.state() != QProcess::NotRunning || processo.canReadLine()) {
            if (!processo.canReadLine() && !processo.waitForReadyRead(600000)) break;
            while (processo.canReadLine()) {
                const QString riga = QString::fromUtf8(processo.readLine()).trimmed();
                // Drops the seven characters of "inizio ", so "inizio Disaggiornamento" leaves
                // "Disaggiornamento".
                if (riga.startsWith(QLatin1String("inizio "))) corrente = riga.mid(7);
                // Row numbers start again in each run, so "passo 1000" counts only while the
                // current run's text begins with the requested one.
                if (!testo.isEmpty() && corrente.startsWith(testo) && riga == QStringLiteral("passo %1").arg(fino)) {
                    // The child keeps working during the pause, which moves the kill past the
                    // reported row into whatever follows it.
                    if (ritardoMs > 0) QThread::msleep(ritardoMs);
                    processo.kill();
                    // The process must be gone before the caller opens its database file.
                    processo.waitForFinished(30000);
                    return false;
                }
                if (riga == QLatin1String("fine")) {
                    processo.waitForFinished(30000);
                    return true;
                }
            }
        }
        processo.waitForFinished(30000);
        return false;
    }

    // Resumes the killed run on `file` as the recovery does, and compares
    // every row with those of the uninterrupted run (`attese`, sorted).
    static void Riprendi(const QString& file, const QStringList& attese)
    {
        // Makes at most three attempts and stops at the first that completes; the comparison
        // follows in either case.
        for (int ripresa = 0; ripresa < 3 && !Esegui(file); ++ripresa) {}
        const QStringList dopo = Contenuto(file);
        QStringList diverse;
        // The lookup catches rows that the reference lacks; a missing row is never looked up, so
        // the size check is needed as well.
        for (const QString& riga : dopo)
            if (!std::binary_search(attese.cbegin(), attese.cend(), riga)) diverse << riga;
        EXPECT_EQ(dopo.size(), attese.size());
        EXPECT_TRUE(diverse.isEmpty()) << diverse.size() << " righe diverse, per esempio "
                                       << diverse.mid(0, 3).join(QStringLiteral("; ")).toStdString();
    }

    // Shared by the whole suite: Base and Copia dereference it, so they work only between
    // SetUpTestSuite and TearDownTestSuite.
    static inline std::unique_ptr<AziendaSuFile> azienda;
};

// Killed in the removal, among the posted rows and around the serial copy,
// then resumed as the recovery does, the movement ends exactly as an
// uninterrupted re-posting leaves it.
TEST_F(InterruzioneMag, UccisaERipresaFinisceComeUnaCorsaIninterrotta)
{
    const QString completa = Copia(QStringLiteral("completa.db"));
    ASSERT_TRUE(Esegui(completa));
    const QStringList attese = Contenuto(completa);
    // Requires more than 30,000 rows in the reference, so that the comparisons cannot pass on
    // nearly empty tables.
    ASSERT_GT(attese.size(), kRighe * 6);

    struct Taglio {
        const char* testo;
        long riga;
        int ritardoMs;
    };
    // With 5,000 rows these cuts fall at rows 1,000 and 4,000 of the removal and of the posting.
    QList<Taglio> tagli{{"Disaggiornamento", kRighe / 5, 0},
                        {"Disaggiornamento", kRighe * 4 / 5, 0},
                        {"Aggiornamento movimenti", kRighe / 5, 0},
                        {"Aggiornamento movimenti", kRighe * 4 / 5, 0}};
    // The serial copy comes after the last posted row and reports no row to aim at here, so
    // growing delays from that row search for it.
    for (int ritardo : {0, 1, 2, 4, 8, 16, 32, 64}) tagli.append({"Aggiornamento movimenti", kRighe, ritardo});
    QSet<Punto> colpiti;
    int indice = 0;
    for (const Taglio& taglio : tagli) {
        // Ends the delay series once a kill has landed in the serial copy; the four fixed cuts
        // have a smaller row number and always run.
        if (taglio.riga == kRighe && colpiti.contains(Punto::CopiaMatricole)) break;
        SCOPED_TRACE(
            QStringLiteral("%1 riga %2 +%3 ms").arg(taglio.testo).arg(taglio.riga).arg(taglio.ritardoMs).toStdString());
        const QString file = Copia(QStringLiteral("interrotta%1.db").arg(++indice));
        // True means the child finished before the kill, so there is nothing to resume.
        if (Esegui(file, QLatin1String(taglio.testo), taglio.riga, taglio.ritardoMs)) continue;
        // Must be read before Riprendi, because the resumed run changes the lock row and the
        // staging tables.
        const Punto punto = PuntoInterruzione(file);
        colpiti.insert(punto);
        Riprendi(file, attese);
    }
    // Held inside the transaction of a commit at each tenth of the run's, killed there and resumed.
    EXPECT_GT(InterrompiAlleConferme(
                  QStringLiteral(CARDELLO_RIPOSTAGGIO_PROCESSO),
                  [](int decimi) { return Copia(QStringLiteral("fermata%1.db").arg(decimi)); },
                  [&](const QString& file) {
                      // These kills add to the same set, so a phase missed by the timed cuts can
                      // still be reached here.
                      colpiti.insert(PuntoInterruzione(file));
                      Riprendi(file, attese);
                  },
                  {1, 3, 5, 7, 9}, {QString::number(kAnno), QString::number(kNumero)}),
              0);
    EXPECT_TRUE(colpiti.contains(Punto::Rimozione));
    EXPECT_TRUE(colpiti.contains(Punto::Posting));
    EXPECT_TRUE(colpiti.contains(Punto::CopiaMatricole));
}

}  // namespace
