#include "bench/ddtexchange/aziendaddtbench.h"
#include "engines/docupdate/appoggiodocumento.h"
#include "frame/core/contestoazienda.h"
#include "frame/locks/comlock.h"
#include "platform/data/dbazienda.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/interruzione.h"
#include "tests/support/primopulsante.h"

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

bool Contenute(const QStringList& parte, const QStringList& tutte)
{
    return std::all_of(parte.cbegin(), parte.cend(), [&](const QString& r) { return tutte.contains(r); });
}

class InterruzioneCaricamentoDdt : public ::testing::Test {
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

    // Checks a killed copy and recovers it as the DDT recovery will; answers
    // the phase of the DDT that was in progress (empty when none was).
    // Every DDT without a lock row is complete; the one with the lock row:
    //   "0"  header as loaded, expenses and staged rows as far as they went,
    //        no live row; the recovery empties its staging and deletes the lock:
    //        header and expenses stay;
    //   "B"  header and expenses complete, every row staged; the recovery
    //        moves them again deleting first, and deletes the lock: the DDT is
    //        complete and its staged rows are still there;
    //   "8"  as "B", the rows partly moved or, past the copy, the staging
    //        emptied; the recovery moves them again without deleting first.
    QString VerificaERecupera(const QString& file, long numeroAtteso = 0)
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(file);
        const AziendaInstallata azienda(db, conn);
        PrimoPulsante messaggi;
        ImpostaServizioMessaggi(&messaggi);
        const QStringList blocchi = Righe(db, conn, QStringLiteral("SELECT NumReg, Stato FROM LockGest"));
        EXPECT_LE(blocchi.size(), 1) << blocchi.join(u' ').toStdString();
        const long bloccato = blocchi.isEmpty() ? 0 : blocchi[0].section(u'|', 0, 0).toLong();
        const QString fase = blocchi.isEmpty() ? QString() : blocchi[0].section(u'|', 1);
        if (numeroAtteso > 0) {
            EXPECT_EQ(bloccato, numeroAtteso);
        }
        RighePerDdt dopo = PerDdt(db, conn);
        const QList<long> numeri = dopo.keys();
        for (qsizetype i = 0; i < numeri.size(); ++i) EXPECT_EQ(numeri[i], i + 1) << "DDT caricati non consecutivi";
        for (auto it = dopo.cbegin(); it != dopo.cend(); ++it) {
            if (it.key() == bloccato) continue;
            SCOPED_TRACE(it.key());
            for (const QString& tabella : kVive)
                EXPECT_EQ(it.value().value(tabella), atteso.value(it.key()).value(tabella));
            for (const QString& tabella : kAppoggio) EXPECT_TRUE(it.value().value(tabella).isEmpty());
        }
        if (bloccato > 0) {
            SCOPED_TRACE(QStringLiteral("DDT %1 alla fase %2").arg(bloccato).arg(fase).toStdString());
            const QMap<QString, QStringList> prima = dopo.value(bloccato);
            const QMap<QString, QStringList> completo = atteso.value(bloccato);
            EXPECT_EQ(prima.value("DdtTest"), completo.value("DdtTest"));
            const bool staging = prima.value("DdtDettApp") == completo.value("DdtDett")
                                 && prima.value("DdtLivApp") == completo.value("DdtLiv");
            const bool stagingVuoto = prima.value("DdtDettApp").isEmpty() && prima.value("DdtLivApp").isEmpty();
            Blocco b;
            b.stato = QStringLiteral("0");
            b.tipo = QStringLiteral("D");
            b.anno = kAnno;
            b.numReg = bloccato;
            b.nomeRs.clear();
            b.accettaProprio = 1;
            EXPECT_EQ(BloccaDocumento(ContestoAzienda::Corrente(), b), BloccoProprio);
            const ContestoAzienda contesto{&db, conn, Dialetto::Sqlite, nullptr};
            if (fase == QLatin1String("0")) {
                EXPECT_TRUE(prima.value("DdtDett").isEmpty());
                EXPECT_TRUE(prima.value("DdtLiv").isEmpty());
                EXPECT_TRUE(Contenute(prima.value("DdtSpese"), completo.value("DdtSpese")));
                EXPECT_TRUE(Contenute(prima.value("DdtDettApp"), completo.value("DdtDett")));
                EXPECT_TRUE(Contenute(prima.value("DdtLivApp"), completo.value("DdtLiv")));
                EXPECT_TRUE(CancDocTabelle(contesto, kAnno, bloccato, QStringLiteral("DdtDettApp"),
                                           QStringLiteral("DdtLivApp"), std::nullopt, true,
                                           QStringLiteral("DdtMatrApp")));
            } else if (fase == QLatin1String("B") || fase == QLatin1String("8")) {
                EXPECT_EQ(prima.value("DdtSpese"), completo.value("DdtSpese"));
                EXPECT_TRUE(staging || (fase == QLatin1String("8") && stagingVuoto));
                EXPECT_TRUE(RipriDocDaAppoggio(contesto, FamigliaDocumento::Ddt(), kAnno, bloccato, false,
                                               fase == QLatin1String("B"), b.nomeRs, false));
            } else {
                ADD_FAILURE() << "fase inattesa";
            }
            SbloccaDocumento(b.nomeRs, true);
            const QMap<QString, QStringList> ripreso = PerDdt(db, conn).value(bloccato);
            EXPECT_TRUE(Righe(db, conn, QStringLiteral("SELECT * FROM LockGest")).isEmpty());
            EXPECT_EQ(ripreso.value("DdtTest"), completo.value("DdtTest"));
            EXPECT_EQ(ripreso.value("DdtSpese"), prima.value("DdtSpese"));
            if (fase == QLatin1String("0")) {
                EXPECT_TRUE(ripreso.value("DdtDettApp").isEmpty());
                EXPECT_TRUE(ripreso.value("DdtLivApp").isEmpty());
                EXPECT_TRUE(ripreso.value("DdtDett").isEmpty());
            } else {
                EXPECT_EQ(ripreso.value("DdtDett"), completo.value("DdtDett"));
                EXPECT_EQ(ripreso.value("DdtLiv"), completo.value("DdtLiv"));
                EXPECT_EQ(ripreso.value("DdtDettApp"), prima.value("DdtDettApp"));
                EXPECT_EQ(ripreso.value("DdtLivApp"), prima.value("DdtLivApp"));
            }
        }
        ImpostaServizioMessaggi(nullptr);
        db.ChiudiConnessione(conn);
        const bool rinominato = !QFile::exists(file + QStringLiteral(".Ddt"));
        EXPECT_TRUE(!rinominato || (bloccato == 0 && dopo.size() == atteso.size()))
            << "file rinominato prima della fine";
        return fase;
    }

    // Loads the file of a killed and recovered copy again: it is finished,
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

TEST_F(InterruzioneCaricamentoDdt, DdtCompletiOLasciatiAllaRipresaDelRecupero)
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
    QStringList fasi;
    const int interrotte = InterrompiAFrazioni(
        QStringLiteral(CARDELLO_CARICAMENTO_PROCESSO),
        [&](int decimi) { return Copia(QStringLiteral("interrotta%1.db").arg(decimi)); },
        [&](const QString& file) {
            fasi << VerificaERecupera(file);
            Ricarica(file);
        },
        ms, {}, 9);
    ASSERT_GT(ms, 0);
    EXPECT_GT(interrotte + fasi.size(), 0) << "nessuna interruzione è caduta nel caricamento (durata " << ms << " ms)";
    std::printf("caricamento indisturbato in %lld ms; fasi alle interruzioni: %s\n", static_cast<long long>(ms),
                qPrintable(fasi.join(u',')));

    // Killed at each phase of the commit of DDT 3, and before it starts.
    for (const char* fase : {"0", "B", "8"}) {
        SCOPED_TRACE(fase);
        const QString file = Copia(QStringLiteral("fase%1.db").arg(QLatin1String(fase)));
        QProcess processo;
        AvviaRun(processo, QStringLiteral(CARDELLO_CARICAMENTO_PROCESSO),
                 {file, QLatin1String(fase), QStringLiteral("3")});
        QByteArray uscita;
        while (!uscita.contains("pausa") && processo.waitForReadyRead(300000)) uscita += processo.readAll();
        ASSERT_TRUE(uscita.contains("pausa")) << uscita.toStdString();
        processo.kill();
        ASSERT_TRUE(processo.waitForFinished(30000));
        EXPECT_EQ(VerificaERecupera(file, 3), QLatin1String(fase));
        Ricarica(file);
    }
}

}  // namespace
