// The posting run killed (SIGKILL) at growing fractions of a run over a
// generated company: every invoice is then untouched, posted, or locked at
// a phase from which a resume gives what an uninterrupted run gives.

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "schema/schema.h"
#include "tests/posting/puntoripresa.h"
#include "tools/demogen/generatore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kAnno = 2023;

struct Azienda {
    QMap<QString, QString> fatture;  // "numrif" -> state of the invoice
    QMap<QString, QString> lock;     // "numrif" -> phase of its journal row
    QString progressivi;             // PdcProg totals
    int sbilanciate = 0;             // transit registrations whose sides differ
};

QString Scalare(RecDat& rs, DbAzienda& db, const QString& conn, const QString& sql)
{
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const QString valore = rs.NoRecords(nome) ? QString() : rs.Value(nome, QStringLiteral("v")).toString();
    rs.Close(nome);
    return valore;
}

// Each invoice of the year: state, and the rows of its entry in transit, in
// the ledger and its open items (counts: ledger numbers aside).
Azienda Leggi(const QString& file)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    Azienda a;
    RecDat rs;
    // "key" -> count, from a query giving columns k and c.
    const auto perChiave = [&](const QString& sql) {
        QMap<QString, QString> conti;
        const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome)) conti[rs.Value(nome, "k").toString()] = rs.Value(nome, "c").toString();
        rs.Close(nome);
        return conti;
    };
    const QString anno = QString::number(kAnno);
    const QString testate = QStringLiteral("SELECT NumRifFat AS k, COUNT(*) AS c FROM %1 WHERE AnnoFat = ") + anno +
                            QStringLiteral(" GROUP BY NumRifFat");
    const QString righe = QStringLiteral("SELECT t.NumRifFat AS k, COUNT(*) AS c FROM %2 d JOIN %1 t ON t.Anno = d.Anno AND "
                                         "t.NumReg = d.NumReg WHERE t.AnnoFat = ") + anno + QStringLiteral(" GROUP BY t.NumRifFat");
    const auto tesTransito = perChiave(testate.arg(QStringLiteral("MovPnTesFatt")));
    const auto detTransito = perChiave(righe.arg(QStringLiteral("MovPnTesFatt"), QStringLiteral("MovPnDettFatt")));
    const auto tesLibro = perChiave(testate.arg(QStringLiteral("MovPnTes")));
    const auto detLibro = perChiave(righe.arg(QStringLiteral("MovPnTes"), QStringLiteral("MovPnDett")));
    const auto scadenze = perChiave(QStringLiteral("SELECT PreProt || '/' || NumProt AS k, COUNT(*) AS c FROM Scadenze "
                                                   "WHERE Tipo = '3' AND AnnoReg = ") + anno +
                                    QStringLiteral(" GROUP BY PreProt, NumProt"));
    const QString nome = rs.Open(db, conn, QString(),
                                 QStringLiteral("SELECT NumRif, Stato, PreDoc || '/' || NumDoc AS Documento FROM FatTest WHERE Anno = ") + anno, false,
                                 RsSolaLettura);
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        const QString n = rs.Value(nome, "NumRif").toString();
        const auto c = [](const QMap<QString, QString>& m, const QString& k) { return m.value(k, QStringLiteral("0")); };
        a.fatture[n] = rs.Value(nome, "Stato").toString() + QStringLiteral(" transito ") + c(tesTransito, n) + u'/' +
                       c(detTransito, n) + QStringLiteral(" libro ") + c(tesLibro, n) + u'/' + c(detLibro, n) +
                       QStringLiteral(" scadenze ") + c(scadenze, rs.Value(nome, "Documento").toString());
    }
    rs.Close(nome);
    a.lock = perChiave(QStringLiteral("SELECT NumReg AS k, Stato AS c FROM LockGest WHERE Tipo = 'F' AND Gestione = '4'"));
    a.progressivi = Scalare(rs, db, conn, QStringLiteral("SELECT SUM(ProgrDare) || '/' || SUM(ProgrAvere) AS v FROM PdcProg"));
    // Every registration of the year balances, in both amount columns.
    a.sbilanciate = Scalare(rs, db, conn,
                            QStringLiteral("SELECT COUNT(*) AS v FROM (SELECT Anno, NumReg FROM MovPnDettFatt GROUP BY Anno, "
                                           "NumReg HAVING ABS(SUM(CASE WHEN DareAvere = 'D' THEN Importo ELSE -Importo END)) "
                                           "> 0.00001 OR ABS(SUM(CASE WHEN DareAvere = 'D' THEN ImportoMon ELSE -ImportoMon "
                                           "END)) > 0.00001) x"))
                        .toInt();
    db.ChiudiConnessione(conn);
    return a;
}

class Interruzione : public ::testing::TestWithParam<const char*> {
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
            ApplicaSchemaMenu(sql, Dialetto::Sqlite);
            OpzioniDemo opzioni;
            opzioni.azienda = Base();
            opzioni.documenti = 600;
            opzioni.anno = kAnno;
            GeneraAziendaDemo(sql, Dialetto::Sqlite, opzioni);
            GeneraMenuDemo(sql, Dialetto::Sqlite, opzioni);
        }
        // The demo leaves jobs interrupted; this run starts from none.
        db.Execute(conn, QStringLiteral("DELETE FROM LockGest"));
        db.ChiudiConnessione(conn);
    }
    static void TearDownTestSuite()
    {
        delete cartella;
        cartella = nullptr;
    }
    static QString Base() { return cartella->filePath(QStringLiteral("azienda.db")); }
    QString Copia(const QString& nome)
    {
        const QString file = cartella->filePath(QString::fromLatin1(GetParam()) + nome);
        QFile::remove(file);
        QFile::copy(Base(), file);
        return file;
    }
    QStringList Argomenti(const QString& file) const
    {
        const QString modo = QString::fromLatin1(GetParam());
        return {file, modo, modo == u"A" ? QStringLiteral("S") : QStringLiteral("N"), QString::number(kAnno)};
    }
    static void Avvia(QProcess& processo, const QStringList& argomenti)
    {
        processo.start(QStringLiteral(CARDELLO_CONTABILIZZAZIONE_PROCESSO), argomenti);
        ASSERT_TRUE(processo.waitForReadyRead(30000));
        ASSERT_TRUE(processo.readLine().startsWith("avvio"));
    }

    static inline QTemporaryDir* cartella = nullptr;
};

TEST_P(Interruzione, OgniFatturaIntattaContabilizzataORiprendibile)
{
    const Azienda prima = Leggi(Base());
    QStringList daContabilizzare;
    for (auto it = prima.fatture.cbegin(); it != prima.fatture.cend(); ++it)
        if (it.value().startsWith(u'S')) daContabilizzare << it.key();
    ASSERT_GT(daContabilizzare.size(), 100);

    const QString completa = Copia(QStringLiteral("completa.db"));
    QProcess processo;
    Avvia(processo, Argomenti(completa));
    QElapsedTimer durata;
    durata.start();
    ASSERT_TRUE(processo.waitForFinished(300000));
    const qint64 ms = durata.elapsed();
    const Azienda attesa = Leggi(completa);
    EXPECT_TRUE(attesa.lock.isEmpty());
    EXPECT_EQ(attesa.sbilanciate, 0);
    for (const QString& n : daContabilizzare) ASSERT_TRUE(attesa.fatture[n].startsWith(u'C')) << n.toStdString();

    QSet<QString> fasiColpite;
    for (int decimi = 1; decimi <= 9; ++decimi) {
        SCOPED_TRACE(decimi);
        const QString file = Copia(QStringLiteral("interrotta%1.db").arg(decimi));
        QProcess interrotto;
        Avvia(interrotto, Argomenti(file));
        if (!interrotto.waitForFinished(int(ms * decimi / 10))) interrotto.kill();
        // A run may end on its own just as it is killed: then there is nothing left to wait for.
        if (interrotto.state() != QProcess::NotRunning) {
            ASSERT_TRUE(interrotto.waitForFinished(30000));
        }
        if (interrotto.exitStatus() != QProcess::CrashExit) continue;

        Azienda dopo = Leggi(file);
        ASSERT_LE(dopo.lock.size(), 1);
        for (auto it = dopo.lock.cbegin(); it != dopo.lock.cend(); ++it) {
            fasiColpite.insert(it.value());
            if (it.value() == u"0") {
                // Nothing of the invoice was written: the recovery only deletes the row.
                EXPECT_EQ(dopo.fatture[it.key()], prima.fatture[it.key()]);
                DbAzienda db;
                const QString conn = db.ApriConnessione(file);
                db.Execute(conn, QStringLiteral("DELETE FROM LockGest"));
                db.ChiudiConnessione(conn);
                continue;
            }
            QProcess ripresa;
            Avvia(ripresa, Argomenti(file) << it.key() << PuntoDiRipresa(it.value()));
            ASSERT_TRUE(ripresa.waitForFinished(60000));
            const Azienda ripresa_ = Leggi(file);
            EXPECT_EQ(ripresa_.fatture[it.key()], attesa.fatture[it.key()]) << "fase " << it.value().toStdString();
            EXPECT_TRUE(ripresa_.lock.isEmpty());
        }
        dopo = Leggi(file);
        for (const QString& n : daContabilizzare) {
            const QString stato = dopo.fatture[n];
            EXPECT_TRUE(stato == prima.fatture[n] || stato == attesa.fatture[n])
                << n.toStdString() << ": " << stato.toStdString() << " / " << attesa.fatture[n].toStdString();
        }
        // The rest of the run after the kill gives the uninterrupted result, progressives included.
        QProcess resto;
        Avvia(resto, Argomenti(file));
        ASSERT_TRUE(resto.waitForFinished(300000));
        const Azienda finale = Leggi(file);
        for (const QString& n : daContabilizzare) EXPECT_EQ(finale.fatture[n], attesa.fatture[n]) << n.toStdString();
        EXPECT_EQ(finale.progressivi, attesa.progressivi);
        EXPECT_EQ(finale.sbilanciate, 0);
        EXPECT_TRUE(finale.lock.isEmpty());
    }
    std::printf("fasi colpite: %s\n", qPrintable(QStringList(fasiColpite.begin(), fasiColpite.end()).join(u',')));
    EXPECT_FALSE(fasiColpite.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modo, Interruzione, ::testing::Values("A", "D"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
