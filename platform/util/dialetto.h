#pragma once

// The SQL dialect of a connection: it decides the form of literals, the
// row-limit clause, quoting of names and the case-insensitive comparisons.
enum class Dialetto {
    Sqlite,     // company database file (embedded default)
    Postgres,   // PostgreSQL reached through its ODBC driver
    SqlServer,  // any other ODBC server, written in the SQL Server dialect
};
