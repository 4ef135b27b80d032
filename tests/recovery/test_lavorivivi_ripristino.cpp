// The recovery beside programs that run: a job another program runs is listed
// as running and its step refused until that program ends or dies; two
// programs recovering one row apply its step once; on PostgreSQL a program
// whose session the server ends loses its jobs with it and writes no more.
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/elencogiornale.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "platform/data/dbazienda.h"
#include "platform/data/fileaperto.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzafile.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "tests/recovery/fixturestampa.h"
#include "tests/recovery/primopulsanteregistrato.h"
#include "tests/recovery/programmastampa.h"
#include "tests/support/avanzamentoregistrato.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <array>
#include <csignal>
#include <memory>
#include <optional>

namespace {

constexpr int kAnnoRipristino = 2024;

class LavoroVivo : public SuStampa {
protected:
    void SetUp() override
    {
        SuStampa::SetUp();
        if (IsSkipped()) return;
        m_messaggi.reset();
        ImpostaServizioMessaggi(&m_risposte);
    }
    void TearDown() override
    {
        ImpostaServizioMessaggi(nullptr);
        SuStampa::TearDown();
    }

    ElencoGiornale Elenco(DialogoRipristino dialogo)
    {
        return dialogo == DialogoRipristino::Fatture ? ElencoFatture(Contesto()) : ElencoDdt(Contesto());
    }
    // The list row of the document's job, as the dialog reads it.
    std::optional<RigaGiornale> Riga(DialogoRipristino dialogo, const QString& tipo, long numero)
    {
        for (const RigaGiornale& riga : LeggiElenco(Contesto(), Elenco(dialogo)))
            if (StessoCodice(riga.padre.tipo, tipo) && riga.padre.anno == kAnnoRipristino
                && riga.padre.numReg == numero)
                return riga;
        return std::nullopt;
    }
    // The dialog's "&Esegui" on the row: its outcome miEsitoPasso. Its
    // progress goes to m_avanzamento.
    int Esegui(DialogoRipristino dialogo, const RigaGiornale& riga)
    {
        m_avanzamento = AvanzamentoRegistrato();
        RecDat gestRs;
        StatoRipristino stato(dialogo, Contesto(), m_avanzamento, gestRs);
        PreparaCorsa(stato, riga);
        EseguiPasso(stato);
        ChiudiTestata(stato);
        return stato.miEsitoPasso;
    }
    // The killed program's marks go when the backend sees it gone: on
    // PostgreSQL when the server notices the lost session.
    bool Ferma(DialogoRipristino dialogo, const QString& tipo, long numero)
    {
        for (QDeadlineTimer limite(30000); !limite.hasExpired(); QThread::msleep(100)) {
            const std::optional<RigaGiornale> riga = Riga(dialogo, tipo, numero);
            if (riga && riga->vita == VitaLavoro::Ferma) return true;
        }
        return false;
    }
    // Reads the program's lines up to one that begins with `inizio`: false
    // when it ends, or writes none in two minutes.
    static bool Attendi(QProcess& programma, const char* inizio)
    {
        for (QDeadlineTimer limite(120000); !limite.hasExpired();) {
            if (!programma.canReadLine() && !programma.waitForReadyRead(1000)) {
                if (programma.state() == QProcess::NotRunning) return false;
                continue;
            }
            if (programma.readLine().startsWith(inizio)) return true;
        }
        return false;
    }
    // The sessions the server has open on the company's database, by process.
    QSet<QString> Sessioni()
    {
        const QStringList pid = Righe(QStringLiteral(
            "SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND backend_type = 'client backend'"));
        return {pid.begin(), pid.end()};
    }
    // The server ends the session `pid`, as an administrator or a server
    // restart would, and waits for it to be gone.
    void Termina(const QString& pid)
    {
        const QList<QVariant> terminata = Db().LeggiRigaConValori(
            Conn(),
            QStringLiteral("SELECT CASE WHEN pg_terminate_backend(CAST(? AS INTEGER), 10000) THEN 1 ELSE 0 END"),
            {pid.toInt()});
        ASSERT_EQ(terminata.value(0).toInt(), 1) << pid.toStdString();
    }
    QStringList Argomenti(const char* lavoro, int numero, int fasi = 0)
    {
        return {Prova().NomeDb(), QLatin1String(lavoro), QString::number(kAnnoRipristino), QString::number(numero),
                QString::number(fasi)};
    }

    // Every question answered with its first button, the texts kept, and for
    // each whether the progress window was open while it was shown.
    class Risposte : public PrimoPulsanteRegistrato {
    public:
        explicit Risposte(const AvanzamentoRegistrato& avanzamento) : m_avanzamento(avanzamento) {}
        int MostraMsgCom(const RichiestaMsgCom& richiesta) override
        {
            conAvanzamento << m_avanzamento.Aperto();
            return PrimoPulsanteRegistrato::MostraMsgCom(richiesta);
        }
        QList<bool> conAvanzamento;

    private:
        const AvanzamentoRegistrato& m_avanzamento;
    };

    AvanzamentoRegistrato m_avanzamento;
    Risposte m_risposte{m_avanzamento};
};

const QString kInCorso =
    QStringLiteral("Il lavoro è in corso in un altro programma (utente DEMO): riprovare quando sarà terminato.");
const QString kVerifica = QStringLiteral("Verifica che il lavoro non sia in corso in un altro programma...");

// A print held by its program: the recovery lists it as running, refuses its
// step and changes nothing; while the claim waits before the refusal the
// progress window says what is being checked, closed before the notice. Let
// go, the print ends as one never held; once the program is killed, the job
// is offered again and its step ends it. A program stopped while it holds
// the print (its machine suspended) keeps its mark, while its presence entry
// goes stale and is removed: the refusal still names it, from its session in
// the company, as it named it from its entry.
TEST_P(LavoroVivo, UnaStampaInCorsoNonSiRecuperaFinoAllaFineOAllaMorteDelProgramma)
{
    const struct {
        const char* lavoro;
        DialogoRipristino dialogo;
        const char* tipo;
        int numero;
        void (*ripristino)(const ContestoAzienda&, int16_t, int32_t);
    } casi[] = {{"stampafattura", DialogoRipristino::Fatture, "F", 1, RipristinoFattura},
                {"stampaddt", DialogoRipristino::Ddt, "D", 3, RipristinoDdt}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.lavoro);
        const QString tipo = QLatin1String(caso.tipo);
        // The print never held, then restored from print for the held ones.
        QProcess intera;
        intera.start(QStringLiteral(CARDELLO_STAMPA_PROCESSO), Argomenti(caso.lavoro, caso.numero));
        ASSERT_TRUE(intera.waitForFinished(300000));
        ASSERT_EQ(intera.exitStatus(), QProcess::NormalExit);
        const Istantanea stampata = Foto();
        caso.ripristino(Contesto(), kAnnoRipristino, caso.numero);
        enum class Fine { Finita, Uccisa, FermataPoiUccisa };
        for (const Fine fine : {Fine::Finita, Fine::Uccisa, Fine::FermataPoiUccisa}) {
            SCOPED_TRACE(fine == Fine::Finita ? "lasciata finire" : fine == Fine::Uccisa ? "uccisa" : "fermata");
            // Held by its program after its second phase write.
            QProcess stampa;
            stampa.start(QStringLiteral(CARDELLO_STAMPA_PROCESSO), Argomenti(caso.lavoro, caso.numero, -2));
            bool inPausa = false;
            for (QDeadlineTimer limite(120000); !inPausa && !limite.hasExpired();) {
                if (!stampa.canReadLine() && !stampa.waitForReadyRead(1000)) continue;
                inPausa = stampa.readLine().startsWith("pausa");
            }
            ASSERT_TRUE(inPausa) << stampa.readAllStandardError().toStdString();
            if (fine == Fine::FermataPoiUccisa) {
                ::kill(static_cast<pid_t>(stampa.processId()), SIGSTOP);
                // Its entry, where the company keeps entries, is judged stale: taken for ended, kept.
                if (const std::shared_ptr<const FileAperto> file = Db().FileDi(Conn())) {
                    const auto ferme = [&] {
                        const QList<AltraPresenza> altre = file->Presenza().Altri()->Leggi();
                        return std::all_of(altre.begin(), altre.end(),
                                           [](const AltraPresenza& altra) { return altra.fermaTenuta; });
                    };
                    bool tutte = false;
                    for (QDeadlineTimer limite(30000); !(tutte = ferme()) && !limite.hasExpired();)
                        QThread::msleep(100);
                    ASSERT_TRUE(tutte);
                }
            }

            const Istantanea prima = Foto();
            const std::optional<RigaGiornale> riga = Riga(caso.dialogo, tipo, caso.numero);
            ASSERT_TRUE(riga);
            EXPECT_EQ(riga->vita, VitaLavoro::InCorso);
            EXPECT_TRUE(CelleRiga(Elenco(caso.dialogo), *riga)
                            .value(4)
                            .startsWith(QStringLiteral("In corso, avviato da DEMO: ")))
                << CelleRiga(Elenco(caso.dialogo), *riga).value(4).toStdString();
            m_risposte.testi.clear();
            m_risposte.conAvanzamento.clear();
            EXPECT_EQ(Esegui(caso.dialogo, *riga), 1);
            EXPECT_EQ(m_risposte.testi, QStringList{kInCorso});
            EXPECT_EQ(m_avanzamento.Passi(), QStringList({QStringLiteral("Inizia 0 ") + kVerifica, "Chiudi"}));
            EXPECT_EQ(m_risposte.conAvanzamento, QList<bool>{false});
            EXPECT_EQ(Foto(), prima);

            if (fine == Fine::Finita) {
                stampa.write("\n");
                stampa.closeWriteChannel();
                ASSERT_TRUE(stampa.waitForFinished(300000));
                EXPECT_EQ(stampa.exitStatus(), QProcess::NormalExit);
                EXPECT_TRUE(stampa.readAllStandardOutput().contains("fine"));
                EXPECT_EQ(TabelleCambiate(stampata, Foto()).join(u' ').toStdString(), "");
                caso.ripristino(Contesto(), kAnnoRipristino, caso.numero);
                continue;
            }
            stampa.kill();
            ASSERT_TRUE(stampa.waitForFinished(30000));
            ASSERT_TRUE(Ferma(caso.dialogo, tipo, caso.numero));
            EXPECT_TRUE(CelleRiga(Elenco(caso.dialogo), *Riga(caso.dialogo, tipo, caso.numero)).value(4).size() > 0);
            EXPECT_NE(Esegui(caso.dialogo, *Riga(caso.dialogo, tipo, caso.numero)), 1);
            EXPECT_FALSE(LeggiVoceGiornale(Contesto(), tipo, kAnnoRipristino, caso.numero));
        }
    }
}

// Two programs press "&Esegui" on one interrupted restore from print at once:
// one applies the step, the other is refused or finds it done; the company
// ends as after one recovery (the invoice printed with its commissions once,
// or restored), never with the step applied twice.
TEST_P(LavoroVivo, DueProgrammiSullaStessaRigaApplicanoIlPassoUnaVolta)
{
    StampaFattura(Contesto(), kAnnoRipristino, 1);
    const Istantanea stampata = Foto();
    QProcess intero;
    intero.start(QStringLiteral(CARDELLO_STAMPA_PROCESSO), Argomenti("ripristinofattura", 1));
    ASSERT_TRUE(intero.waitForFinished(300000));
    ASSERT_EQ(intero.exitStatus(), QProcess::NormalExit);
    const Istantanea ripristinata = Foto();
    ASSERT_NE(ripristinata, stampata);

    int uccise = 0;
    for (int fasi = 1; fasi < 20; ++fasi) {
        SCOPED_TRACE(fasi);
        StampaFattura(Contesto(), kAnnoRipristino, 1);
        ASSERT_EQ(Foto(), stampata);
        QProcess ripristino;
        ripristino.start(QStringLiteral(CARDELLO_STAMPA_PROCESSO), Argomenti("ripristinofattura", 1, fasi));
        ASSERT_TRUE(ripristino.waitForFinished(300000));
        if (ripristino.exitStatus() != QProcess::CrashExit) break;
        ++uccise;
        std::array<QProcess, 2> recuperi;
        for (QProcess& recupero : recuperi)
            recupero.start(QStringLiteral(CARDELLO_STAMPA_PROCESSO), Argomenti("recuperofattura", 1));
        for (QProcess& recupero : recuperi) {
            ASSERT_TRUE(recupero.waitForFinished(300000));
            EXPECT_EQ(recupero.exitStatus(), QProcess::NormalExit)
                << recupero.readAllStandardOutput().toStdString() << recupero.readAllStandardError().toStdString();
        }
        EXPECT_FALSE(LeggiVoceGiornale(Contesto(), QStringLiteral("F"), kAnnoRipristino, 1));
        const Istantanea dopo = Foto();
        EXPECT_TRUE(dopo == stampata || dopo == ripristinata)
            << "da stampata: " << TabelleCambiate(stampata, dopo).join(u',').toStdString()
            << "; da ripristinata: " << TabelleCambiate(ripristinata, dopo).join(u',').toStdString();
        if (dopo == stampata) RipristinoFattura(Contesto(), kAnnoRipristino, 1);
    }
    EXPECT_GT(uccise, 2);
}

// On PostgreSQL a connection whose session the server has ended fails at its
// next statement, also a commit, and every one after; neither the driver nor
// the data layer opens another session in its place, and what it wrote in
// the open transaction is gone.
TEST_P(LavoroVivo, SenzaSessioneLaConnessioneFallisceENonNeApreUnAltra)
{
    if (GetParam() != Motore::Postgres) GTEST_SKIP() << "le sessioni del server sono di PostgreSQL";
    Db().Execute(Conn(), QStringLiteral("CREATE TABLE SessioneProva (N INTEGER)"));
    const struct {
        const char* nome;
        bool transazione;
        bool allaConferma;
    } casi[] = {{"fuori da una transazione", false, false},
                {"in una transazione, alla scrittura", true, false},
                {"in una transazione, alla conferma", true, true}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        DbAzienda altro;
        const QString conn = altro.ApriConnessione(Prova().NomeDb());
        const QString pid =
            altro.LeggiRigaConValori(conn, QStringLiteral("SELECT pg_backend_pid()"), {}).value(0).toString();
        if (caso.transazione) {
            altro.BeginTrans(conn);
            altro.Execute(conn, QStringLiteral("INSERT INTO SessioneProva VALUES (1)"));
        }
        Termina(pid);
        const QSet<QString> prima = Sessioni();
        if (caso.allaConferma)
            EXPECT_THROW(altro.CommitTrans(conn), ErroreRuntime);
        else
            EXPECT_THROW(altro.Execute(conn, QStringLiteral("INSERT INTO SessioneProva VALUES (2)")), ErroreRuntime);
        EXPECT_THROW(altro.LeggiRigaConValori(conn, QStringLiteral("SELECT 1"), {}), ErroreRuntime);
        EXPECT_EQ(Sessioni(), prima);
        EXPECT_EQ(Valore(QStringLiteral("SELECT COUNT(*) FROM SessioneProva")), QStringLiteral("0"));
    }
}

// A print held by its program whose session the server ends: the server drops
// its marks with it, so the job is offered and recovered. Let go, the print
// fails at its next statement, writes nothing more and opens no new session.
TEST_P(LavoroVivo, UnaStampaSenzaSessioneFallisceDopoIlRecupero)
{
    if (GetParam() != Motore::Postgres) GTEST_SKIP() << "le sessioni del server sono di PostgreSQL";
    const QSet<QString> nostre = Sessioni();
    QProcess stampa;
    stampa.start(QStringLiteral(CARDELLO_STAMPA_PROCESSO), Argomenti("stampafattura", 1, -2));
    ASSERT_TRUE(Attendi(stampa, "pausa")) << stampa.readAllStandardError().toStdString();
    const std::optional<RigaGiornale> tenuta = Riga(DialogoRipristino::Fatture, QStringLiteral("F"), 1);
    ASSERT_TRUE(tenuta);
    EXPECT_EQ(tenuta->vita, VitaLavoro::InCorso);

    const QSet<QString> sue = Sessioni() - nostre;
    ASSERT_FALSE(sue.isEmpty());
    for (const QString& pid : sue) Termina(pid);
    const std::optional<RigaGiornale> riga = Riga(DialogoRipristino::Fatture, QStringLiteral("F"), 1);
    ASSERT_TRUE(riga);
    EXPECT_EQ(riga->vita, VitaLavoro::Ferma);
    EXPECT_NE(Esegui(DialogoRipristino::Fatture, *riga), 1);
    EXPECT_FALSE(LeggiVoceGiornale(Contesto(), QStringLiteral("F"), kAnnoRipristino, 1));
    const Istantanea recuperata = Foto();
    const QSet<QString> prima = Sessioni();

    stampa.write("\n");
    ASSERT_TRUE(Attendi(stampa, "errore")) << stampa.readAllStandardError().toStdString();
    // Held where its failure left it: no session of its own again, nothing written.
    EXPECT_EQ(Sessioni(), prima);
    EXPECT_EQ(TabelleCambiate(recuperata, Foto()).join(u' ').toStdString(), "");
    stampa.closeWriteChannel();
    ASSERT_TRUE(stampa.waitForFinished(60000));
    EXPECT_EQ(stampa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(stampa.exitCode(), 1);
    EXPECT_FALSE(stampa.readAllStandardOutput().contains("fine"));
    EXPECT_FALSE(stampa.readAllStandardError().trimmed().isEmpty());
    EXPECT_EQ(TabelleCambiate(recuperata, Foto()).join(u' ').toStdString(), "");
}

ISTANZIA_SU_MOTORE(LavoroVivo);

}  // namespace
