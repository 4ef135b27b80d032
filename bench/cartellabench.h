#pragma once

#include <QString>

// Where a benchmark puts its company files. On disk by default: the system's
// temporary folder, or /var/tmp when that folder is itself in memory, because
// a commit on a disk costs what users feel and one in memory does not. In
// memory (/dev/shm) when the benchmark is run with "--memoria". The choice is
// made once, when the arguments are read (bench/argomentibench.h).

// Chooses the place; returns an error in Italian when it cannot be had.
QString ScegliCartellaBench(bool memoria);
// Whether the company is in memory.
bool CartellaBenchInMemoria();
// The template of a temporary folder named after `nome` in the chosen place,
// for QTemporaryDir: "<place>/<nome>-XXXXXX".
QString ModelloCartellaBench(const QString& nome);
// One line saying where the company is and on what file system.
QString DescriviCartellaBench();
