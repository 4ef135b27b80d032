#pragma once

#include "platform/util/dialetto.h"

#include <QString>
#include <QStringList>

// Turns DDL written once in a neutral form into the statements of a dialect.
//
// The neutral form is plain SQL with these conventions:
// - `TEXT` is a short text (codes, flags, descriptions) and `LONGTEXT` a memo
//   (long text that may hold line breaks). Both compare without regard to
//   case: SQLite gets `COLLATE NOCASE`; PostgreSQL gets the case-insensitive
//   collation `ci`, and `LONGTEXT` is a domain over text with that collation
//   (created by ApplicaDdl), so the catalogue still tells a memo from a text.
// - `DOUBLE PRECISION` becomes `REAL` on SQLite.
// - `LIKE Other` as an item of CREATE TABLE copies the columns and the key of
//   the table Other defined earlier in the same text; further items add
//   columns (placed before the copied key) and constraints.
// - Comments run from `--` to the end of the line; statements end with `;`.
// - Names that begin with a digit are written in double quotes; everything
//   else is unquoted, so that PostgreSQL resolves any letter case.
//
// SQL Server is not a target of this schema: asking for it, an unknown LIKE
// source or a malformed CREATE TABLE raise ErroreRuntime.
QStringList AdattaDdl(const QString& ddlNeutro, Dialetto dialetto);
