#pragma once

#include <QString>

class DbAzienda;

// Copies the company file that the connection `conn` of `db` keeps open to
// `copia` (replacing it and its journals): the commits still in the file's
// write-ahead log are folded back into the file first, which a copy of the
// file alone would miss. False when the log cannot be folded back (a reader
// holds it) or the copy fails.
bool CopiaAziendaAperta(DbAzienda& db, const QString& conn, const QString& copia);
