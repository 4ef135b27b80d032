/*
 * Kills the accounting process partway through its work on copies of a company file, then checks
 * that what is left is consistent and that finishing the work gives the same state as a run that
 * was never cut. The fixture builds one base company for the suite, and Interrompi hands each cut
 * copy to the check a test passes in. That check looks for contradictions with Incoerenze, resumes
 * the work through Esegui and compares Stato with the uninterrupted copy. The un-posting tests
 * first call Riprendi, which settles the locks left over.
 */
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/interruzione.h"
#include "tests/support/sugiornale.h"
#include "tools/demogen/transitodemo.h"

#include <QProcess>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kAnno = 2026;
// More than one page of the runs' selections, so that both cross a page.
constexpr int kRegistrazioni = 520;

// The rows of a query on a company file, one line each.
QString Righe(const QString& file, const QString& sql)
{
    // Each query has a connection of its own, closed before returning, so none stays open here
    // while a process works on the file. No rows give an empty string.
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const auto campi = rs.Fields(nome);
    QStringList righe;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        QStringList valori;
        for (const auto& campo : campi) {
            // Null becomes "-" so that it differs from an empty text, and doubles get two decimals
            // so that tiny binary differences vanish: 0.1 + 0.2 and 0.3 both read "0.30".
            const QVariant v = rs.ValueNull(nome, campo.nome);
            valori << (v.isNull()                          ? QStringLiteral("-")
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
    // The row queries are ordered because the texts are compared whole and SQL promises no order
    // otherwise. The "#" lines also keep the result from ever being empty, so the tests can use an
    // empty `atteso` to mean "not taken yet".
    return Righe(file, "SELECT Anno, NumReg, NumRifFat FROM MovPnTes ORDER BY Anno, NumReg") + "\n#\n"
           + Righe(file, "SELECT NumReg, COUNT(*), SUM(Importo) FROM MovPnDett GROUP BY NumReg ORDER BY NumReg")
           + "\n#\n" + Righe(file, "SELECT NumReg, COUNT(*) FROM MovPnIva GROUP BY NumReg ORDER BY NumReg") + "\n#\n"
           + Righe(file, "SELECT NumProg, NumReg, NumProt, Rata, ImportoScad FROM Scadenze ORDER BY NumProg") + "\n#\n"
           + Righe(file,
                   "SELECT PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, SaldoIniziale, ProgrDare, ProgrAvere"
                   " FROM PdcProg ORDER BY PartTipo, CoPartGruppo, CoPartMastro, CoPartConto")
           + "\n#\n" + Righe(file, "SELECT NumRif, Stato FROM FatTest ORDER BY NumRif") + "\n#\n"
           + Righe(file, "SELECT COUNT(*) FROM MovPnDettFatt") + "|" + Righe(file, "SELECT COUNT(*) FROM LockGest");
}

// Registrations half in the ledger or half in transit, and progressives that
// differ from the sum of the ledger rows: each a line, empty when sound.
QString Incoerenze(const QString& file)
{
    // The branches share two columns, a label and a number: registration 17 with two transit rows
    // reads "transito parziale|17". They count on three detail rows per registration and on a
    // transit entry numbered like its invoice, as the third branch matches d.NumReg with
    // t.NumRifFat. Without COALESCE, an account with ProgrDare 50 and no ledger rows would compare
    // with null and drop out unseen. A posted invoice with neither ledger nor transit rows is
    // accepted while its 'F' lock exists.
    return Righe(
        file,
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

// The base company is built once for the suite and the tests change copies of it, so a killed
// process cannot spoil the start of the next cut.
class InterruzioneContabilitaTest : public SuGiornale {
protected:
    static void SetUpTestSuite()
    {
        azienda = std::make_unique<AziendaSuFile>();
        azienda->Crea(QStringLiteral("base.db")).Scrivi([](QSqlDatabase& sql) {
            PreparaAziendaTransito(sql, Dialetto::Sqlite, kAnno, kRegistrazioni);
        });
    }
    static void TearDownTestSuite() { azienda.reset(); }
    static QString File(const QString& nome) { return azienda->Percorso(nome); }
    static QString Copia(const QString& da, const QString& nome) { return azienda->Copia(nome, File(da)); }
    // Runs the process to its end; returns its standard output.
    static QString Esegui(const QString& file, const QStringList& argomenti)
    {
        // Waits up to five minutes; a timeout records a failure without stopping the test, and the
        // destructor of QProcess then kills the process. Callers look for "fine 0" in the returned
        // text to know that the work was completed.
        QProcess processo;
        processo.start(QStringLiteral(CARDELLO_CONTABILITA_PROCESSO), QStringList{file} + argomenti);
        EXPECT_TRUE(processo.waitForFinished(300000));
        return QString::fromLocal8Bit(processo.readAllStandardOutput());
    }
    // Runs the process undisturbed on a copy of `da`, whose path `completa`
    // receives, then kills it at growing fractions of that time on fresh copies
    // and checks each with `verifica`, until three kills fell inside a transaction.
    static void Interrompi(const QString& da, const QStringList& argomenti, QString& completa,
                           const std::function<void(const QString&)>& verifica)
    {
        qint64 ms = -1;
        // Step 0 is the undisturbed run, the later ones are the cuts: 3 gives "interrotta3.db".
        const auto copia = [&](int decimi) {
            return Copia(da,
                         decimi == 0 ? QStringLiteral("completa.db") : QStringLiteral("interrotta%1.db").arg(decimi));
        };
        // Set before the cuts start, because the tests' checks read `completa` by reference while
        // InterrompiAFrazioni is still running.
        completa = File(QStringLiteral("completa.db"));
        const int interrotte =
            InterrompiAFrazioni(QStringLiteral(CARDELLO_CONTABILITA_PROCESSO), copia, verifica, ms, argomenti, 3);
        // `ms` keeps its -1 if no time was measured. A failed ASSERT leaves only this function;
        // the calling test goes on with its last checks.
        ASSERT_GE(ms, 0) << "the undisturbed run did not end";
        EXPECT_GE(interrotte, 3) << "run too short to be cut (" << ms << " ms)";
    }
    // What a killed un-posting may leave behind, checked, then the recovery:
    // a lock at "0" is only deleted (with its child locks), a later phase is resumed.
    static void Riprendi(const QString& file)
    {
        EXPECT_EQ(Incoerenze(file), "");
        // Counts the locks that are not expected: an 'F' lock must be in one of the listed phases,
        // and a 'T' or 'C' lock must still have its parent 'F' lock.
        EXPECT_EQ(
            Righe(file,
                  "SELECT COUNT(*) FROM LockGest l WHERE NOT (l.Tipo = 'F' AND l.Stato IN ('0', '7', '8', '9', 'A'))"
                  " AND NOT (l.Tipo IN ('T', 'C') AND EXISTS (SELECT 1 FROM LockGest p WHERE p.Tipo = 'F'"
                  " AND p.NumReg = l.PadreNumReg))"),
            "0");
        // The locks are read into text first, so no selection is open while the loop deletes rows
        // and starts processes. With no locks, SkipEmptyParts gives no turns; a plain split would
        // give one empty row and start the process with an empty number.
        const QString bloccate = Righe(file, "SELECT NumReg, Stato FROM LockGest WHERE Tipo = 'F'");
        for (const QString& riga : bloccate.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList campi = riga.split(u'|');
            if (campi.value(1) == QLatin1String("0")) {
                DbAzienda db;
                const QString conn = db.ApriConnessione(file);
                // Both %1 get the same number: for "37|0", lock 37 and the locks naming it as
                // parent go in one statement, so no child is left without its parent.
                db.Execute(conn, QStringLiteral("DELETE FROM LockGest WHERE (Tipo = 'F' AND NumReg = %1)"
                                                " OR (PadreTipo = 'F' AND PadreNumReg = %1)")
                                     .arg(campi.value(0)));
                db.ChiudiConnessione(conn);
            } else {
                EXPECT_TRUE(
                    Esegui(file, {"decontabilizza", QString::number(kAnno), campi.value(0)}).contains("fine 0"));
            }
        }
    }
    static inline std::unique_ptr<AziendaSuFile> azienda;
};

TEST_P(InterruzioneContabilitaTest, TrasferimentoUccisoERipreso)
{
    const QStringList trasferisci{"trasferisci", QString::number(kAnno)};
    QString completa, atteso;
    Interrompi("base.db", trasferisci, completa, [&](const QString& file) {
        if (atteso.isEmpty()) atteso = Stato(completa);
        EXPECT_EQ(Incoerenze(file), "");
        // A cut transfer needs no repair step: the same command, run again, has to finish it
        // without doubling what was already moved.
        EXPECT_TRUE(Esegui(file, trasferisci).contains("fine 0"));
        EXPECT_EQ(Stato(file), atteso);
        // Stato counts the transit detail rows but not their headers, so these are checked here.
        EXPECT_EQ(Righe(file, "SELECT COUNT(*) FROM MovPnTesFatt"), "0");
    });
    // Equality with `atteso` would also hold if both runs went wrong alike, so the result itself
    // is fixed here: 520 ledger headers and none in transit.
    EXPECT_EQ(Righe(completa, "SELECT COUNT(*) FROM MovPnTes"), QString::number(kRegistrazioni));
    EXPECT_EQ(Righe(completa, "SELECT COUNT(*) FROM MovPnTesFatt"), "0");
    EXPECT_EQ(Incoerenze(completa), "");
}

TEST_P(InterruzioneContabilitaTest, DecontabilizzazioneUccisaERipresa)
{
    const QString trasferita = Copia("base.db", "dacontabilizzare.db");
    ASSERT_TRUE(Esegui(trasferita, {"trasferisci", QString::number(kAnno)}).contains("fine 0"));
    // Keeps the accounts, not their amounts: un-posting must bring the progressives to zero but
    // leave their rows in place.
    const QString progressiviPrima =
        Righe(trasferita, "SELECT CoPartConto FROM PdcProg ORDER BY PartTipo, CoPartGruppo, CoPartMastro, CoPartConto");

    const QStringList decontabilizza{"decontabilizza", QString::number(kAnno)};
    QString completa, atteso;
    Interrompi("dacontabilizzare.db", decontabilizza, completa, [&](const QString& file) {
        if (atteso.isEmpty()) atteso = Stato(completa);
        Riprendi(file);
        EXPECT_TRUE(Esegui(file, decontabilizza).contains("fine 0"));
        EXPECT_EQ(Stato(file), atteso);
        EXPECT_EQ(
            Righe(file, "SELECT CoPartConto FROM PdcProg ORDER BY PartTipo, CoPartGruppo, CoPartMastro, CoPartConto"),
            progressiviPrima);
        // Absolute values are added so that opposite amounts cannot cancel out: 50 and -50 give
        // 100, not 0.
        EXPECT_EQ(Righe(file,
                        "SELECT COUNT(*) FROM PdcProg"
                        " WHERE ABS(ProgrDare) + ABS(ProgrAvere) + ABS(SaldoIniziale) > 0.001"),
                  "0");
    });
    // Four counts joined as text: "0000" needs each of them to be zero, while three locks left
    // would read "0003".
    EXPECT_EQ(Righe(completa, "SELECT COUNT(*) FROM MovPnTes") + Righe(completa, "SELECT COUNT(*) FROM Scadenze")
                  + Righe(completa, "SELECT COUNT(*) FROM FatTest WHERE Stato = 'C'")
                  + Righe(completa, "SELECT COUNT(*) FROM LockGest"),
              "0000");
}

// Invoices whose entry is still in transit: each killed un-posting leaves
// every invoice with its whole transit entry or without any, never a header
// alone nor a printed invoice with rows.
TEST_P(InterruzioneContabilitaTest, DecontabilizzazioneDelTransitoUccisaERipresa)
{
    const QStringList decontabilizza{"decontabilizza", QString::number(kAnno)};
    QString completa, atteso;
    Interrompi("base.db", decontabilizza, completa, [&](const QString& file) {
        if (atteso.isEmpty()) atteso = Stato(completa);
        EXPECT_EQ(Righe(file,
                        "SELECT COUNT(*) FROM MovPnTesFatt t WHERE NOT EXISTS (SELECT 1 FROM MovPnDettFatt d"
                        " WHERE d.Anno = t.Anno AND d.NumReg = t.NumReg)"),
                  "0");
        // A cut between the two changes shows up here if an invoice went back to 'S' before its
        // transit header was gone.
        EXPECT_EQ(Righe(file,
                        "SELECT COUNT(*) FROM FatTest f WHERE f.Stato = 'S' AND EXISTS (SELECT 1 FROM MovPnTesFatt t"
                        " WHERE t.AnnoFat = f.Anno AND t.NumRifFat = f.NumRif)"),
                  "0");
        Riprendi(file);
        EXPECT_TRUE(Esegui(file, decontabilizza).contains("fine 0"));
        EXPECT_EQ(Stato(file), atteso);
    });
    EXPECT_EQ(Righe(completa, "SELECT COUNT(*) FROM MovPnTesFatt")
                  + Righe(completa, "SELECT COUNT(*) FROM MovPnIvaFatt")
                  + Righe(completa, "SELECT COUNT(*) FROM FatTest WHERE Stato = 'C'")
                  + Righe(completa, "SELECT COUNT(*) FROM LockGest"),
              "0000");
}

// GoogleTest runs a TEST_P only through an instantiation, so the tests above depend on this line.
ISTANZIA_SU_GIORNALI(InterruzioneContabilitaTest);

}  // namespace
