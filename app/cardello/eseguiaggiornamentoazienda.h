#pragma once

// The command "cardello --aggiorna-azienda [--registro-wal | --giornale-rollback]
// <company file or "ODBC;...">": upgrades a company made by an earlier
// version (AggiornaAzienda) without the menu or a window, printing each step
// and what it added; with --registro-wal, the administrator's word that the
// company file is used from this computer only, it also puts the file on the
// write-ahead log; with --giornale-rollback, for a company the workstations
// will open through a network folder, on the rollback journal.

// True when the command line asks for it (its first argument).
bool ChiedeAggiornamento(int argc, char** argv);

// Runs it: 0 when the company is up to date, 1 when the upgrade failed (the
// message on the error output), 2 for a wrong command line, the two options
// together included (with its usage on the error output). "--help" alone prints the usage on the standard output: 0.
int EseguiAggiornamentoAzienda(int argc, char** argv);
