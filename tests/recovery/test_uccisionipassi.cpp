// The recovery steps killed between any two of their statements, on the
// engine of the executable: each run again as a new program must reach the
// end of the run that was not killed.
#include "platform/data/dbazienda.h"
#include "tests/recovery/aziendastampa.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/interruzione.h"
#include "tests/support/istantanea.h"
#include "tests/support/sumotore.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

class UccisioniPassi : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    }
    // How many kills a step gets: each of them costs a copy of the database
    // on the server and four programs, several seconds on PostgreSQL.
    int Uccisioni(int suSqlite, int suPostgres) const { return GetParam() == Motore::Sqlite ? suSqlite : suPostgres; }
    bool SuSqlite() const { return GetParam() == Motore::Sqlite; }
};

// A DDT's stock movement of four rows undone by the recovery (RipriMovDdt),
// killed after each of its statements (after the reversal of a row, after the
// header's delete and before the lock's): run again, the undo ends as the
// whole one did, and the movement's lock is gone.
TEST_P(UccisioniPassi, AnnullamentoDelMovimentoUccisoAOgniScritturaSiCompleta)
{
    const QString programma = QStringLiteral(CARDELLO_RIPRISTINO_PROCESSO);
    AziendaCopiabile azienda(GetParam(), [](DbAzienda& db, const QString& conn) {
        QSqlDatabase sql = db.Database(conn);
        GeneraMovimentiAggiornamento(sql, db.DialettoConn(conn), {.documenti = 1, .righe = 1});
    });
    const QString postata = azienda.Copia(QStringLiteral("postata"));
    ASSERT_TRUE(CorsaFinita(programma, {postata, QStringLiteral("posta"), QStringLiteral("4")}));
    const QString completa = azienda.Copia(QStringLiteral("completa"), postata);
    ASSERT_TRUE(CorsaFinita(programma, {completa, QStringLiteral("annulla")}));
    const Istantanea attesa = AziendaCopiabile::Foto(completa);
    ASSERT_NE(TabelleCambiate(AziendaCopiabile::Foto(postata), attesa), QStringList());
    EXPECT_GT(UccidiERiprendi(azienda, postata, programma, {QStringLiteral("annulla")}, {QStringLiteral("annulla")},
                              200, attesa),
              0);
}

// The phase writes of a run of stampa_processo to its end ("fine <n>"); -1 when it did not end.
int FasiDellaCorsa(const QString& programma, const QStringList& argomenti)
{
    QString uscita;
    if (!CorsaFinita(programma, argomenti, &uscita)) return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^fine (\\d+)"), QRegularExpression::MultilineOption).match(uscita);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The print and restore-from-print jobs of the suite killed right after a
// phase write (halfway, and after the last but one); the recovery of the
// document's dialog killed after its writing statements (a spread of them)
// and run again ends as the recovery that was not killed.
TEST_P(UccisioniPassi, RecuperoDiStampaERipristinoUccisoTraDueScrittureFiniscePariAQuelloIntero)
{
    const struct {
        const char* nome;
        const char* prima;  // the job done before, on the same document
        const char* lavoro;
        int numero;
        const char* recupero;
        bool suPostgres;  // the restores, which undo movements and commissions
    } casi[] = {
        {"stampa fattura", nullptr, "stampafattura", 1, "recuperofattura", false},
        {"stampa riepilogativa", nullptr, "stampafattura", 2, "recuperofattura", false},
        {"ripristino fattura", "stampafattura", "ripristinofattura", 1, "recuperofattura", true},
        {"ripristino riepilogativa", "stampafattura", "ripristinofattura", 2, "recuperofattura", true},
        {"stampa ddt", nullptr, "stampaddt", 3, "recuperoddt", false},
        {"ripristino ddt", "stampaddt", "ripristinoddt", 3, "recuperoddt", true},
    };
    const QString programma = QStringLiteral(CARDELLO_STAMPA_PROCESSO);
    const QString anno = QStringLiteral("2024");
    AziendaCopiabile azienda(GetParam(), [](DbAzienda& db, const QString& conn) {
        QSqlDatabase sql = db.Database(conn);
        GeneraAziendaStampa(sql, db.DialettoConn(conn), {});
    });
    for (const auto& caso : casi) {
        if (!SuSqlite() && !caso.suPostgres) continue;
        SCOPED_TRACE(caso.nome);
        const QString numero = QString::number(caso.numero);
        const QString pronta = azienda.Copia(QStringLiteral("pronta"));
        if (caso.prima) {
            ASSERT_TRUE(CorsaFinita(programma, {pronta, QLatin1String(caso.prima), anno, numero}));
        }
        const int fasi = FasiDellaCorsa(
            programma, {azienda.Copia(QStringLiteral("intero"), pronta), QLatin1String(caso.lavoro), anno, numero});
        ASSERT_GT(fasi, 2);
        const QStringList recupero{QLatin1String(caso.recupero), anno, numero};
        for (const int fase : SuSqlite() ? QList<int>{fasi / 2, fasi - 1} : QList<int>{fasi / 2}) {
            SCOPED_TRACE(QStringLiteral("lavoro ucciso dopo la fase %1 di %2").arg(fase).arg(fasi).toStdString());
            const QString interrotta = azienda.Copia(QStringLiteral("interrotta"), pronta);
            ASSERT_FALSE(
                CorsaFinita(programma, {interrotta, QLatin1String(caso.lavoro), anno, numero, QString::number(fase)}));
            const QString intera = azienda.Copia(QStringLiteral("intera"), interrotta);
            ASSERT_TRUE(CorsaFinita(programma, QStringList{intera} + recupero));
            const Istantanea attesa = AziendaCopiabile::Foto(intera);
            EXPECT_GT(UccidiERiprendi(azienda, interrotta, programma, recupero, recupero, Uccisioni(5, 3), attesa), 0);
        }
    }
}

// Runs passievasione_processo to its end, or kills it right after its
// `fase`-th phase write: true when it ended with "fine".
bool EvasioneFinita(const QString& file, const QStringList& lavoro, int fase = 0)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_UCCIDI_A"), QString::number(fase));
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral(CARDELLO_PASSIEVASIONE_PROCESSO), QStringList{file} + lavoro);
    processo.waitForFinished(600000);
    return processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0
           && processo.readAll().contains("fine");
}

// The recovery of an interrupted DDT-to-invoice run (invoices made one per
// DDT, or summing their DDTs) and of an invoice's deletion stopped after a
// phase, killed after its writing statements and run again: the end of the
// recovery that was not killed.
TEST_P(UccisioniPassi, RecuperoDiEvasioneECancellazioneUccisoTraDueScrittureFiniscePariAQuelloIntero)
{
    const QString programma = QStringLiteral(CARDELLO_PASSIEVASIONE_PROCESSO);
    const QStringList recuperoDdt{QStringLiteral("recupera"), QStringLiteral("F"), QStringLiteral("D"),
                                  QStringLiteral("3")};
    for (const bool accumulata : {false, true}) {
        SCOPED_TRACE(accumulata ? "fatture accumulate" : "una fattura per ddt");
        const OpzioniMovimenti opzioni{.tipo = OpzioniMovimenti::EvasioneInterrotta,
                                       .documenti = 1,
                                       .righe = 3,
                                       .anno = 2024,
                                       .fatture = 4,
                                       .chiuse = 2,
                                       .altraRiga = !accumulata,
                                       .accumulata = accumulata};
        AziendaCopiabile azienda(GetParam(), [&opzioni](DbAzienda& db, const QString& conn) {
            QSqlDatabase sql = db.Database(conn);
            GeneraMovimentiAggiornamento(sql, db.DialettoConn(conn), opzioni);
        });
        const QString intera = azienda.Copia(QStringLiteral("intera"));
        ASSERT_TRUE(EvasioneFinita(intera, recuperoDdt));
        EXPECT_GT(UccidiERiprendi(azienda, azienda.Base(), programma, recuperoDdt, recuperoDdt, Uccisioni(15, 5),
                                  AziendaCopiabile::Foto(intera)),
                  0);
    }

    SCOPED_TRACE("cancellazione");
    AziendaCopiabile azienda(GetParam(), [](DbAzienda& db, const QString& conn) {
        QSqlDatabase sql = db.Database(conn);
        GeneraMovimentiAggiornamento(sql, db.DialettoConn(conn),
                                     {.tipo = OpzioniMovimenti::DaOrdini, .documenti = 2, .righe = 3, .fatture = 1});
        db.Execute(conn, "INSERT INTO FatTestFe (Anno, NumRif, FEOrdAcqCIG) VALUES (2024, 1, 'Z0A1B2C3D4')");
        db.Execute(conn, "INSERT INTO FatScadenze (Anno, NumRif, Rata, Importo) VALUES (2024, 1, 1, 10)");
    });
    const QStringList cancella{QStringLiteral("cancella"), QStringLiteral("1")};
    const QStringList recupero{QStringLiteral("recupera"), QStringLiteral("F"), QStringLiteral("F"),
                               QStringLiteral("1"), QStringLiteral("1")};
    for (const int fase : SuSqlite() ? QList<int>{2, 5} : QList<int>{5}) {
        SCOPED_TRACE(QStringLiteral("cancellazione uccisa dopo la fase %1").arg(fase).toStdString());
        const QString interrotta = azienda.Copia(QStringLiteral("interrotta"));
        ASSERT_FALSE(EvasioneFinita(interrotta, cancella, fase));
        const QString intera = azienda.Copia(QStringLiteral("intera"), interrotta);
        ASSERT_TRUE(EvasioneFinita(intera, recupero));
        EXPECT_GT(UccidiERiprendi(azienda, interrotta, programma, recupero, recupero, Uccisioni(6, 3),
                                  AziendaCopiabile::Foto(intera)),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Motore, UccisioniPassi, ::testing::Values(CARDELLO_MOTORE_PROVA), NomeParametroMotore);

}  // namespace
