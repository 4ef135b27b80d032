#include "frame/core/contestoazienda.h"
#include "frame/locks/giornale.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/recovery/modificafattura.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/interruzione.h"
#include "tests/support/istantanea.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/sugiornale.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int kRighe = 1000;
constexpr int kMovimento = 5000;

// Runs a program of ripristino_processo to its end, or to the phase it stops at.
int Esegui(const QString& file, const QStringList& lavoro)
{
    QProcess processo;
    processo.start(QStringLiteral(CARDELLO_RIPRISTINO_PROCESSO), QStringList{file} + lavoro);
    EXPECT_TRUE(processo.waitForFinished(600000));
    return processo.exitCode();
}

// The phase of the invoice's journal row; empty when it has none.
QString FaseFattura(const QString& file)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    const std::optional<VoceGiornale> voce =
        LeggiVoceGiornale({&db, conn, Dialetto::Sqlite, nullptr}, QStringLiteral("F"), 2024, 37);
    db.ChiudiConnessione(conn);
    return voce ? voce->stato : QString();
}

// The number a counting query ("n") gives on the file.
long Conta(const QString& file, const QString& sql)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    long n = 0;
    {
        RecDat rs;
        const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
        n = rs.Value(nome, QStringLiteral("n")).toLongLong();
    }
    db.ChiudiConnessione(conn);
    return n;
}

// The invoice dialog's recovery of invoice 2024/37, offscreen, the questions
// answered as given.
void Recupera(const QString& file, const std::vector<int>& risposte)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    {
        AziendaInstallata azienda(db, conn);
        MenuProva menu;
        menu.utente = QStringLiteral("MARIO");
        MessaggiScriptati msg;
        for (int risposta : risposte) msg.Rispondi(risposta);
        RecuperaFattura({&db, conn, Dialetto::Sqlite, &menu});
    }
    db.ChiudiConnessione(conn);
}

class InterruzioneRipristino : public SuGiornale {
protected:
    // Invoice 2024/37 of kRighe rows (a level row, a serial number, a lot and
    // an e-invoice row each) beside invoice 2024/38.
    static void SetUpTestSuite()
    {
        cartella = std::make_unique<AziendaSuFile>();
        cartella->Crea(QStringLiteral("base.db")).Scrivi([](DbAzienda& db, const QString& conn) {
            GeneraFatture({&db, conn, Dialetto::Sqlite, nullptr}, kRighe);
        });
        prima = new Istantanea(FotografaFile(Base()));
        const QString completa = Copia(QStringLiteral("modifica.db"));
        ASSERT_EQ(Esegui(completa, {"modifica"}), 0);
        modificata = new Istantanea(FotografaFile(completa));
    }
    static void TearDownTestSuite()
    {
        delete modificata;
        delete prima;
        cartella.reset();
    }

    static QString Base() { return cartella->Percorso(QStringLiteral("base.db")); }
    static QString Copia(const QString& nome, const QString& da = QString())
    {
        return cartella->Copia(nome, da.isEmpty() ? Base() : da);
    }
    static inline std::unique_ptr<AziendaSuFile> cartella;
    static inline Istantanea* prima = nullptr;
    static inline Istantanea* modificata = nullptr;
};

// The edit stopped right after each phase; the recovery ends it as the
// phase says, and a second recovery finds nothing left to do.
TEST_P(InterruzioneRipristino, OgniFaseDellaModificaSiRiprendeOSiAbbandona)
{
    for (const FermoModifica& caso : FermiModifica()) {
        SCOPED_TRACE(caso.Nome());
        const QString file = Copia(QStringLiteral("fase.db"));
        ASSERT_EQ(Esegui(file, {"modifica", caso.fase}), 9);
        ASSERT_EQ(FaseFattura(file), QString::fromLatin1(caso.fase));
        Recupera(file, caso.risposte);
        EXPECT_EQ(FaseFattura(file), QString());
        const Istantanea dopo = FotografaFile(file);
        EXPECT_EQ(TabelleCambiate(caso.fine == FermoModifica::Prima ? *prima : *modificata, dopo), QStringList());
        Recupera(file, {});
        EXPECT_EQ(TabelleCambiate(dopo, FotografaFile(file)), QStringList());
    }
}

// The copy-back of the edit, and the recovery's own "&Salva", killed at
// growing fractions: the recovery run next reaches the end of the
// uninterrupted edit, its staging set emptied, whatever phase the kill left.
// An edit killed after it released its lock has left nothing to recover: the
// staging rows it had not emptied yet are its own.
TEST_P(InterruzioneRipristino, LaCopiaInterrottaAMetaSiRiprende)
{
    const QString allaP = Copia(QStringLiteral("allaP.db"));
    ASSERT_EQ(Esegui(allaP, {"modifica", "P"}), 9);
    const auto verifica = [](const QString& file) {
        const QString fase = FaseFattura(file);
        SCOPED_TRACE(fase.toStdString());
        if (!fase.isEmpty()) Recupera(file, {1});
        const Istantanea dopo = FotografaFile(file);
        QStringList cambiate = TabelleCambiate(*modificata, dopo);
        if (fase.isEmpty()) cambiate.removeIf([](const QString& t) { return t == "fatdettapp" || t == "fatlivapp"; });
        EXPECT_EQ(cambiate, QStringList());
        Recupera(file, {});
        EXPECT_EQ(TabelleCambiate(dopo, FotografaFile(file)), QStringList());
    };
    for (const char* lavoro : {"copia", "recupera"}) {
        SCOPED_TRACE(lavoro);
        qint64 ms = 0;
        const int interrotte = InterrompiAFrazioni(
            QStringLiteral(CARDELLO_RIPRISTINO_PROCESSO),
            [&](int decimi) { return Copia(QStringLiteral("%1%2.db").arg(QLatin1String(lavoro)).arg(decimi), allaP); },
            verifica, ms, {lavoro}, 1);
        ASSERT_GT(ms, 0);
        EXPECT_GT(interrotte, 0) << "nessuna interruzione nella copia (durata " << ms << " ms)";
    }
}

// A DDT's stock movement of kMovimento rows undone by RipriMovDdt, killed at
// growing fractions: run again, the undo finishes; once more, nothing changes.
TEST_P(InterruzioneRipristino, LAnnullamentoDelMovimentoInterrottoSiCompleta)
{
    const QString vuota = cartella->Crea(QStringLiteral("movimento.db"))
                              .Scrivi([](QSqlDatabase& sql) {
                                  GeneraMovimentiAggiornamento(sql, Dialetto::Sqlite, {.documenti = 1, .righe = 1});
                              })
                              .File();
    const Istantanea primaDiPostare = FotografaFile(vuota);
    const QString postata = Copia(QStringLiteral("postata.db"), vuota);
    ASSERT_EQ(Esegui(postata, {"posta", QString::number(kMovimento)}), 0);
    ASSERT_NE(TabelleCambiate(primaDiPostare, FotografaFile(postata)), QStringList());
    const auto verifica = [&](const QString& file) {
        ASSERT_EQ(Esegui(file, {"annulla"}), 0);
        const Istantanea dopo = FotografaFile(file);
        // The sale's cost rows that the posting added stay, without quantities or values.
        EXPECT_EQ(TabelleCambiate(primaDiPostare, dopo), QStringList({"articolicosti", "lockgest", "movmagtes"}));
        EXPECT_EQ(Conta(file,
                        "SELECT COUNT(*) AS n FROM ArticoliCosti WHERE QtaVenduto <> 0 OR ValVenduto <> 0 "
                        "OR QtaAcquisti <> 0 OR ValAcquisti <> 0"),
                  0);
        EXPECT_EQ(dopo.value("lockgest").size(), primaDiPostare.value("lockgest").size() - 1);
        EXPECT_EQ(dopo.value("movmagtes").size(), primaDiPostare.value("movmagtes").size() - 1);
        ASSERT_EQ(Esegui(file, {"annulla"}), 0);
        EXPECT_EQ(TabelleCambiate(dopo, FotografaFile(file)), QStringList());
    };
    // The rows commit without waiting for the disk, so a row spends little
    // of its time inside its transaction; on a busy machine a round of kills
    // can miss them all (or come after a run quicker than the timed one):
    // up to three rounds.
    qint64 ms = 0;
    int interrotte = 0;
    for (int giro = 0; giro < 3 && interrotte == 0; ++giro) {
        interrotte =
            InterrompiAFrazioni(QStringLiteral(CARDELLO_RIPRISTINO_PROCESSO),
                                [&](int decimi) { return Copia(QStringLiteral("annulla%1.db").arg(decimi), postata); },
                                verifica, ms, {"annulla"});
        ASSERT_GT(ms, 0);
    }
    verifica(cartella->Percorso(QStringLiteral("annulla0.db")));
    EXPECT_GT(interrotte, 0) << "nessuna interruzione nello storno (durata " << ms << " ms)";
}

ISTANZIA_SU_GIORNALI(InterruzioneRipristino);

}  // namespace
