#include "frame/core/contestoazienda.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// A literal takes the form of the context's connection, whatever the dialect
// the program's current connection set: a run on a second company of
// another engine writes statements that company reads.
TEST(ContestoAzienda, IlLetteraleSegueIlDialettoDelContesto)
{
    const Dialetto globale = UtilComuni::DialettoCorrente();
    UtilComuni::ImpostaDialetto(Dialetto::Sqlite);
    struct Caso {
        Dialetto dialetto;
        const char* testo;
        const char* data;
    };
    const QDate giorno(2026, 12, 31);
    for (const Caso& caso : {Caso{Dialetto::Sqlite, "'L''Aquila'", "'2026-12-31'"},
                             Caso{Dialetto::Postgres, "'L''Aquila'", "DATE '2026-12-31'"},
                             Caso{Dialetto::SqlServer, "N'L''Aquila'", "{d '2026-12-31'}"}}) {
        ContestoAzienda contesto;
        contesto.dialetto = caso.dialetto;
        EXPECT_EQ(contesto.Lit(QStringLiteral("L'Aquila"), TipoTesto), QLatin1String(caso.testo));
        EXPECT_EQ(contesto.Lit(giorno, TipoData), QLatin1String(caso.data));
        EXPECT_EQ(contesto.Lit(QVariant(), TipoLungo), QLatin1String("Null"));
    }
    UtilComuni::ImpostaDialetto(globale);
}

}  // namespace
