#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What an upgrade did.
struct EsitoAggiornamento {
    QStringList aggiunti;      // one Italian line per element added (AggiornaSchema)
    QString copia;             // SQLite: the copy of the file kept before the change; empty when none was needed
    bool registroWal = false;  // SQLite: the file was switched to the write-ahead log
};

// Upgrades the company `nomeDb`, a company file (SQLite) or "ODBC;<connect
// string>" (PostgreSQL), with the elements it lacks (AggiornaSchema), in one
// transaction. A company file is taken for this program alone first (refused
// with ErroreRuntime 3260 when another program holds it open), copied beside
// itself as "<file>.prima-aggiornamento-<date and time>" when it lacks a
// element, upgraded, and left with the write-ahead log (ImpostaWalSenzaAltriProgrammi) unless
// it lies on a network file system. `avanza` is told each step. Every failure
// raises ErroreRuntime with an Italian message; the company is then unchanged
// and no copy is left.
EsitoAggiornamento AggiornaAzienda(const QString& nomeDb, const std::function<void(const QString&)>& avanza = nullptr);

// The lines that tell the user what the upgrade did.
QStringList TestoEsito(const EsitoAggiornamento& esito);
