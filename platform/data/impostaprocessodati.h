#pragma once

// The settings of the data library that belong to the whole process: the
// memory SQLite keeps the journal of a transaction's savepoints in before it
// moves it to a temporary file, and the C library's heap thresholds that let
// that journal's block be reused instead of handed back to the system at
// every savepoint (none on a sanitizer's heap, which is not the C
// library's). SQLite takes its setting only before it initialises
// (before the process opens its first database), so every program that opens
// a company calls this once at its start, before anything else of the data
// library. A setting refused raises ErroreRuntime (ErroriDb::Generico) with
// the reason in Italian; the program then reports it and ends.
void ImpostaProcessoDati();
