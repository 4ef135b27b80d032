#include "tests/support/interruzione.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    int lavoroMs;    // before the program writes "fine"
    int chiusuraMs;  // after it, before the process ends
    int uccidiMs;    // the kill, from "avvio" (0: none)
    bool interrotta;
};

// A kill counts as an interruption only when it falls before the run wrote
// "fine": one that finds the process still closing after it fell after the
// run, whose work is all done, and a test that checked that copy as killed
// halfway would find nothing left halfway.
TEST(InterruzioneDelProcesso, UccisioneContataSoloPrimaDellaFine)
{
    const Caso casi[] = {
        {"uccisa mentre lavora", 60000, 0, 300, true},
        {"uccisa mentre chiude dopo la fine", 0, 60000, 2000, false},
        {"finita da sola", 0, 0, 0, false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        qint64 durata = -1;
        EXPECT_EQ(EseguiOInterrompi(QStringLiteral(CARDELLO_CHIUSURALENTA_PROCESSO),
                                    {QString::number(caso.lavoroMs), QString::number(caso.chiusuraMs)}, caso.uccidiMs,
                                    &durata),
                  caso.interrotta);
        if (caso.uccidiMs > 0) {
            EXPECT_GE(durata, caso.uccidiMs);
        }
    }
}

}  // namespace
