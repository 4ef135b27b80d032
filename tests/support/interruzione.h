#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// The kill tests of the batch runs: a run started as a process of its own
// on a SQLite file, which writes "avvio" when it starts and "fine" when it
// has completed.

// Starts the run and waits for its "avvio" (failing the test otherwise).
void AvviaRun(QProcess& processo, const QString& programma, const QStringList& argomenti);

// Runs the run `programma` with `argomenti` from its "avvio"; with `ms` above
// 0 kills it that long after its start. True when it died (killed by the
// test, or by itself at a point its test set); a run that ends must end with
// "fine". `durataMs`, when given, receives how long it ran.
bool EseguiOInterrompi(const QString& programma, const QStringList& argomenti, qint64 ms = 0,
                       qint64* durataMs = nullptr,
                       const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment());

// Runs `programma` (arguments: the file, then `altri`) undisturbed on the copy `copia(0)` and returns how long it
// took (-1 when it did not end with "fine"), then kills it at growing tenths
// of that time, each on a fresh copy `copia(decimi)`; `verifica` checks every
// killed copy, until `volute` kills have counted, whose number is returned.
// The programs open the company with the journal of GiornaleDeiProcessi
// (tests/support/giornaleprova.h): under the rollback journal a kill counts
// when it fell inside a transaction (the file's rollback journal left
// behind); under the write-ahead log, where a kill leaves no sign of an open
// transaction, when it fell before the run ended.
int InterrompiAFrazioni(const QString& programma, const std::function<QString(int decimi)>& copia,
                        const std::function<void(const QString& file)>& verifica, qint64& durataMs,
                        const QStringList& altri = {}, int volute = 2);

// A fresh copy of the company file `base`, in its folder, for the run at
// `decimi` tenths: "completa.db" for the undisturbed run (0),
// "interrotta<decimi>.db" for a killed one, replacing the file (and its
// journals) of an earlier round.
QString CopiaPerDecimi(const QString& base, int decimi);
