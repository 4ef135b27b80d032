// Two workstations post different invoices of one year in mode "D" at once
// on a PostgreSQL company: the invoices by one, the credit notes by the
// other (each with the causal of the other kind unset). Each transfer moves
// whatever is in transit, the other's entries included.

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "schema/schema.h"
#include "tests/posting/puntoripresa.h"
#include "tests/support/databaseprova.h"
#include "tools/demogen/generatore.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

constexpr int kAnno = 2023;

class Concorrenza : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(Motore::Postgres)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        m_prova = std::make_unique<DatabaseProva>(Motore::Postgres);
        QSqlDatabase sql = m_prova->Db().Database(m_prova->Conn());
        ApplicaSchemaAzienda(sql, Dialetto::Postgres);
        ApplicaSchemaMenu(sql, Dialetto::Postgres);
        OpzioniDemo opzioni;
        opzioni.azienda = m_prova->NomeDb();
        opzioni.documenti = 400;
        opzioni.anno = kAnno;
        GeneraAziendaDemo(sql, Dialetto::Postgres, opzioni);
        GeneraMenuDemo(sql, Dialetto::Postgres, opzioni);
        Esegui(QStringLiteral("DELETE FROM LockGest"));
        // The causal of each invoice comes from the run's parameters; half of
        // the printed invoices become credit notes.
        Esegui(QStringLiteral("UPDATE FattDocumenti SET Causale = NULL"));
        Esegui(
            QStringLiteral("UPDATE FatTest SET FattDocumento = 'NC' WHERE Anno = %1 AND Stato = 'S' AND NumRif % 2 = 0")
                .arg(kAnno));
    }

    void Esegui(const QString& sql) { m_prova->Db().Execute(m_prova->Conn(), sql); }
    QString Valore(const QString& sql)
    {
        RecDat rs;
        const QString nome = rs.Open(m_prova->Db(), m_prova->Conn(), QString(), sql, false, RsSolaLettura);
        const QString valore = rs.NoRecords(nome) ? QString() : rs.Value(nome, rs.Fields(nome).first().nome).toString();
        rs.Close(nome);
        return valore;
    }
    // "key" -> "value" from a query giving columns k and v.
    QMap<QString, QString> PerChiave(const QString& sql)
    {
        QMap<QString, QString> valori;
        RecDat rs;
        const QString nome = rs.Open(m_prova->Db(), m_prova->Conn(), QString(), sql, false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome))
            valori[rs.Value(nome, "k").toString()] = rs.Value(nome, "v").toString();
        rs.Close(nome);
        return valori;
    }
    // Per account: the progressives' movement and the ledger rows' totals, both "dare/avere".
    QMap<QString, QString> Progressivi()
    {
        return PerChiave(
            QStringLiteral("SELECT PartTipo || CoPartGruppo || CoPartMastro || CoPartConto AS k, "
                           "ROUND(SUM(ProgrDare), 2) || '/' || ROUND(SUM(ProgrAvere), 2) AS v FROM PdcProg "
                           "WHERE Anno = %1 GROUP BY PartTipo, CoPartGruppo, CoPartMastro, CoPartConto")
                .arg(kAnno));
    }
    QMap<QString, QString> RigheLibro()
    {
        return PerChiave(
            QStringLiteral("SELECT d.TipoPartita || d.GruppoPartita || d.MastroPartita || d.ContoPartita AS k, "
                           "ROUND(SUM(CASE WHEN d.DareAvere = 'D' THEN d.Importo ELSE 0 END), 2) || '/' || "
                           "ROUND(SUM(CASE WHEN d.DareAvere = 'A' THEN d.Importo ELSE 0 END), 2) AS v "
                           "FROM MovPnDett d WHERE d.Anno = %1 "
                           "GROUP BY d.TipoPartita, d.GruppoPartita, d.MastroPartita, d.ContoPartita")
                .arg(kAnno));
    }
    QStringList Argomenti(const QStringList& altri = {}) const
    {
        return QStringList{m_prova->NomeDb(), "D", "N", QString::number(kAnno)} + altri;
    }

    std::unique_ptr<DatabaseProva> m_prova;
};

TEST_F(Concorrenza, FattureENoteDiCreditoContabilizzateInsieme)
{
    const QString daContabilizzare =
        Valore(QStringLiteral("SELECT COUNT(*) FROM FatTest WHERE Anno = %1 AND Stato = 'S'").arg(kAnno));
    ASSERT_GT(daContabilizzare.toInt(), 50);
    const QString noteDiCredito =
        Valore(QStringLiteral("SELECT COUNT(*) FROM FatTest WHERE Anno = %1 AND Stato = 'S' AND FattDocumento = 'NC'")
                   .arg(kAnno));
    ASSERT_GT(noteDiCredito.toInt(), 20);
    const QStringList numeri =
        PerChiave(
            QStringLiteral("SELECT NumRif AS k, Stato AS v FROM FatTest WHERE Anno = %1 AND Stato = 'S'").arg(kAnno))
            .keys();
    // What the progressives held before, against the ledger rows that were there.
    const QMap<QString, QString> progressiviPrima = Progressivi();
    const QMap<QString, QString> righePrima = RigheLibro();

    QProcess fatture, note;
    QElapsedTimer orologio;
    orologio.start();
    fatture.start(QStringLiteral(CARDELLO_CONTABILIZZAZIONE_PROCESSO), Argomenti({"CauCon.CausNC="}));
    note.start(QStringLiteral(CARDELLO_CONTABILIZZAZIONE_PROCESSO), Argomenti({"CauCon.CausFatt="}));
    for (QProcess* p : {&fatture, &note}) {
        ASSERT_TRUE(p->waitForFinished(900000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        std::printf("%s finita dopo %lld ms\n", p == &fatture ? "fatture" : "note di credito",
                    static_cast<long long>(orologio.elapsed()));
    }
    std::printf("da contabilizzare: %s, di cui note di credito %s\n", qPrintable(daContabilizzare),
                qPrintable(noteDiCredito));
    const QString uscite = QString::fromLocal8Bit(fatture.readAll() + note.readAll());

    // An invoice that failed (a number taken meanwhile by the other
    // workstation, or a deadlock between the two transfers) was rolled back
    // and is resumed from its phase; its run stopped there, so the operator
    // then launches the posting again for the invoices after it.
    const QMap<QString, QString> lock =
        PerChiave(QStringLiteral("SELECT NumReg AS k, Stato AS v FROM LockGest WHERE Tipo = 'F' AND Gestione = '4'"));
    for (auto it = lock.cbegin(); it != lock.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString() + " fase " + it.value().toStdString());
        std::printf("fattura %s interrotta alla fase %s\n", qPrintable(it.key()), qPrintable(it.value()));
        if (it.value() == u"0") {
            Esegui(QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'F' AND NumReg = ") + it.key());
            continue;
        }
        QProcess ripresa;
        ripresa.start(
            QStringLiteral(CARDELLO_CONTABILIZZAZIONE_PROCESSO),
            QStringList{m_prova->NomeDb(), "D", "N", QString::number(kAnno), it.key(), PuntoDiRipresa(it.value())});
        ASSERT_TRUE(ripresa.waitForFinished(600000));
    }
    if (!lock.isEmpty()) {
        QProcess resto;
        resto.start(QStringLiteral(CARDELLO_CONTABILIZZAZIONE_PROCESSO), Argomenti());
        ASSERT_TRUE(resto.waitForFinished(600000));
    }
    std::printf("ripresi dopo un errore: %lld\n", static_cast<long long>(lock.size()));

    EXPECT_EQ(Valore(QStringLiteral("SELECT COUNT(*) FROM FatTest WHERE Anno = %1 AND Stato = 'S'").arg(kAnno)), "0")
        << uscite.toStdString();
    EXPECT_EQ(Valore(QStringLiteral("SELECT COUNT(*) FROM LockGest")), "0");
    EXPECT_EQ(Valore(QStringLiteral("SELECT COUNT(*) FROM MovPnTesFatt WHERE Anno = %1").arg(kAnno)), "0");
    // Each invoice posted here has one main registration in the ledger, the one its header names.
    EXPECT_EQ(Valore(QStringLiteral("SELECT COUNT(*) FROM (SELECT AnnoFat, NumRifFat FROM MovPnTes WHERE AnnoFat = %1 "
                                    "AND IvaPerCassa IS NOT NULL GROUP BY AnnoFat, NumRifFat HAVING COUNT(*) > 1) x")
                         .arg(kAnno)),
              "0");
    EXPECT_EQ(
        Valore(
            QStringLiteral(
                "SELECT COUNT(*) FROM FatTest f WHERE f.Anno = %1 AND f.NumRif IN (%2) AND NOT EXISTS (SELECT 1 FROM "
                "MovPnTes t WHERE t.AnnoFat = f.Anno AND t.NumRifFat = f.NumRif AND t.IvaPerCassa IS "
                "NOT NULL AND t.Anno = f.AnnoCont AND t.NumReg = f.NumCont)")
                .arg(kAnno)
                .arg(numeri.join(u','))),
        "0");
    // Every registration balances; the progressives moved by what the ledger received.
    EXPECT_EQ(
        Valore(QStringLiteral("SELECT COUNT(*) FROM (SELECT Anno, NumReg FROM MovPnDett GROUP BY Anno, NumReg HAVING "
                              "ABS(SUM(CASE WHEN DareAvere = 'D' THEN Importo ELSE -Importo END)) > 0.00001) x")),
        "0");
    const QMap<QString, QString> progressiviDopo = Progressivi();
    const QMap<QString, QString> righeDopo = RigheLibro();
    const auto movimento = [](const QString& dopo, const QString& prima) {
        const QStringList d = dopo.split(u'/'), p = prima.isEmpty() ? QStringList{"0", "0"} : prima.split(u'/');
        return QString::number(d.value(0).toDouble() - p.value(0).toDouble(), 'f', 2) + u'/'
               + QString::number(d.value(1).toDouble() - p.value(1).toDouble(), 'f', 2);
    };
    for (auto it = righeDopo.cbegin(); it != righeDopo.cend(); ++it)
        EXPECT_EQ(movimento(progressiviDopo.value(it.key()), progressiviPrima.value(it.key())),
                  movimento(it.value(), righePrima.value(it.key())))
            << it.key().toStdString();
}

}  // namespace
