// The posting run killed (SIGKILL) over a generated company: at growing
// tenths of an uninterrupted run, then at each phase the mode commits alone
// that no kill has reached yet (the run held there by the posting's phase
// hook), and inside each step's transaction of the mode (the run held at the
// phase committed before it, then, under the rollback journal, kept from
// committing by a reader, under the write-ahead log held before its commit).
// Every invoice is then
// untouched, posted, or locked at a phase from which a resume gives what the
// uninterrupted run gives; the rest of the run then gives the same company.

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/posting/puntoripresa.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/interruzione.h"
#include "tools/demogen/generatore.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace {

constexpr int kAnno = 2023;
const QString kProgramma = QStringLiteral(CARDELLO_CONTABILIZZAZIONE_PROCESSO);

struct Modo {
    const char* contFatt;
    const char* creaScad;
    QStringList fasi;         // the phases a kill can leave: the row taken, each step but the last with its phase
    QStringList transazioni;  // the phases after which a step's transaction runs
};

void PrintTo(const Modo& modo, std::ostream* os)
{
    *os << modo.contFatt;
}

struct Azienda {
    QMap<QString, QString> fatture;      // "NumRif" -> the invoice and its rows
    QMap<QString, QString> lock;         // "NumRif" -> phase of its journal row
    QMap<QString, QString> progressivi;  // account -> PdcProg "dare/avere"
    int sbilanciateTransito = 0;         // registrations whose sides differ
    int sbilanciateLibro = 0;
};

// "key" -> value, from a query giving columns k and v.
QMap<QString, QString> PerChiave(DbAzienda& db, const QString& conn, const QString& sql)
{
    QMap<QString, QString> valori;
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    for (; !rs.Eof(nome); rs.MoveNext(nome)) valori[rs.Value(nome, "k").toString()] = rs.Value(nome, "v").toString();
    rs.Close(nome);
    return valori;
}

int Sbilanciate(DbAzienda& db, const QString& conn, const QString& tabella)
{
    return PerChiave(
               db, conn,
               QStringLiteral("SELECT 1 AS k, COUNT(*) AS v FROM (SELECT Anno, NumReg FROM %1 GROUP BY Anno, NumReg "
                              "HAVING ABS(SUM(CASE WHEN DareAvere = 'D' THEN Importo ELSE -Importo END)) > 0.00001 OR "
                              "ABS(SUM(CASE WHEN DareAvere = 'D' THEN ImportoMon ELSE -ImportoMon END)) > 0.00001) x")
                   .arg(tabella))
        .value(QStringLiteral("1"))
        .toInt();
}

// Each invoice of the year: its state and ledger year, whether it has a
// ledger number, and the rows and amounts of its entry in transit, in the
// ledger and of its open items (ledger numbers aside).
Azienda Leggi(const QString& file)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    const QString anno = QString::number(kAnno);
    const QString testate = QStringLiteral("SELECT NumRifFat AS k, COUNT(*) AS v FROM %1 WHERE AnnoFat = ") + anno
                            + QStringLiteral(" GROUP BY NumRifFat");
    const QString righe = QStringLiteral(
                              "SELECT t.NumRifFat AS k, COUNT(*) || ' ' || ROUND(SUM(CASE WHEN d.DareAvere = 'D' "
                              "THEN d.Importo ELSE 0 END), 2) AS v FROM %2 d JOIN %1 t ON t.Anno = d.Anno AND "
                              "t.NumReg = d.NumReg WHERE t.AnnoFat = ")
                          + anno + QStringLiteral(" GROUP BY t.NumRifFat");
    const auto tesTransito = PerChiave(db, conn, testate.arg(QStringLiteral("MovPnTesFatt")));
    const auto detTransito =
        PerChiave(db, conn, righe.arg(QStringLiteral("MovPnTesFatt"), QStringLiteral("MovPnDettFatt")));
    const auto tesLibro = PerChiave(db, conn, testate.arg(QStringLiteral("MovPnTes")));
    const auto detLibro = PerChiave(db, conn, righe.arg(QStringLiteral("MovPnTes"), QStringLiteral("MovPnDett")));
    const auto scadenze =
        PerChiave(db, conn,
                  QStringLiteral("SELECT COALESCE(PreProt, '') || '/' || NumProt AS k, COUNT(*) || ' ' || "
                                 "ROUND(SUM(ImportoScad), 2) AS v FROM Scadenze WHERE Tipo = '3' AND AnnoReg = ")
                      + anno + QStringLiteral(" GROUP BY PreProt, NumProt"));
    const auto testa =
        PerChiave(db, conn,
                  QStringLiteral("SELECT NumRif AS k, Stato || ' ' || COALESCE(AnnoCont, 0) || ' ' || "
                                 "(COALESCE(NumCont, 0) <> 0) || '|' || COALESCE(PreDoc, '') || '/' || NumDoc AS v "
                                 "FROM FatTest WHERE Anno = ")
                      + anno);
    Azienda a;
    const auto c = [](const QMap<QString, QString>& m, const QString& k) { return m.value(k, QStringLiteral("0")); };
    for (auto it = testa.cbegin(); it != testa.cend(); ++it) {
        const QString n = it.key();
        const QString documento = it.value().section(u'|', 1);
        a.fatture[n] = it.value().section(u'|', 0, 0) + QStringLiteral(" transito ") + c(tesTransito, n) + u'/'
                       + c(detTransito, n) + QStringLiteral(" libro ") + c(tesLibro, n) + u'/' + c(detLibro, n)
                       + QStringLiteral(" scadenze ") + c(scadenze, documento);
    }
    a.lock = PerChiave(
        db, conn, QStringLiteral("SELECT NumReg AS k, Stato AS v FROM LockGest WHERE Tipo = 'F' AND Gestione = '4'"));
    a.progressivi =
        PerChiave(db, conn,
                  QStringLiteral("SELECT Anno || PartTipo || CoPartGruppo || '.' || CoPartMastro || '.' || "
                                 "CoPartConto AS k, ROUND(ProgrDare, 2) || '/' || ROUND(ProgrAvere, 2) AS v "
                                 "FROM PdcProg"));
    a.sbilanciateTransito = Sbilanciate(db, conn, QStringLiteral("MovPnDettFatt"));
    a.sbilanciateLibro = Sbilanciate(db, conn, QStringLiteral("MovPnDett"));
    db.ChiudiConnessione(conn);
    return a;
}

std::map<std::string, std::string> Std(const QMap<QString, QString>& valori)
{
    std::map<std::string, std::string> copia;
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) copia[it.key().toStdString()] = it.value().toStdString();
    return copia;
}

QString Elenco(const QSet<QString>& fasi)
{
    QStringList elenco(fasi.cbegin(), fasi.cend());
    elenco.sort();
    return elenco.join(u',');
}

void Esegui(const QString& file, const QString& sql)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    db.Execute(conn, sql);
    db.ChiudiConnessione(conn);
}

// Each mode once under each journal of the company file.
class Interruzione : public ::testing::TestWithParam<std::tuple<Modo, GiornaleSqlite>> {
protected:
    void SetUp() override { m_giornale.emplace(std::get<1>(GetParam())); }
    void TearDown() override { m_giornale.reset(); }
    const Modo& ModoProva() const { return std::get<0>(GetParam()); }
    bool Rollback() const { return std::get<1>(GetParam()) == GiornaleSqlite::Rollback; }

    static void SetUpTestSuite()
    {
        azienda = std::make_unique<AziendaSuFile>();
        azienda->Crea(QStringLiteral("azienda.db"), AziendaSuFile::Schemi::AziendaEMenu).Scrivi([](QSqlDatabase& sql) {
            OpzioniDemo opzioni;
            opzioni.azienda = Base();
            opzioni.documenti = 1000;
            opzioni.anno = kAnno;
            GeneraAziendaDemo(sql, Dialetto::Sqlite, opzioni);
            GeneraMenuDemo(sql, Dialetto::Sqlite, opzioni);
        });
        // The demo leaves jobs interrupted; this run starts from none.
        azienda->Esegui(QStringLiteral("DELETE FROM LockGest"));
    }
    static void TearDownTestSuite() { azienda.reset(); }
    static QString Base() { return azienda->File(); }

    // A fresh copy of the company for one run of this mode.
    QString Copia(const QString& nome) const
    {
        return azienda->Copia(QString::fromLatin1(ModoProva().contFatt) + nome);
    }
    QStringList Modalita() const
    {
        return {QString::fromLatin1(ModoProva().contFatt), QString::fromLatin1(ModoProva().creaScad),
                QString::number(kAnno)};
    }
    // Starts a normal run held at `fase` from the middle invoice on, and waits until it is held there.
    void AvviaInPausa(QProcess& processo, const QString& file, const QString& fase) const
    {
        AvviaRun(processo, kProgramma,
                 QStringList{file} + Modalita()
                     << QStringLiteral("--pausa=%1@%2").arg(fase).arg(daContabilizzare.size() / 2));
        QDeadlineTimer limite(120000);
        for (;;) {
            if (processo.canReadLine()) {
                if (processo.readLine().startsWith("pausa")) return;
                continue;
            }
            if (limite.hasExpired() || processo.state() != QProcess::Running) break;
            processo.waitForReadyRead(1000);
        }
        FAIL() << "il run non si è fermato alla fase " << fase.toStdString();
    }
    static void Uccidi(QProcess& processo)
    {
        processo.kill();
        EXPECT_TRUE(processo.waitForFinished(30000));
    }
    // Lets the run held at a phase go on while a reader keeps its next
    // transaction from committing, and kills it once the transaction has
    // written the rollback journal of `file`.
    static void UccidiConLettore(QProcess& processo, const QString& file)
    {
        const QString giornale = file + QStringLiteral("-journal");
        {
            QSqlDatabase lettore = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lettore"));
            lettore.setDatabaseName(file);
            ASSERT_TRUE(lettore.open());
            ASSERT_TRUE(lettore.transaction());
            QSqlQuery lettura(lettore);
            ASSERT_TRUE(lettura.exec(QStringLiteral("SELECT COUNT(*) FROM LockGest")) && lettura.next());
            processo.write("\n");
            processo.waitForBytesWritten(10000);
            QDeadlineTimer limite(30000);
            while (QFileInfo(giornale).size() == 0 && !limite.hasExpired() && processo.state() == QProcess::Running)
                QThread::msleep(1);
            Uccidi(processo);
            lettura.finish();
            lettore.rollback();
            lettore.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lettore"));
        EXPECT_GT(QFileInfo(giornale).size(), 0) << "nessuna transazione aperta";
    }

    // Checks a killed copy, resumes the invoice it left locked and runs the
    // rest of the run; returns the phase of the journal row it left ("" for none).
    QString Verifica(const QString& file)
    {
        Azienda dopo = Leggi(file);
        EXPECT_EQ(dopo.sbilanciateTransito, 0);
        EXPECT_EQ(dopo.sbilanciateLibro, 0);
        EXPECT_LE(dopo.lock.size(), 1);
        QString fase;
        if (!dopo.lock.isEmpty()) {
            const QString n = dopo.lock.firstKey();
            fase = dopo.lock.first();
            if (fase == u"0") {
                // Nothing of the invoice was written: the recovery only deletes the row.
                EXPECT_EQ(dopo.fatture[n].toStdString(), prima.fatture[n].toStdString());
                Esegui(file, QStringLiteral("DELETE FROM LockGest"));
            } else {
                QProcess ripresa;
                AvviaRun(ripresa, kProgramma, QStringList{file} + Modalita() << n << PuntoDiRipresa(fase));
                EXPECT_TRUE(ripresa.waitForFinished(60000));
                dopo = Leggi(file);
                EXPECT_EQ(dopo.fatture[n].toStdString(), attesa.fatture[n].toStdString())
                    << "fase " << fase.toStdString();
                EXPECT_TRUE(dopo.lock.isEmpty());
            }
        }
        for (const QString& n : daContabilizzare) {
            const QString stato = dopo.fatture[n];
            EXPECT_TRUE(stato == prima.fatture[n] || stato == attesa.fatture[n])
                << n.toStdString() << ": " << stato.toStdString() << " / " << attesa.fatture[n].toStdString();
        }
        QProcess resto;
        AvviaRun(resto, kProgramma, QStringList{file} + Modalita());
        EXPECT_TRUE(resto.waitForFinished(300000));
        const Azienda finale = Leggi(file);
        for (const QString& n : daContabilizzare)
            EXPECT_EQ(finale.fatture[n].toStdString(), attesa.fatture[n].toStdString()) << n.toStdString();
        EXPECT_EQ(Std(finale.progressivi), Std(attesa.progressivi));
        EXPECT_EQ(finale.sbilanciateTransito, 0);
        EXPECT_EQ(finale.sbilanciateLibro, 0);
        EXPECT_TRUE(finale.lock.isEmpty());
        return fase;
    }

    static inline std::unique_ptr<AziendaSuFile> azienda;
    Azienda prima, attesa;
    QStringList daContabilizzare;

private:
    std::optional<GiornaleDeiProcessi> m_giornale;
};

TEST_P(Interruzione, OgniFatturaIntattaContabilizzataORiprendibile)
{
    const Modo& modo = ModoProva();
    prima = Leggi(Base());
    for (auto it = prima.fatture.cbegin(); it != prima.fatture.cend(); ++it)
        if (it.value().startsWith(u'S')) daContabilizzare << it.key();
    ASSERT_GT(daContabilizzare.size(), 100);

    QSet<QString> fasi, transazioni;  // the phases the kills left, those with a transaction open
    // `fermo`: the run was held before a commit when killed.
    const auto colpito = [&](const QString& file, bool fermo = false) {
        // The rollback journal is checked before anything opens the file and rolls it back.
        const bool inTransazione = fermo || QFileInfo(file + QStringLiteral("-journal")).size() > 0;
        const QString fase = Verifica(file);
        if (fase.isEmpty()) return;
        fasi.insert(fase);
        if (inTransazione) transazioni.insert(fase);
    };

    // Growing tenths of the uninterrupted run.
    QString completa;
    qint64 ms = 0;
    InterrompiAFrazioni(
        kProgramma,
        [&](int decimi) {
            const QString file =
                Copia(decimi == 0 ? QStringLiteral("completa.db") : QStringLiteral("interrotta%1.db").arg(decimi));
            if (decimi == 0) completa = file;
            return file;
        },
        [&](const QString& file) {
            if (attesa.fatture.isEmpty()) attesa = Leggi(completa);
            colpito(file);
        },
        ms, Modalita(), 9);
    ASSERT_GT(ms, 0) << "il run completo non è terminato";
    if (attesa.fatture.isEmpty()) attesa = Leggi(completa);
    EXPECT_TRUE(attesa.lock.isEmpty());
    EXPECT_EQ(attesa.sbilanciateTransito, 0);
    EXPECT_EQ(attesa.sbilanciateLibro, 0);
    for (const QString& n : daContabilizzare) ASSERT_TRUE(attesa.fatture[n].startsWith(u'C')) << n.toStdString();
    const QSet<QString> fasiDecimi = fasi, transazioniDecimi = transazioni;

    // Each phase no kill has reached yet: the run held there and killed.
    for (const QString& fase : modo.fasi) {
        if (fasi.contains(fase)) continue;
        SCOPED_TRACE("pausa alla fase " + fase.toStdString());
        const QString file = Copia(QStringLiteral("pausa%1.db").arg(fase));
        QProcess processo;
        AvviaInPausa(processo, file, fase);
        if (HasFatalFailure()) return;
        Uccidi(processo);
        colpito(file);
    }

    // Inside each engine transaction (a journal left at the tenths may come
    // from a phase write as well): the run held at the phase written before
    // the transaction, then let go and killed inside it. Under the rollback
    // journal a reader keeps the transaction from committing, and the run is
    // killed once its journal is written; under the write-ahead log, where a
    // reader holds no writer back, the run holds itself before its next
    // commit that writes (FermaAllaConferma) and is killed there.
    for (const QString& fase : modo.transazioni) {
        SCOPED_TRACE("transazione dopo la fase " + fase.toStdString());
        const QString file = Copia(QStringLiteral("transazione%1.db").arg(fase));
        QProcess processo;
        AvviaInPausa(processo, file, fase);
        if (HasFatalFailure()) return;
        if (Rollback()) {
            UccidiConLettore(processo, file);
            if (HasFatalFailure()) return;
            colpito(file);
        } else {
            processo.write("ferma\n");
            processo.waitForBytesWritten(10000);
            const bool fermo = AttendiFermo(processo, 30000);
            Uccidi(processo);
            EXPECT_TRUE(fermo) << "il run non si è fermato alla conferma dopo la fase " << fase.toStdString();
            colpito(file, fermo);
        }
    }

    std::printf(
        "modo %s, %lld fatture, run completo %lld ms: decimi fasi %s (in transazione %s); in tutto fasi %s (in "
        "transazione %s)\n",
        modo.contFatt, static_cast<long long>(daContabilizzare.size()), static_cast<long long>(ms),
        qPrintable(Elenco(fasiDecimi)), qPrintable(Elenco(transazioniDecimi)), qPrintable(Elenco(fasi)),
        qPrintable(Elenco(transazioni)));
    EXPECT_EQ(Elenco(fasi).toStdString(), modo.fasi.join(u',').toStdString());
    for (const QString& fase : modo.transazioni)
        EXPECT_TRUE(transazioni.contains(fase)) << "fase " << fase.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modo, Interruzione,
                         ::testing::Combine(::testing::Values(Modo{"A", "S", {"0", "2"}, {"0", "2"}},
                                                              Modo{"D", "N", {"0", "2"}, {"0", "2"}}),
                                            ::testing::Values(GiornaleSqlite::Wal, GiornaleSqlite::Rollback)),
                         [](const auto& caso) {
                             return std::string(std::get<0>(caso.param).contFatt) + '_'
                                    + NomeGiornale(std::get<1>(caso.param));
                         });

}  // namespace
