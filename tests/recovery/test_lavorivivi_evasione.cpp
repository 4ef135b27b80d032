// The invoice recovery beside a DDT-to-invoice run that another program is
// recovering: while that program is held after closing its first invoice,
// every row of the run is listed as running and the step of each is refused,
// nothing changes; let go, the run ends as one never held; killed, the step
// is offered again and ends the run the same.
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/elencogiornale.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "tests/recovery/primopulsanteregistrato.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/interruzione.h"
#include "tests/support/menuprova.h"
#include "tests/support/sumotore.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kAnnoEvasione = 2024;

std::string Testi(const QStringList& testi)
{
    return testi.join(QStringLiteral(" / ")).toStdString();
}

const QString kEvasioneInCorso =
    QStringLiteral("Il lavoro è in corso in un altro programma (utente DEMO): riprovare quando sarà terminato.");

class EvasioneViva : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        m_menu.utente = QLatin1String(UtenteAggiornamento);
        ImpostaServizioMessaggi(&m_risposte);
    }
    void TearDown() override { ImpostaServizioMessaggi(nullptr); }

    // Runs `azione` with the company `copia` open as the recovery dialog opens it.
    void Apri(const QString& copia, const std::function<void(const ContestoAzienda&)>& azione)
    {
        AziendaCopiabile::Apri(copia, [&](DbAzienda& db, const QString& conn) {
            const Dialetto dialetto = db.DialettoConn(conn);
            UtilComuni::ImpostaDialetto(dialetto);
            azione(ContestoAzienda{&db, conn, dialetto, &m_menu});
        });
    }
    // The list rows of the DDT-to-invoice run, as the invoice dialog reads them.
    static QList<RigaGiornale> RigheDellaCorsa(const ContestoAzienda& contesto)
    {
        QList<RigaGiornale> righe;
        for (const RigaGiornale& riga : LeggiElenco(contesto, ElencoFatture(contesto)))
            if (StessoCodice(riga.padre.gestione, QStringLiteral("0"))) righe << riga;
        return righe;
    }
    // The dialog's "&Esegui" on the row: its outcome miEsitoPasso.
    static int Esegui(const ContestoAzienda& contesto, const RigaGiornale& riga)
    {
        AvanzamentoNullo avanzamento;
        RecDat gestRs;
        StatoRipristino stato(DialogoRipristino::Fatture, contesto, avanzamento, gestRs);
        PreparaCorsa(stato, riga);
        EseguiPasso(stato);
        ChiudiTestata(stato);
        return stato.miEsitoPasso;
    }

    MenuProva m_menu;
    PrimoPulsanteRegistrato m_risposte;
};

// DDT 3's row of an interrupted run of four invoices, two on its worklist:
// recovering it closes two invoices (phase "2") and undoes a movement.
TEST_P(EvasioneViva, LaCorsaTenutaDalProgrammaNonSiRecuperaEFinisceComeSenzaPausa)
{
    AziendaCopiabile azienda(GetParam(), [](DbAzienda& db, const QString& conn) {
        QSqlDatabase sql = db.Database(conn);
        GeneraMovimentiAggiornamento(sql, db.DialettoConn(conn),
                                     {.tipo = OpzioniMovimenti::EvasioneInterrotta,
                                      .documenti = 1,
                                      .righe = 3,
                                      .anno = kAnnoEvasione,
                                      .fatture = 4,
                                      .chiuse = 2,
                                      .altraRiga = true});
        // The rows of a run are written at different seconds: whichever is selected, the run is one job.
        db.Execute(conn, "UPDATE LockGest SET Ora = "
                             + UtilComuni::ValoreSql(QDateTime(QDate(kAnnoEvasione, 12, 31), QTime(18, 0, 7)), TipoData,
                                                     db.DialettoConn(conn))
                             + " WHERE Tipo = 'D' AND NumReg = 4");
    });
    const QString programma = QStringLiteral(CARDELLO_PASSIEVASIONE_PROCESSO);
    const QStringList recupero{QStringLiteral("recupera"), QStringLiteral("F"), QStringLiteral("D"),
                               QStringLiteral("3")};
    const QString intera = azienda.Copia(QStringLiteral("intera"));
    ASSERT_TRUE(CorsaFinita(programma, QStringList{intera} + recupero));
    const Istantanea attesa = AziendaCopiabile::Foto(intera);
    ASSERT_NE(TabelleCambiate(AziendaCopiabile::Foto(azienda.Base()), attesa), QStringList());

    for (const bool uccisa : {false, true}) {
        SCOPED_TRACE(uccisa ? "uccisa" : "lasciata finire");
        const QString copia = azienda.Copia(QStringLiteral("viva"));
        QProcess corsa;
        AvviaRun(corsa, programma, QStringList{copia} + recupero + QStringList{QStringLiteral("--pausa=2@1")});
        bool inPausa = false;
        for (QDeadlineTimer limite(120000); !inPausa && !limite.hasExpired();) {
            if (!corsa.canReadLine() && !corsa.waitForReadyRead(1000)) continue;
            inPausa = corsa.readLine().startsWith("pausa 2");
        }
        ASSERT_TRUE(inPausa) << corsa.readAllStandardError().toStdString();

        const Istantanea tenuta = AziendaCopiabile::Foto(copia);
        Apri(copia, [&](const ContestoAzienda& contesto) {
            const QList<RigaGiornale> righe = RigheDellaCorsa(contesto);
            ASSERT_FALSE(righe.isEmpty());
            for (const RigaGiornale& riga : righe) {
                SCOPED_TRACE(QStringLiteral("%1 %2").arg(riga.padre.tipo).arg(riga.padre.numReg).toStdString());
                EXPECT_EQ(riga.vita, VitaLavoro::InCorso);
                const QString stato = CelleRiga(ElencoFatture(contesto), riga).value(4);
                EXPECT_TRUE(stato.startsWith(QStringLiteral("In corso, avviato da DEMO: "))) << stato.toStdString();
                m_risposte.testi.clear();
                EXPECT_EQ(Esegui(contesto, riga), 1);
                EXPECT_EQ(Testi(m_risposte.testi), Testi({kEvasioneInCorso}));
            }
        });
        EXPECT_EQ(Testi(TabelleCambiate(tenuta, AziendaCopiabile::Foto(copia))), "");

        if (uccisa) {
            corsa.kill();
            ASSERT_TRUE(corsa.waitForFinished(30000));
            Apri(copia, [&](const ContestoAzienda& contesto) {
                // On PostgreSQL the marks go when the server notices the lost session.
                QList<RigaGiornale> righe = RigheDellaCorsa(contesto);
                for (QDeadlineTimer limite(30000);
                     !limite.hasExpired() && !righe.isEmpty() && righe.first().vita != VitaLavoro::Ferma;
                     QThread::msleep(100))
                    righe = RigheDellaCorsa(contesto);
                ASSERT_FALSE(righe.isEmpty());
                ASSERT_EQ(righe.first().vita, VitaLavoro::Ferma);
                // DDT 3's row, as the run that was never held.
                for (const RigaGiornale& riga : righe)
                    if (StessoCodice(riga.padre.tipo, QStringLiteral("D")) && riga.padre.numReg == 3) {
                        m_risposte.testi.clear();
                        EXPECT_EQ(Esegui(contesto, riga), 0);
                        EXPECT_FALSE(m_risposte.testi.contains(kEvasioneInCorso));
                    }
            });
        } else {
            corsa.write("\n");
            ASSERT_TRUE(corsa.waitForFinished(300000));
            EXPECT_EQ(corsa.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(corsa.exitCode(), 0) << corsa.readAllStandardError().toStdString();
            EXPECT_TRUE(corsa.readAllStandardOutput().contains("fine"));
        }
        EXPECT_EQ(Testi(TabelleCambiate(attesa, AziendaCopiabile::Foto(copia))), "");
    }
}

ISTANZIA_SU_MOTORE(EvasioneViva);

}  // namespace
