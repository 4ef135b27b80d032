/*
 * Checks, string by string, that ConLivelloRipristinoOdbc either appends Protocol=7.4-0 or returns
 * the connect string unchanged.
 */
#include "platform/data/livelloripristinoodbc.h"

#include <gtest/gtest.h>

// The PostgreSQL driver opened to do nothing on errors, unless the string
// sets its protocol; other drivers and data sources as they are.
TEST(LivelloRipristinoOdbc, SoloIlDriverPostgresSenzaProtocolloLoRiceve)
{
    // Attribute names match in either case, and a string that already ends in a semicolon gets no
    // second one. Protocol=7.4-2 within the braces of PWD is part of that value, so the setting is
    // still appended; outside braces it counts and the string stays as it is, as does the one with
    // A1=7.4-1.
    const struct {
        const char* stringa;
        const char* attesa;
    } casi[] = {
        {"DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5432",
         "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=5432;Protocol=7.4-0"},
        {"driver={psqlodbcw.so};server=h;", "driver={psqlodbcw.so};server=h;Protocol=7.4-0"},
        {"DRIVER={PostgreSQL ANSI};PWD={a;Protocol=7.4-2}",
         "DRIVER={PostgreSQL ANSI};PWD={a;Protocol=7.4-2};Protocol=7.4-0"},
        {"DRIVER={PostgreSQL Unicode};SERVER=h;protocol=7.4-2", "DRIVER={PostgreSQL Unicode};SERVER=h;protocol=7.4-2"},
        {"DRIVER={PostgreSQL Unicode};A1=7.4-1", "DRIVER={PostgreSQL Unicode};A1=7.4-1"},
        {"DSN=azienda", "DSN=azienda"},
        {"DRIVER={ODBC Driver 18 for SQL Server};SERVER=s", "DRIVER={ODBC Driver 18 for SQL Server};SERVER=s"},
        {"SERVER=h;DATABASE=postgres", "SERVER=h;DATABASE=postgres"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.stringa);
        EXPECT_EQ(ConLivelloRipristinoOdbc(QString::fromUtf8(c.stringa)), QString::fromUtf8(c.attesa));
    }
}
