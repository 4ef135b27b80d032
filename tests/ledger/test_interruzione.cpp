#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "schema/schema.h"
#include "tools/demogen/transitodemo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kAnno = 2026;
constexpr int kRegistrazioni = 250;

// The rows of a query on a company file, one line each.
QString Righe(const QString& file, const QString& sql)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const auto campi = rs.Fields(nome);
    QStringList righe;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        QStringList valori;
        for (const auto& campo : campi) {
            const QVariant v = rs.ValueNull(nome, campo.nome);
            valori << (v.isNull() ? QStringLiteral("-")
                       : v.userType() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2)
                                                            : v.toString());
        }
        righe << valori.join(u'|');
    }
    rs.Close(nome);
    db.ChiudiConnessione(conn);
    return righe.join(u'\n');
}

// What the tests compare: the ledger with its link to the invoice, the rows
// and VAT rows per registration, the open items and the progressives.
QString Stato(const QString& file)
{
    return Righe(file, "SELECT Anno, NumReg, NumRifFat FROM MovPnTes ORDER BY Anno, NumReg") + "\n#\n"
           + Righe(file, "SELECT NumReg, COUNT(*), SUM(Importo) FROM MovPnDett GROUP BY NumReg ORDER BY NumReg") + "\n#\n"
           + Righe(file, "SELECT NumReg, COUNT(*) FROM MovPnIva GROUP BY NumReg ORDER BY NumReg") + "\n#\n"
           + Righe(file, "SELECT NumProg, NumReg, NumProt, Rata, ImportoScad FROM Scadenze ORDER BY NumProg") + "\n#\n"
           + Righe(file, "SELECT PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, SaldoIniziale, ProgrDare, ProgrAvere"
                         " FROM PdcProg ORDER BY PartTipo, CoPartGruppo, CoPartMastro, CoPartConto")
           + "\n#\n" + Righe(file, "SELECT NumRif, Stato FROM FatTest ORDER BY NumRif") + "\n#\n"
           + Righe(file, "SELECT COUNT(*) FROM MovPnDettFatt") + "|" + Righe(file, "SELECT COUNT(*) FROM LockGest");
}

// Registrations half in the ledger or half in transit, and progressives that
// differ from the sum of the ledger rows: each a line, empty when sound.
QString Incoerenze(const QString& file)
{
    return Righe(file,
                 "SELECT 'transito parziale', NumReg FROM MovPnDettFatt GROUP BY NumReg HAVING COUNT(*) <> 3"
                 " UNION ALL SELECT 'transito senza iva', d.NumReg FROM MovPnDettFatt d WHERE d.RigReg = 1"
                 " AND NOT EXISTS (SELECT 1 FROM MovPnIvaFatt i WHERE i.Anno = d.Anno AND i.NumReg = d.NumReg)"
                 " UNION ALL SELECT 'in prima nota e in transito', t.NumRifFat FROM MovPnTes t"
                 " WHERE EXISTS (SELECT 1 FROM MovPnDettFatt d WHERE d.Anno = t.Anno AND d.NumReg = t.NumRifFat)"
                 " UNION ALL SELECT 'prima nota parziale', t.NumReg FROM MovPnTes t WHERE (SELECT COUNT(*) FROM MovPnDett d"
                 " WHERE d.Anno = t.Anno AND d.NumReg = t.NumReg) <> 3 OR NOT EXISTS (SELECT 1 FROM MovPnIva i"
                 " WHERE i.Anno = t.Anno AND i.NumReg = t.NumReg)"
                 " UNION ALL SELECT 'senza scadenze', t.NumReg FROM MovPnTes t WHERE NOT EXISTS (SELECT 1 FROM Scadenze s"
                 " WHERE s.NumReg = t.NumReg)"
                 " UNION ALL SELECT 'scadenze orfane', s.NumReg FROM Scadenze s WHERE NOT EXISTS (SELECT 1 FROM MovPnTes t"
                 " WHERE t.NumReg = s.NumReg)"
                 " UNION ALL SELECT 'progressivi', p.CoPartConto FROM PdcProg p WHERE ABS(p.ProgrDare - COALESCE((SELECT"
                 " SUM(d.Importo) FROM MovPnDett d WHERE d.TipoPartita = p.PartTipo AND d.GruppoPartita = p.CoPartGruppo"
                 " AND d.MastroPartita = p.CoPartMastro AND d.ContoPartita = p.CoPartConto AND d.DareAvere = 'D'), 0))"
                 " > 0.001 OR ABS(p.ProgrAvere - COALESCE((SELECT SUM(d.Importo) FROM MovPnDett d WHERE d.TipoPartita ="
                 " p.PartTipo AND d.GruppoPartita = p.CoPartGruppo AND d.MastroPartita = p.CoPartMastro AND"
                 " d.ContoPartita = p.CoPartConto AND d.DareAvere <> 'D'), 0)) > 0.001"
                 " UNION ALL SELECT 'fattura ripristinata con prima nota', f.NumRif FROM FatTest f WHERE f.Stato = 'S'"
                 " AND EXISTS (SELECT 1 FROM MovPnTes t WHERE t.NumRifFat = f.NumRif)"
                 " UNION ALL SELECT 'fattura contabilizzata senza prima nota e senza blocco', f.NumRif FROM FatTest f"
                 " WHERE f.Stato = 'C' AND NOT EXISTS (SELECT 1 FROM MovPnTes t WHERE t.NumRifFat = f.NumRif)"
                 " AND NOT EXISTS (SELECT 1 FROM MovPnDettFatt d WHERE d.NumReg = f.NumRif)"
                 " AND NOT EXISTS (SELECT 1 FROM LockGest l WHERE l.Tipo = 'F' AND l.NumReg = f.NumRif)");
}

class InterruzioneContabilitaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cartella = new QTemporaryDir;
        QFile(File("base.db")).open(QIODevice::WriteOnly);
        DbAzienda db;
        const QString conn = db.ApriConnessione(File("base.db"));
        {
            QSqlDatabase sql = db.Database(conn);
            ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
            PreparaAziendaTransito(sql, Dialetto::Sqlite, kAnno, kRegistrazioni);
        }
        db.ChiudiConnessione(conn);
    }
    static void TearDownTestSuite()
    {
        delete cartella;
        cartella = nullptr;
    }
    static QString File(const QString& nome) { return cartella->filePath(nome); }
    static QString Copia(const QString& da, const QString& nome)
    {
        QFile::remove(File(nome));
        QFile::copy(File(da), File(nome));
        return File(nome);
    }
    // Runs the process to its end; returns its standard output.
    static QString Esegui(const QString& file, const QStringList& argomenti)
    {
        QProcess processo;
        processo.start(QStringLiteral(CARDELLO_CONTABILITA_PROCESSO), QStringList{file} + argomenti);
        EXPECT_TRUE(processo.waitForFinished(300000));
        return QString::fromLocal8Bit(processo.readAllStandardOutput());
    }
    // Kills the process at growing fractions of the time `ms` of an undisturbed
    // run, and checks each copy with `verifica`.
    static void Interrompi(const QString& da, const QStringList& argomenti, qint64 ms,
                           const std::function<void(const QString&)>& verifica)
    {
        int uccisi = 0;
        for (int decimi = 1; decimi <= 9; decimi += 2) {
            SCOPED_TRACE(decimi);
            const QString file = Copia(da, QStringLiteral("interrotta%1.db").arg(decimi));
            QProcess processo;
            processo.start(QStringLiteral(CARDELLO_CONTABILITA_PROCESSO), QStringList{file} + argomenti);
            ASSERT_TRUE(processo.waitForReadyRead(30000));
            if (!processo.waitForFinished(int(ms * decimi / 10))) processo.kill();
            if (processo.state() != QProcess::NotRunning) {
                ASSERT_TRUE(processo.waitForFinished(30000));
            }
            if (processo.exitStatus() != QProcess::CrashExit) continue;
            ++uccisi;
            verifica(file);
        }
        EXPECT_GE(uccisi, 3) << "run too short to be cut (" << ms << " ms)";
    }
    static inline QTemporaryDir* cartella = nullptr;
};

TEST_F(InterruzioneContabilitaTest, TrasferimentoUccisoERipreso)
{
    const QString completa = Copia("base.db", "trasferita.db");
    QElapsedTimer durata;
    durata.start();
    ASSERT_TRUE(Esegui(completa, {"trasferisci", QString::number(kAnno)}).contains("fine 0"));
    const qint64 ms = durata.elapsed();
    const QString atteso = Stato(completa);
    ASSERT_EQ(Righe(completa, "SELECT COUNT(*) FROM MovPnTes"), QString::number(kRegistrazioni));
    EXPECT_EQ(Incoerenze(completa), "");

    Interrompi("base.db", {"trasferisci", QString::number(kAnno)}, ms, [&](const QString& file) {
        EXPECT_EQ(Incoerenze(file), "");
        EXPECT_TRUE(Esegui(file, {"trasferisci", QString::number(kAnno)}).contains("fine 0"));
        EXPECT_EQ(Stato(file), atteso);
        EXPECT_EQ(Righe(file, "SELECT COUNT(*) FROM MovPnTesFatt"), "0");
    });
}

TEST_F(InterruzioneContabilitaTest, DecontabilizzazioneUccisaERipresa)
{
    const QString trasferita = Copia("base.db", "dacontabilizzare.db");
    ASSERT_TRUE(Esegui(trasferita, {"trasferisci", QString::number(kAnno)}).contains("fine 0"));
    const QString progressiviPrima =
        Righe(trasferita, "SELECT CoPartConto FROM PdcProg ORDER BY PartTipo, CoPartGruppo, CoPartMastro, CoPartConto");

    const QString completa = Copia("dacontabilizzare.db", "decontabilizzata.db");
    QElapsedTimer durata;
    durata.start();
    ASSERT_TRUE(Esegui(completa, {"decontabilizza", QString::number(kAnno)}).contains("fine 0"));
    const qint64 ms = durata.elapsed();
    const QString atteso = Stato(completa);
    EXPECT_EQ(Righe(completa, "SELECT COUNT(*) FROM MovPnTes") + Righe(completa, "SELECT COUNT(*) FROM Scadenze")
                  + Righe(completa, "SELECT COUNT(*) FROM FatTest WHERE Stato = 'C'"),
              "000");

    Interrompi("dacontabilizzare.db", {"decontabilizza", QString::number(kAnno)}, ms, [&](const QString& file) {
        EXPECT_EQ(Incoerenze(file), "");
        // Left behind: the invoice's lock at a phase, and the child locks it took.
        EXPECT_EQ(Righe(file, "SELECT COUNT(*) FROM LockGest l WHERE NOT (l.Tipo = 'F' AND l.Stato IN ('0', '7', '8', '9', 'A'))"
                              " AND NOT (l.Tipo IN ('T', 'C') AND EXISTS (SELECT 1 FROM LockGest p WHERE p.Tipo = 'F'"
                              " AND p.NumReg = l.PadreNumReg))"),
                  "0");
        // The recovery: a lock at "0" is only deleted, a later phase is resumed.
        const QString bloccate = Righe(file, "SELECT NumReg, Stato FROM LockGest WHERE Tipo = 'F'");
        for (const QString& riga : bloccate.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList campi = riga.split(u'|');
            if (campi.value(1) == QLatin1String("0")) {
                DbAzienda db;
                const QString conn = db.ApriConnessione(file);
                db.Execute(conn, QStringLiteral("DELETE FROM LockGest WHERE (Tipo = 'F' AND NumReg = %1)"
                                                " OR (PadreTipo = 'F' AND PadreNumReg = %1)")
                                     .arg(campi.value(0)));
                db.ChiudiConnessione(conn);
            } else {
                EXPECT_TRUE(Esegui(file, {"decontabilizza", QString::number(kAnno), campi.value(0)}).contains("fine 0"));
            }
        }
        EXPECT_TRUE(Esegui(file, {"decontabilizza", QString::number(kAnno)}).contains("fine 0"));
        EXPECT_EQ(Stato(file), atteso);
        EXPECT_EQ(Righe(file, "SELECT CoPartConto FROM PdcProg ORDER BY PartTipo, CoPartGruppo, CoPartMastro, CoPartConto"),
                  progressiviPrima);
        EXPECT_EQ(Righe(file, "SELECT COUNT(*) FROM PdcProg"
                              " WHERE ABS(ProgrDare) + ABS(ProgrAvere) + ABS(SaldoIniziale) > 0.001"),
                  "0");
    });
}

}  // namespace
