#include "platform/data/registroodbc.h"

#include <gtest/gtest.h>

// The PostgreSQL driver's communication log is turned off, unless the
// string asks for it under either of its names; other drivers, and data
// sources whose entry this machine does not have, are left as they are.
TEST(RegistroOdbc, SpentoPerIlDriverPostgresSalvoChiLoChiede)
{
    const struct {
        const char* stringa;
        const char* attesa;
    } casi[] = {
        {"DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5432",
         "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5432;CommLog=0"},
        {"driver={psqlodbcw.so};server=h;", "driver={psqlodbcw.so};server=h;CommLog=0"},
        {"DRIVER={PostgreSQL ANSI};PWD={a;CommLog=1}", "DRIVER={PostgreSQL ANSI};PWD={a;CommLog=1};CommLog=0"},
        {"DRIVER={PostgreSQL Unicode};SERVER=h;commlog=1", "DRIVER={PostgreSQL Unicode};SERVER=h;commlog=1"},
        {"DRIVER={PostgreSQL Unicode};B3=1", "DRIVER={PostgreSQL Unicode};B3=1"},
        {"DSN=azienda-che-non-esiste", "DSN=azienda-che-non-esiste"},
        {"DRIVER={ODBC Driver 18 for SQL Server};SERVER=s", "DRIVER={ODBC Driver 18 for SQL Server};SERVER=s"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.stringa);
        EXPECT_EQ(ConRegistroOdbcSpento(QString::fromUtf8(c.stringa)), QString::fromUtf8(c.attesa));
    }
}
