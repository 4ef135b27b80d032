#include "frame/core/accumulatoreerrori.h"

#include <gtest/gtest.h>

namespace {

// Thirty lines are written, the dots once at the thirty-first error, and
// every later error is counted only; clearing starts over.
TEST(AccumulatoreErrori, TrentaRighePoiIPuntiniUnaVoltaPoiSoloIlConteggio)
{
    const QString riga = QStringLiteral("Errore n°3022 : Chiave duplicata in Passo (Lettura)\r\n");
    for (int errori : {29, 30, 31, 45}) {
        SCOPED_TRACE(errori);
        AccumulatoreErrori accumulatore;
        for (int i = 0; i < errori; ++i)
            accumulatore.Accoda(3022, QStringLiteral("Chiave duplicata"), QStringLiteral("Passo (Lettura)"));
        EXPECT_EQ(accumulatore.Numero(), errori);
        const QString attesa =
            riga.repeated(qMin(errori, 30)) + (errori > 30 ? QStringLiteral("..............") : QString());
        EXPECT_EQ(accumulatore.Testo(), attesa);
    }

    AccumulatoreErrori breve;
    breve.Accoda(5, QStringLiteral("x"));
    breve.Accoda(6, QStringLiteral("y"));
    EXPECT_EQ(breve.Testo(), QStringLiteral("Errore n°5 : xErrore n°6 : y"));
    breve.Azzera();
    EXPECT_EQ(breve.Numero(), 0);
    EXPECT_TRUE(breve.Testo().isEmpty());
}

}  // namespace
