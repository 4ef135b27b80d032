// The ledger recovery beside a posting run that another program runs: the
// invoice it holds is listed as running and its step refused, nothing
// changes; the run let go ends as if alone, and once the program is killed
// the step finishes the invoice.
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/elencocontabilita.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/passicontab.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "tests/recovery/contab/aziendaripresacontab.h"
#include "tests/recovery/primopulsanteregistrato.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/interruzione.h"
#include "tests/support/sumotore.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <optional>

namespace {

constexpr int kAnnoContab = AziendaRipresaContab::kAnno;

// The company's tables without the menu's parameters, which name the database.
Istantanea SenzaMenu(Istantanea foto)
{
    for (const QString& tabella : foto.keys())
        if (tabella.endsWith(QLatin1String("parametrimenu"))) foto.remove(tabella);
    return foto;
}

class ContabilizzazioneViva : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        if (IsSkipped()) return;
        m_azienda.emplace(GetParam());
        ImpostaServizioMessaggi(&m_risposte);
    }
    void TearDown() override
    {
        ImpostaServizioMessaggi(nullptr);
        m_azienda.reset();
    }
    std::optional<RigaGiornale> Riga()
    {
        const ContestoAzienda contesto = m_azienda->Contesto();
        for (const RigaGiornale& riga : LeggiElenco(contesto, ElencoContabilita(contesto)))
            if (StessoCodice(riga.padre.gestione, QStringLiteral("4"))) return riga;
        return std::nullopt;
    }
    int Esegui(const RigaGiornale& riga)
    {
        AvanzamentoNullo avanzamento;
        RecDat gestRs;
        StatoRipristino stato(DialogoRipristino::Contabilita, m_azienda->Contesto(), avanzamento, gestRs);
        PreparaCorsa(stato, riga);
        EseguiPassoContab(stato);
        return stato.miEsitoPasso;
    }

    std::optional<AziendaRipresaContab> m_azienda;
    PrimoPulsanteRegistrato m_risposte;
};

// The posting run of the year's printed invoices, held after its first
// invoice reached phase "2": the recovery lists that invoice as running and
// refuses its step, nothing changes. Let go, the run ends as one never held;
// killed, the step is offered again and finishes the invoice.
TEST_P(ContabilizzazioneViva, LaFatturaTenutaDalProgrammaNonSiRecuperaFinoAllaFineOAllaMorte)
{
    const QStringList argomenti{QStringLiteral("A"), QStringLiteral("S"), QString::number(kAnnoContab)};
    ASSERT_TRUE(CorsaFinita(QStringLiteral(CARDELLO_CONTABILIZZAZIONE_PROCESSO),
                            QStringList{m_azienda->Prova().NomeDb()} + argomenti));
    const Istantanea senzaPausa = SenzaMenu(m_azienda->Foto());

    for (const bool uccisa : {false, true}) {
        SCOPED_TRACE(uccisa ? "uccisa" : "lasciata finire");
        // A company as the fixture's was before its posting.
        m_azienda.reset();
        m_azienda.emplace(GetParam());
        QProcess contabilizza;
        AvviaRun(contabilizza, QStringLiteral(CARDELLO_CONTABILIZZAZIONE_PROCESSO),
                 QStringList{m_azienda->Prova().NomeDb()} + argomenti + QStringList{QStringLiteral("--pausa=2@1")});
        bool inPausa = false;
        for (QDeadlineTimer limite(120000); !inPausa && !limite.hasExpired();) {
            if (!contabilizza.canReadLine() && !contabilizza.waitForReadyRead(1000)) continue;
            inPausa = contabilizza.readLine().startsWith("pausa");
        }
        ASSERT_TRUE(inPausa);

        const Istantanea prima = m_azienda->Foto();
        std::optional<RigaGiornale> riga = Riga();
        ASSERT_TRUE(riga);
        EXPECT_EQ(riga->vita, VitaLavoro::InCorso);
        const ContestoAzienda contesto = m_azienda->Contesto();
        EXPECT_TRUE(CelleRiga(ElencoContabilita(contesto), *riga)
                        .value(4)
                        .startsWith(QStringLiteral("In corso, avviato da prova: ")));
        m_risposte.testi.clear();
        EXPECT_EQ(Esegui(*riga), 1);
        EXPECT_EQ(m_risposte.testi,
                  QStringList{QStringLiteral(
                      "Il lavoro è in corso in un altro programma (utente prova): riprovare quando sarà terminato.")});
        EXPECT_EQ(m_azienda->Foto(), prima);

        if (!uccisa) {
            contabilizza.write("\n");
            ASSERT_TRUE(contabilizza.waitForFinished(300000));
            EXPECT_EQ(contabilizza.exitStatus(), QProcess::NormalExit);
            EXPECT_TRUE(contabilizza.readAllStandardOutput().contains("fine"));
            EXPECT_FALSE(Riga());
            EXPECT_EQ(TabelleCambiate(senzaPausa, SenzaMenu(m_azienda->Foto())).join(u' ').toStdString(), "");
            continue;
        }
        contabilizza.kill();
        ASSERT_TRUE(contabilizza.waitForFinished(30000));
        for (QDeadlineTimer limite(30000); !limite.hasExpired() && riga && riga->vita != VitaLavoro::Ferma;
             QThread::msleep(100))
            riga = Riga();
        ASSERT_TRUE(riga);
        ASSERT_EQ(riga->vita, VitaLavoro::Ferma);
        EXPECT_EQ(Esegui(*riga), 0);
        EXPECT_FALSE(Riga());
        EXPECT_EQ(m_azienda->Sbilanciate(), 0);
        EXPECT_EQ(m_azienda->PrincipaliErrate(), 0);
    }
}

ISTANZIA_SU_MOTORE(ContabilizzazioneViva);

}  // namespace
