#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"

#include <QString>
#include <optional>

// A document's staging set: emptying it and moving it into the live tables.
// The tables are those of the family; a table name counts as staging when it
// ends in "app" (any case).

// Deletes one document's rows from the given tables, in the order level rows,
// rows, serial numbers, lots ("NumReg" as the number column), e-invoice rows;
// an empty name is skipped (from the serial numbers on it ends the deletions).
// A name that is not a staging table stops it with "Nome File non valido"
// (for rows and level rows only when `controllo`); false then. `rigLiv`
// narrows level rows, serial numbers and lots to one level row. A failing
// statement raises ErroreRuntime to the caller.
bool CancDocTabelle(const ContestoAzienda& contesto, int anno, long numero, const QString& dettagli,
                    const QString& livelli, std::optional<long> rigLiv, bool controllo,
                    const QString& matricole = QString(), const QString& rintraccia = QString(),
                    const QString& dettagliFe = QString());

// Copies one document's rows from `origine` into `destinazione`, replacing the
// target's rows of that document; the replacement is one transaction (a
// savepoint inside the caller's), so a failure leaves the target as it was.
// Returns 0 when copied or when the source had no rows, 1 on failure after
// showing the error. `numRif` false keys the rows by "NumReg".
int TrasfDaAppoggio(const ContestoAzienda& contesto, int anno, long numero, const QString& origine,
                    const QString& destinazione, bool numRif);

// Moves a document's staged rows into the live tables of the family, writing
// the phase of its lock row (the recordset `nomeRsLock` of the lock service):
// with `cancellaPrima`, "B", then the live rows and level rows are deleted;
// then "8", the staged rows and level rows copied over the live ones (the
// staging keeps them: the caller empties it). Serial numbers, lots and
// e-invoice rows are moved table by table in one transaction each (live rows
// replaced, staging emptied), and only while their staging holds rows of the
// document: a run stopped after a table was moved, resumed at "8", finds the
// staging empty and leaves the moved live rows alone. With `cancellaPrima`
// the live rows of those tables are deleted at "B", before anything was moved.
// Returns false on a failure, after showing it; the lock keeps the last phase.
// `disaggiorna` and `riaggiorna` select modes no caller uses: they do nothing.
bool RipriDocDaAppoggio(const ContestoAzienda& contesto, const FamigliaDocumento& famiglia, int anno, long numero,
                        bool disaggiorna, bool cancellaPrima, QString& nomeRsLock, bool riaggiorna);
