#pragma once

#include <QString>

// How the values of a column are kept, as its declared type says.
enum class Memoria { Testo, Intero, Reale, Decimale, Data, DataOra, Booleano };

// A declared column type read from the catalogue: the program's type code
// (2 Integer, 3 Long, 4 Single, 5 Double, 6 Currency, 7 Date, 8 Text,
// 11 Boolean, 12 Memo) and the storage kind.
struct TipoColonna {
    int codice = 8;
    Memoria memoria = Memoria::Testo;
};

// Interprets the declared type as SQLite ("VARCHAR(20)", "NUMERIC(19,4)"),
// PostgreSQL ("character varying", "timestamp without time zone") or SQL
// Server ("nvarchar", "datetime") write it. A text with a length is Text (8);
// a text without one (TEXT, CLOB) is Memo (12).
TipoColonna InterpretaTipo(const QString& dichiarato);
