#include "tests/support/giornaleprova.h"

#include "platform/data/dbazienda.h"

#include <QtGlobal>

namespace {

constexpr const char* variabile = "CARDELLO_GIORNALE_PROVA";

}  // namespace

GiornaleDeiProcessi::GiornaleDeiProcessi(GiornaleSqlite giornale)
    : m_impostata(qEnvironmentVariableIsSet(variabile)), m_precedente(qgetenv(variabile))
{
    qputenv(variabile, giornale == GiornaleSqlite::Wal ? QByteArray("WAL") : QByteArray("Rollback"));
}

GiornaleDeiProcessi::~GiornaleDeiProcessi()
{
    if (m_impostata) {
        qputenv(variabile, m_precedente);
    } else {
        qunsetenv(variabile);
    }
}

GiornaleSqlite GiornaleDeiProcessiCorrente()
{
    return GiornaleDaTesto(qEnvironmentVariable(variabile)).value_or(GiornaleSqlite::Wal);
}

void GiornaleChiestoDalTest(DbAzienda& db)
{
    db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, qEnvironmentVariable(variabile));
}

const char* NomeGiornale(GiornaleSqlite giornale)
{
    return giornale == GiornaleSqlite::Wal ? "Wal" : "Rollback";
}
