#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/disaggmovimenti.h"
#include "frame/locks/comlock.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "tests/stock/altroprogrammaalpasso.h"
#include "tests/stock/aziendamag.h"

namespace {

const QDate kMarzoRun(2024, 3, 15);
const QString Scarichi = QStringLiteral("SELECT Articolo, QtaScarico FROM ArticoliProg ORDER BY Articolo");

// What stops the other program after some rows, as a program that dies.
struct AltroProgrammaFermato {};

// The progress of another program that stops right before its row `passo`.
class FermoAlPasso : public AvanzamentoNullo {
public:
    explicit FermoAlPasso(long passo) : m_passo(passo) {}
    void Avanza(long valore, const std::optional<QString>& = std::nullopt) override
    {
        if (valore == m_passo) throw AltroProgrammaFermato{};
    }

private:
    long m_passo;
};

// A stock movement's rows handled by a run that read them before another
// program handled them: the run that comes second touches no row twice.
class RigheGiaElaborate : public SuMagazzino {
protected:
    void SetUp() override
    {
        SuMagazzino::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(Posta(1, "CAR", kMarzoRun, "ART1", 100, 4), 0);
        ASSERT_EQ(Posta(2, "CAR", kMarzoRun, "ART2", 100, 2), 0);
    }

    // A sale of one row per (article, quantity), posted.
    void Vendita(long numReg, const QList<QPair<QString, double>>& righe)
    {
        Testata(numReg, "SCA", kMarzoRun.addDays(1));
        long rigReg = 0;
        for (const auto& [articolo, qta] : righe) RigaApp(numReg, ++rigReg, articolo, qta, 9);
        QString lock = Blocca(numReg);
        ASSERT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, numReg, true, false, lock, false), 0);
        SbloccaDocumento(lock, true);
    }

    // The reversal of the detail rows of movement `numReg`, deleting them or marking them "2".
    int Storna(Avanzamento& avanzamento, long numReg, bool cancella, int& modoErr)
    {
        RecDat recDat;
        QString righe, testata;
        const int esito = DisaggMovimenti(Contesto(), avanzamento, 2024, numReg, recDat, righe, "D", false, testata,
                                          cancella, "2", modoErr);
        recDat.Close(testata);
        return esito;
    }
    int Storna(Avanzamento& avanzamento, long numReg, bool cancella)
    {
        int modoErr = 0;
        return Storna(avanzamento, numReg, cancella, modoErr);
    }

    // The posting again of the detail rows of movement `numReg` in state "2", marking them "0".
    int Riposta(Avanzamento& avanzamento, long numReg)
    {
        RecDat recDat;
        QString righe, testata;
        int modoErr = 0;
        const int esito = AggMovimenti(Contesto(), avanzamento, 2024, numReg, recDat, "D", false, testata, righe, false,
                                       "0", modoErr, true);
        recDat.Close(testata);
        return esito;
    }

    AvanzamentoNullo m_altro;
};

// The reversal that read its rows, then found the rest of them reversed by
// another program (deleted, or marked "2"): it stops at the first of them,
// leaving the summaries as the other program left them, and reports it once
// (shown with error mode 0, in the mode with -2).
TEST_P(RigheGiaElaborate, LoStornoGiaFattoDaUnAltroProgrammaSiFermaESiSegnala)
{
    const struct {
        bool cancella;
        long passo;  // the row of the run before which the other program reverses the rest
        int modoErr;
    } casi[] = {{true, 1, 0}, {true, 3, 0}, {false, 1, 0}, {true, 2, -2}};
    long numReg = 10;
    for (const auto& caso : casi) {
        SCOPED_TRACE(QStringLiteral("cancella %1, passo %2, modo %3")
                         .arg(caso.cancella)
                         .arg(caso.passo)
                         .arg(caso.modoErr)
                         .toStdString());
        ++numReg;
        Vendita(numReg, {{"ART1", 3}, {"ART2", 4}, {"ART1", 5}, {"ART2", 6}});
        ASSERT_EQ(Righe(Scarichi), (QList<QStringList>{{"ART1", "8"}, {"ART2", "10"}}));
        m_finestre.errori.clear();
        AltroProgrammaAlPasso avanzamento(caso.passo, [&] { EXPECT_EQ(Storna(m_altro, numReg, caso.cancella), 0); });
        int modoErr = caso.modoErr;

        EXPECT_EQ(Storna(avanzamento, numReg, caso.cancella, modoErr), ErroriDb::RecordEliminato);

        EXPECT_EQ(Righe(Scarichi), (QList<QStringList>{{"ART1", "0"}, {"ART2", "0"}}));
        if (caso.cancella)
            EXPECT_EQ(Conta("MovMagDett", QStringLiteral("NumReg = %1").arg(numReg)), 0);
        else
            EXPECT_EQ(Conta("MovMagDett", QStringLiteral("NumReg = %1 AND FlagStato = '2'").arg(numReg)), 4);
        if (caso.modoErr == -2) {
            EXPECT_EQ(modoErr, ErroriDb::RecordEliminato);
            EXPECT_TRUE(m_finestre.errori.isEmpty());
            continue;
        }
        ASSERT_EQ(m_finestre.errori.size(), 1);
        const DatiErrAggMov& errore = m_finestre.errori.first();
        EXPECT_EQ(errore.titolo, "Errore durante il Disaggiornamento");
        EXPECT_EQ(errore.testo,
                  "Errore (3167) Riga già disaggiornata da un altro programma (non c'è più o il suo "
                  "stato è cambiato): disaggiornamento interrotto");
        EXPECT_EQ(errore.valori[8], caso.passo % 2 ? "ART1" : "ART2");
    }
}

// Another program reversed the first rows of a sale and stopped; the run that
// had read the whole sale before stops at its first row, so that each of those
// rows stays reversed once and the others still count. The program that owns
// the job then reverses the rest, and the summaries come back to zero.
TEST_P(RigheGiaElaborate, RigheStornateDaUnAltroProgrammaRestanoStornateUnaVolta)
{
    Vendita(3, {{"ART1", 1}, {"ART2", 2}, {"ART1", 4}, {"ART2", 8}, {"ART1", 16}, {"ART2", 32}});
    ASSERT_EQ(Righe(Scarichi), (QList<QStringList>{{"ART1", "21"}, {"ART2", "42"}}));
    AltroProgrammaAlPasso avanzamento(1, [&] {
        FermoAlPasso fermo(4);
        EXPECT_THROW(Storna(fermo, 3, true), AltroProgrammaFermato);
    });

    EXPECT_EQ(Storna(avanzamento, 3, true), ErroriDb::RecordEliminato);

    EXPECT_EQ(Righe(Scarichi), (QList<QStringList>{{"ART1", "16"}, {"ART2", "40"}}));
    EXPECT_EQ(Righe("SELECT RigReg FROM MovMagDett WHERE NumReg = 3 ORDER BY RigReg"),
              (QList<QStringList>{{"4"}, {"5"}, {"6"}}));
    EXPECT_EQ(m_finestre.errori.size(), 1);

    EXPECT_EQ(Storna(m_altro, 3, true), 0);
    EXPECT_EQ(Righe(Scarichi), (QList<QStringList>{{"ART1", "0"}, {"ART2", "0"}}));
    EXPECT_EQ(Conta("MovMagDett", "NumReg = 3"), 0);
}

// The posting again of the rows in state "2" that found the rest of them
// posted by another program: those rows count once, and the run says so.
TEST_P(RigheGiaElaborate, IlRipostaggioGiaFattoDaUnAltroProgrammaSiFerma)
{
    Vendita(3, {{"ART1", 1}, {"ART2", 2}, {"ART1", 4}});
    ASSERT_EQ(Storna(m_altro, 3, false), 0);
    ASSERT_EQ(Righe(Scarichi), (QList<QStringList>{{"ART1", "0"}, {"ART2", "0"}}));
    AltroProgrammaAlPasso avanzamento(2, [&] { EXPECT_EQ(Riposta(m_altro, 3), 0); });

    EXPECT_EQ(Riposta(avanzamento, 3), ErroriDb::RecordEliminato);

    EXPECT_EQ(Righe(Scarichi), (QList<QStringList>{{"ART1", "5"}, {"ART2", "2"}}));
    EXPECT_EQ(Conta("MovMagDett", "NumReg = 3 AND FlagStato = '0'"), 3);
    ASSERT_EQ(m_finestre.errori.size(), 1);
    EXPECT_EQ(m_finestre.errori.first().titolo, "Errore durante l'Aggiornamento");
    EXPECT_TRUE(m_finestre.errori.first().testo.contains("Riga già aggiornata da un altro programma"))
        << m_finestre.errori.first().testo.toStdString();
}

ISTANZIA_SU_MOTORE(RigheGiaElaborate);

}  // namespace
