#include "frame/core/famigliadocumento.h"
#include "frame/core/tabelledocumento.h"

#include <gtest/gtest.h>

namespace {

// Each family set as the program's table names reads back whole, and a name
// the family lacks clears the one a previous family left.
TEST(FamigliaDocumento, OgniNomeDiTabellaVaNelleGlobaliERitorna)
{
    const FamigliaDocumento prima = FamigliaDocumento::Corrente();
    for (const FamigliaDocumento& famiglia :
         {FamigliaDocumento::Fatture(), FamigliaDocumento::Ddt(), FamigliaDocumento::MovimentiMagazzino()}) {
        SCOPED_TRACE(famiglia.Testata.toStdString());
        famiglia.RendiCorrente();
        EXPECT_EQ(FamigliaDocumento::Corrente(), famiglia);
    }
    EXPECT_TRUE(gsTabSpese.isEmpty());
    EXPECT_TRUE(gsTabTestFe.isEmpty());
    EXPECT_EQ(gsTabDettApp, QStringLiteral("MovMagDettApp"));
    prima.RendiCorrente();
}

}  // namespace
