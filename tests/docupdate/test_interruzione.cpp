#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/interruzione.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QMap>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kAnno = 2024;

// The rows of a query, each as "value|value|...", numbers to four decimals.
QStringList Righe(const QString& file, const QString& sql)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const QList<CampoTabella> campi = rs.Fields(nome);
    QStringList righe;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        QStringList valori;
        for (const CampoTabella& campo : campi) {
            const QVariant v = rs.ValueNull(nome, campo.nome);
            valori << (v.typeId() == QMetaType::Double
                           ? QString::number(std::round(v.toDouble() * 10000) / 10000, 'f', 4)
                           : v.toString());
        }
        righe << valori.join(u'|');
    }
    rs.Close(nome);
    db.ChiudiConnessione(conn);
    return righe;
}

class Interruzione : public ::testing::Test {
protected:
    // The base company: the schema, then what `genera` writes.
    void Crea(const std::function<void(QSqlDatabase&)>& genera)
    {
        m_azienda.Crea(QStringLiteral("base.db")).Scrivi(genera);
    }
    void Crea(const OpzioniAggiornamento& opzioni)
    {
        Crea([&](QSqlDatabase& sql) { GeneraAziendaAggiornamento(sql, Dialetto::Sqlite, opzioni); });
    }
    QString Base() const { return m_azienda.File(); }
    QString Copia(const QString& nome) const { return m_azienda.Copia(nome); }
    // Runs the driver on `file`; with `ms` above 0 kills it that long after
    // the run started. True when it was killed; `durata` receives how long it ran.
    static bool Esegui(const QString& file, const QStringList& lavoro, qint64 ms = 0, qint64* durata = nullptr)
    {
        return EseguiOInterrompi(QStringLiteral(CARDELLO_DOCUPDATE_PROCESSO), QStringList{file} + lavoro, ms, durata);
    }
    // Kills the run at each of `decimi` tenths of `ms` on a fresh copy and
    // checks each copy the kill fell on before the run ended with `verifica`:
    // how many did. A run that ends before its kill has timed the machine as
    // it is now, which a shared machine changes at will: that tenth is tried
    // again, a few times, on the time of the run that just ended.
    int UccisioniNelTempo(const QStringList& lavoro, qint64 ms, const QList<int>& decimi,
                          const std::function<void(const QString& file)>& verifica) const
    {
        int interrotte = 0;
        for (const int d : decimi) {
            SCOPED_TRACE(d);
            for (int prova = 0; prova < 3; ++prova) {
                const QString file = Copia(QStringLiteral("interrotta.db"));
                qint64 durata = 0;
                if (!Esegui(file, lavoro, ms * d / 10, &durata)) {
                    ms = durata;
                    continue;
                }
                ++interrotte;
                verifica(file);
                break;
            }
        }
        return interrotte;
    }
    // Holds the run before its commits that write at 1, 5 and 9 tenths of
    // those of a whole run, kills it there and checks each copy with `verifica`.
    int FermateAlleConferme(const QStringList& lavoro, const std::function<void(const QString& file)>& verifica) const
    {
        return InterrompiAlleConferme(
            QStringLiteral(CARDELLO_DOCUPDATE_PROCESSO),
            [this](int decimi) { return Copia(QStringLiteral("fermata%1.db").arg(decimi)); }, verifica, {1, 5, 9},
            lavoro);
    }
    static qint64 Durata(const QString& file, const QStringList& lavoro)
    {
        qint64 durata = 0;
        Esegui(file, lavoro, 0, &durata);
        return durata;
    }

    // A killed process loses nothing that the page cache holds, and the runs
    // are not slowed by the disk's flushes.
    AziendaSuFile m_azienda{AziendaSuFile::Cartella::Memoria};
};

const QString kTestateProvv = QStringLiteral("SELECT IdTest, Agente, TotMerceFatt FROM FattProvTes ORDER BY IdTest");
const QString kRigheProvv =
    QStringLiteral("SELECT IdTest, RigDet, Provvigione, ProvvigioneSub FROM FattProvDett ORDER BY IdTest, RigDet");
const QString kFase = QStringLiteral("SELECT Stato FROM LockGest");

TEST_F(Interruzione, ProvvigioniDiUnaFatturaGrandeTutteONessunaConLaLoroFase)
{
    Crea({.fatture = 1, .righe = 2000, .anno = kAnno, .dueAgentiPerRiga = true});
    const QStringList lavoro{QStringLiteral("provvigioni"), QString::number(kAnno), QStringLiteral("1")};
    const QString completa = Copia(QStringLiteral("completa.db"));
    const qint64 ms = Durata(completa, lavoro);
    const QStringList testate = Righe(completa, kTestateProvv);
    const QStringList righe = Righe(completa, kRigheProvv);
    ASSERT_EQ(testate.size(), 2);
    ASSERT_EQ(righe.size(), 4000);
    ASSERT_EQ(Righe(completa, kFase), QStringList({"F"}));

    const auto verifica = [&](const QString& file) {
        const QStringList fase = Righe(file, kFase);
        if (fase == QStringList({"F"})) {
            EXPECT_EQ(Righe(file, kTestateProvv), testate);
            EXPECT_EQ(Righe(file, kRigheProvv), righe);
        } else {
            EXPECT_EQ(fase, QStringList({"C"}));
            EXPECT_TRUE(Righe(file, kTestateProvv).isEmpty());
            EXPECT_TRUE(Righe(file, kRigheProvv).isEmpty());
        }
    };
    const int interrotte = UccisioniNelTempo(lavoro, ms, {1, 2, 3, 4, 5, 6, 7, 8, 9}, verifica);
    EXPECT_GT(FermateAlleConferme(lavoro, verifica), 0);
    EXPECT_GT(interrotte, 0) << "nessuna interruzione durante la creazione delle provvigioni (" << ms << " ms)";
}

const QString kTestate = QStringLiteral(
    "SELECT NumRif, Pagamento, TotMerce, TotSpese, TotIva, TotDocum, TotImpon FROM FatTest ORDER BY NumRif");
const QString kSpese = QStringLiteral("SELECT NumRif, Riga, Spesa, Importo FROM FatSpese ORDER BY NumRif, Riga");
const QString kLock = QStringLiteral("SELECT NumReg, Stato FROM LockGest ORDER BY NumReg");
const QString kLavoro = QStringLiteral("SELECT NumReg FROM DocDaElab ORDER BY NumReg");

TEST_F(Interruzione, ChiusuraUccisaLasciaOgniFatturaChiusaODaChiudereERichiudereFinisceComeUnaCorsaIntera)
{
    Crea({.fatture = 5000, .righe = 3, .anno = kAnno, .listaChiusura = true});
    const QStringList lavoro{QStringLiteral("chiusura"), QString::number(kAnno)};
    const QString completa = Copia(QStringLiteral("completa.db"));
    const qint64 ms = Durata(completa, lavoro);
    const QStringList testate = Righe(completa, kTestate);
    const QStringList spese = Righe(completa, kSpese);
    ASSERT_EQ(testate.size(), 5000);
    ASSERT_EQ(spese.size(), 2500);
    ASSERT_TRUE(Righe(completa, kLock).isEmpty());
    ASSERT_TRUE(Righe(completa, kLavoro).isEmpty());
    QMap<QString, QString> chiuse;
    for (const QString& riga : testate) chiuse.insert(riga.section(u'|', 0, 0), riga);
    QMap<QString, QStringList> speseChiuse;
    for (const QString& riga : spese) speseChiuse[riga.section(u'|', 0, 0)] << riga;

    const auto verifica = [&](const QString& file) {
        // Every invoice is closed as in the whole run, or keeps its journal and worklist rows.
        const QStringList lock = Righe(file, kLock);
        QSet<QString> aperte;
        for (const QString& riga : lock) aperte.insert(riga.section(u'|', 0, 0));
        const QStringList lista = Righe(file, kLavoro);
        EXPECT_EQ(QSet<QString>(lista.begin(), lista.end()), aperte);
        QMap<QString, QStringList> speseDopo;
        for (const QString& riga : Righe(file, kSpese)) speseDopo[riga.section(u'|', 0, 0)] << riga;
        int diverse = 0;
        for (const QString& riga : Righe(file, kTestate)) {
            const QString numero = riga.section(u'|', 0, 0);
            if (aperte.contains(numero)) continue;
            if (riga != chiuse.value(numero) || speseDopo.value(numero) != speseChiuse.value(numero)) ++diverse;
        }
        EXPECT_EQ(diverse, 0) << "fatture chiuse diversamente dalla chiusura intera";
        EXPECT_GT(aperte.size(), 0);
        // Closing again finishes as the uninterrupted run.
        EXPECT_FALSE(Esegui(file, lavoro));
        EXPECT_EQ(Righe(file, kTestate), testate);
        EXPECT_EQ(Righe(file, kSpese), spese);
        EXPECT_TRUE(Righe(file, kLock).isEmpty());
        EXPECT_TRUE(Righe(file, kLavoro).isEmpty());
    };
    const int interrotte = UccisioniNelTempo(lavoro, ms, {2, 5, 8}, verifica);
    EXPECT_GT(FermateAlleConferme(lavoro, verifica), 0);
    EXPECT_GT(interrotte, 0) << "nessuna interruzione durante la chiusura (" << ms << " ms)";
}

}  // namespace

namespace {

// A run of the stock side killed at growing fractions, then resumed from its
// journal phases as the recovery does: every table it touches ends as after
// an uninterrupted run.
class RipresaMovimenti : public Interruzione {
protected:
    void Verifica(const OpzioniMovimenti& opzioni, const QString& lavoro, const QStringList& tabelle)
    {
        Crea([&](QSqlDatabase& sql) { GeneraMovimentiAggiornamento(sql, Dialetto::Sqlite, opzioni); });
        const QStringList argomenti{lavoro, QString::number(opzioni.anno)};
        const QString completa = Copia(QStringLiteral("completa.db"));
        const qint64 ms = Durata(completa, argomenti);
        QList<QStringList> attese;
        for (const QString& sql : tabelle) attese << Righe(completa, sql);

        const auto verifica = [&](const QString& file) {
            EXPECT_FALSE(Esegui(file, argomenti));
            for (int i = 0; i < tabelle.size(); ++i)
                EXPECT_EQ(Righe(file, tabelle[i]), attese[i]) << tabelle[i].toStdString();
        };
        const int interrotte = UccisioniNelTempo(argomenti, ms, {1, 3, 5, 7, 9}, verifica);
        EXPECT_GT(FermateAlleConferme(argomenti, verifica), 0);
        EXPECT_GT(interrotte, 0) << "nessuna interruzione (" << ms << " ms)";
    }
};

const QString kLockTutti = QStringLiteral("SELECT Tipo, NumReg, Stato FROM LockGest ORDER BY Tipo, NumReg");
const QString kStaging =
    QStringLiteral("SELECT (SELECT COUNT(*) FROM MovMagDettApp), (SELECT COUNT(*) FROM MovMagLivApp) FROM MagCausali");

TEST_F(RipresaMovimenti, MovimentoProprioDiUnaFatturaRipresoDalleSueFasi)
{
    Verifica({.tipo = OpzioniMovimenti::MovimentoProprio, .documenti = 1, .righe = 2000, .anno = kAnno},
             QStringLiteral("bolla"),
             {QStringLiteral("SELECT NumReg, RigReg, Articolo, Qta, ValUnitario, ValTotale, FlagStato FROM MovMagDett "
                             "ORDER BY NumReg, RigReg"),
              QStringLiteral("SELECT Articolo, QtaScarico FROM ArticoliProg ORDER BY Articolo"), kStaging, kLockTutti});
}

TEST_F(RipresaMovimenti, MovimentiDdtDiUnaFatturaRiepilogativaRipresiAlPassoDellaLoroFase)
{
    Verifica({.tipo = OpzioniMovimenti::Riepilogativa, .documenti = 4, .righe = 2000, .anno = kAnno},
             QStringLiteral("riprezza"),
             {QStringLiteral("SELECT NumReg, RigReg, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ValUnitDocOrig, "
                             "ValTotDocOrig, FlagStato FROM MovMagDett ORDER BY NumReg, RigReg"),
              QStringLiteral("SELECT NumReg, Cambio, CambioDocOrig FROM MovMagTes ORDER BY NumReg"),
              QStringLiteral("SELECT Articolo, QtaScarico, ValScarico FROM ArticoliProg ORDER BY Articolo"), kStaging,
              kLockTutti});
}

TEST_F(RipresaMovimenti, DisaggiornamentoDiUnOrdineRipresoNonRestituisceMaiDueVolteLeQuantita)
{
    Verifica(
        {.tipo = OpzioniMovimenti::DaOrdini, .documenti = 300, .righe = 10, .anno = kAnno}, QStringLiteral("ordini"),
        {QStringLiteral("SELECT NumRif, RigLiv, QtaEvasa, StatoRiga FROM OrdVenDett ORDER BY NumRif, RigLiv"),
         QStringLiteral("SELECT NumRif, Stato FROM OrdVenTest ORDER BY NumRif"),
         QStringLiteral("SELECT Articolo, QtaImpCli, ValImpCli, ValImpCliLire FROM ArticoliProg ORDER BY Articolo"),
         kLockTutti});
}

}  // namespace
