#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Small query helpers for the database tests. A statement that fails is
// reported as a test failure naming the statement and the driver's text.

// Runs a statement; returns false when it failed (without reporting it).
bool Prova(QSqlDatabase& db, const QString& sql, QString* errore = nullptr);
// Runs a statement that must succeed.
void Esegui(QSqlDatabase& db, const QString& sql);
// The first column of the first row (invalid when there is no row).
QVariant Scalare(QSqlDatabase& db, const QString& sql);
