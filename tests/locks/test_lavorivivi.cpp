#include "frame/locks/giornale.h"
#include "frame/locks/lavorivivi.h"
#include "platform/data/dbazienda.h"
#include "platform/data/filesystemdirete.h"
#include "tests/locks/altroprogramma.h"
#include "tests/support/sumotore.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

VoceGiornale Voce(const QString& tipo, int anno, long numReg, const QDateTime& ora = kOraProva)
{
    VoceGiornale voce;
    voce.tipo = tipo;
    voce.anno = anno;
    voce.numReg = numReg;
    voce.ora = ora;
    return voce;
}

class LavoriVivi : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        if (IsSkipped()) return;
        Prova().Applica(kDdlGiornaleProva);
    }
    ContestoAzienda Contesto() { return Prova().Contesto(); }
    VitaLavoro Vita(const QString& tipo, int anno, long numReg)
    {
        return VitaLavori(Contesto()).Di(Voce(tipo, anno, numReg));
    }
    // A killed program's marks go when the backend sees it gone: on
    // PostgreSQL when the server notices the lost session.
    bool Finisce(const QString& tipo, int anno, long numReg)
    {
        for (QDeadlineTimer limite(30000); !limite.hasExpired(); QThread::msleep(50))
            if (Vita(tipo, anno, numReg) == VitaLavoro::Ferma) return true;
        return false;
    }
};

TEST_P(LavoriVivi, IlLavoroDiUnAltroProgrammaEInCorsoFinoAllaSuaMorte)
{
    AltroProgramma altro(Prova().NomeDb(),
                         {.utente = QStringLiteral("Nicolò D'Amico"), .postazione = QStringLiteral("UFFICIO-1")});
    ASSERT_EQ(altro.Chiedi(QStringLiteral("lavoro f 2024 45")), QStringLiteral("si"));
    // The kind as the journal compares it; another year, number or kind is another row.
    EXPECT_EQ(Vita(QStringLiteral(" F "), 2024, 45), VitaLavoro::InCorso);
    EXPECT_EQ(Vita(QStringLiteral("F"), 2024, 46), VitaLavoro::Ferma);
    EXPECT_EQ(Vita(QStringLiteral("F"), 2023, 45), VitaLavoro::Ferma);
    EXPECT_EQ(Vita(QStringLiteral("D"), 2024, 45), VitaLavoro::Ferma);
    // The document's next row, written after that program deleted its own, is not its job.
    EXPECT_EQ(VitaLavori(Contesto()).Di(Voce(QStringLiteral("F"), 2024, 45, kOraProva.addSecs(1))), VitaLavoro::Ferma);
    {
        // Refused, the claim names who runs the job, on this machine.
        const PresaLavoro presa(Contesto(), Voce(QStringLiteral("F"), 2024, 45));
        EXPECT_EQ(presa.Esito(), VitaLavoro::InCorso);
        ASSERT_TRUE(presa.Titolare());
        EXPECT_EQ(presa.Titolare()->utente, QStringLiteral("Nicolò D'Amico"));
        EXPECT_EQ(presa.Titolare()->postazione, QStringLiteral("UFFICIO-1"));
        EXPECT_TRUE(presa.Titolare()->stessaMacchina);
    }
    // Two jobs never refuse each other for a mark: the row decides who holds the document.
    EXPECT_TRUE(MarcaLavoro(Contesto(), QStringLiteral("F"), 2024, 45, kOraProva));

    altro.Uccidi();
    ASSERT_TRUE(Finisce(QStringLiteral("F"), 2024, 45));
    EXPECT_EQ(PresaLavoro(Contesto(), Voce(QStringLiteral("F"), 2024, 45)).Esito(), VitaLavoro::Ferma);
}

TEST_P(LavoriVivi, UnaSolaPresaPerRigaFinoAlRilascio)
{
    AltroProgramma primo(Prova().NomeDb());
    AltroProgramma secondo(Prova().NomeDb());
    ASSERT_EQ(primo.Chiedi(QStringLiteral("presa F 2024 7")), QStringLiteral("si"));
    EXPECT_EQ(secondo.Chiedi(QStringLiteral("presa F 2024 7")), QStringLiteral("no"));
    EXPECT_EQ(secondo.Chiedi(QStringLiteral("vita F 2024 7")), QStringLiteral("incorso"));
    // A job may not write the row that a recovery step claims at that moment.
    EXPECT_EQ(secondo.Chiedi(QStringLiteral("lavoro F 2024 7")), QStringLiteral("no"));
    EXPECT_EQ(secondo.Chiedi(QStringLiteral("presa F 2024 8")), QStringLiteral("si"));

    ASSERT_EQ(primo.Chiedi(QStringLiteral("lascia")), QStringLiteral("ok"));
    EXPECT_EQ(secondo.Chiedi(QStringLiteral("vita F 2024 7")), QStringLiteral("ferma"));
    EXPECT_EQ(secondo.Chiedi(QStringLiteral("presa F 2024 7")), QStringLiteral("si"));
    EXPECT_EQ(primo.Chiedi(QStringLiteral("presa F 2024 8")), QStringLiteral("no"));
}

TEST_P(LavoriVivi, LeMarcheDelProgrammaNonSonoDiUnAltro)
{
    ASSERT_TRUE(MarcaLavoro(Contesto(), QStringLiteral("F"), 2024, 45, kOraProva));
    EXPECT_EQ(Vita(QStringLiteral("F"), 2024, 45), VitaLavoro::Ferma);
    AltroProgramma altro(Prova().NomeDb());
    {
        const PresaLavoro presa(Contesto(), Voce(QStringLiteral("F"), 2024, 45));
        EXPECT_EQ(presa.Esito(), VitaLavoro::Ferma);
        EXPECT_EQ(altro.Chiedi(QStringLiteral("presa F 2024 45")), QStringLiteral("no"));
    }
    // The claim given up, the job's own mark stays.
    EXPECT_EQ(altro.Chiedi(QStringLiteral("vita F 2024 45")), QStringLiteral("incorso"));

    // A step's scope drops the marks it took, and only those.
    {
        const AmbitoMarche passo;
        ASSERT_TRUE(MarcaLavoro(Contesto(), QStringLiteral("F"), 2024, 46, kOraProva));
        ASSERT_TRUE(MarcaLavoro(Contesto(), QStringLiteral("F"), 2024, 45, kOraProva));
        EXPECT_EQ(altro.Chiedi(QStringLiteral("vita F 2024 46")), QStringLiteral("incorso"));
    }
    EXPECT_EQ(altro.Chiedi(QStringLiteral("vita F 2024 46")), QStringLiteral("ferma"));
    EXPECT_EQ(altro.Chiedi(QStringLiteral("vita F 2024 45")), QStringLiteral("incorso"));
}

// A new row is written at a second that no other program marks for the same
// document: a program that deleted its row of that document a moment ago
// keeps its mark, and the new row must not look like its job.
TEST_P(LavoriVivi, UnaNuovaRigaNonPrendeLOraDiUnaMarcaAltrui)
{
    AltroProgramma altro(Prova().NomeDb());
    const QString suaOra = altro.Chiedi(QStringLiteral("adesso F 2024 45"));
    const std::optional<QDateTime> ora = MarcaNuovoLavoro(Contesto(), QStringLiteral("F"), 2024, 45);
    ASSERT_TRUE(ora);
    EXPECT_NE(ora->toString(QStringLiteral("yyyyMMddhhmmss")), suaOra);
    EXPECT_EQ(ora->time().msec(), 0);
    EXPECT_EQ(VitaLavori(Contesto()).Di(Voce(QStringLiteral("F"), 2024, 45, *ora)), VitaLavoro::Ferma);
}

// A long run marks many rows and deletes them as it goes: once it holds many
// marks, those of rows no longer in the journal go after the next commit, never
// before it (a row deleted in a transaction that is rolled back comes back).
TEST_P(LavoriVivi, LeMarcheDelleRigheAndateCadonoDopoLaConferma)
{
    for (long numero : {1L, 2L})
        Db().EseguiConValori(Conn(),
                             QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Ora) "
                                            "VALUES ('F', 2024, ?, 'ROSSI', '1', 'F', ?)"),
                             {static_cast<qlonglong>(numero), kOraProva});
    Db().BeginTrans(Conn());
    for (long numero = 1; numero <= 300; ++numero)
        ASSERT_TRUE(MarcaLavoro(Contesto(), QStringLiteral("F"), 2024, numero, kOraProva));
    AltroProgramma altro(Prova().NomeDb());
    EXPECT_EQ(altro.Chiedi(QStringLiteral("vita F 2024 100")), QStringLiteral("incorso"));
    Db().CommitTrans(Conn());
    EXPECT_EQ(altro.Chiedi(QStringLiteral("vita F 2024 1")), QStringLiteral("incorso"));
    EXPECT_EQ(altro.Chiedi(QStringLiteral("vita F 2024 2")), QStringLiteral("incorso"));
    EXPECT_EQ(altro.Chiedi(QStringLiteral("vita F 2024 100")), QStringLiteral("ferma"));
    EXPECT_EQ(altro.Chiedi(QStringLiteral("vita F 2024 300")), QStringLiteral("ferma"));
}

// The company reached through a network folder from its opening on.
class LavoriViviInRete : public LavoriVivi {
    const FileSystemDiReteSimulato m_rete{true};
};

// A company on a network file system keeps no marks: a row counts as possibly
// running while it is recent, whichever clock is ahead.
TEST_P(LavoriViviInRete, SuUnaCartellaDiReteDecideLEtaDellaRiga)
{
    if (GetParam() != Motore::Sqlite) GTEST_SKIP() << "la regola della rete è dei file SQLite";
    const QDateTime adesso = QDateTime::currentDateTime();
    const VitaLavori vita(Contesto());
    struct Caso {
        int minuti;
        VitaLavoro atteso;
    };
    for (const Caso& caso : {Caso{-2, VitaLavoro::Incerta}, Caso{3, VitaLavoro::Incerta},
                             Caso{-(kMinutiLavoroRecente + 1), VitaLavoro::Ferma}}) {
        const VoceGiornale voce = Voce(QStringLiteral("F"), 2024, 45, adesso.addSecs(caso.minuti * 60));
        EXPECT_EQ(vita.Di(voce), caso.atteso) << caso.minuti;
        EXPECT_EQ(PresaLavoro(Contesto(), voce).Esito(), caso.atteso) << caso.minuti;
    }
    EXPECT_EQ(vita.Di(Voce(QStringLiteral("F"), 2024, 45, QDateTime())), VitaLavoro::Ferma);
}

ISTANZIA_SU_MOTORE(LavoriVivi);
ISTANZIA_SU_MOTORE(LavoriViviInRete);

}  // namespace
