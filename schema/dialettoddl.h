#pragma once

#include "platform/util/dialetto.h"

#include <QString>
#include <QStringList>

// Turns DDL written once in a neutral form into the statements of a dialect.
//
// The neutral form is plain SQL with these conventions:
// - `VARCHAR` is a text (codes, flags, descriptions) and `TEXT` a memo (long
//   text that may hold line breaks), as the data layer reads the declared
//   types back. Both compare without regard to case: SQLite gets
//   `COLLATE NOCASE` (which folds ASCII letters only), PostgreSQL the
//   case-insensitive ICU collation `ci` (created by ApplicaDdl).
// - Doubles are `DOUBLE PRECISION` on both backends (REAL affinity on SQLite).
// - `LIKE Other` as an item of CREATE TABLE copies the columns and the key of
//   the table Other defined earlier in the same text; further items add
//   columns (placed before the copied key) and constraints.
// - `CREATE STATISTICS` (the planner's statistics on an expression) is for
//   PostgreSQL alone, which needs them to estimate a condition on an
//   expression; the other dialects leave the statement out.
// - Comments run from `--` to the end of the line; statements end with `;`.
// - Names that begin with a digit are written in double quotes; everything
//   else is unquoted, so that PostgreSQL resolves any letter case. Each
//   PostgreSQL table gets a comment that records its columns' spelling.
//
// SQL Server is not a target of this schema: asking for it, an unknown LIKE
// source or a malformed CREATE TABLE raise ErroreRuntime.
QStringList AdattaDdl(const QString& ddlNeutro, Dialetto dialetto);
