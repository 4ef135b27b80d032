#pragma once

#include <QList>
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
// test, or by itself at a point its test set) before writing "fine"; a run
// that ends must end with "fine", and a kill that finds its process still
// closing after "fine" fell after the run: false then, as for a run that
// ended. `durataMs`, when given, receives how long it ran.
bool EseguiOInterrompi(const QString& programma, const QStringList& argomenti, qint64 ms = 0,
                       qint64* durataMs = nullptr,
                       const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment());

// Runs `programma` (arguments: the file, then `altri`) undisturbed on the copy `copia(0)` and returns how long it
// took (-1 when it did not end with "fine"), then kills it at growing tenths
// of that time, each on a fresh copy `copia(decimi)`, checked by `verifica`,
// until `volute` kills have fallen before the run ended (before its "fine"). Returns how many
// kills fell inside a transaction that had written. The programs open the
// company with the journal of GiornaleDeiProcessi
// (tests/support/giornaleprova.h). Under the rollback journal such a kill
// leaves the file's rollback journal behind; the write-ahead log leaves no
// sign of it, and there only the holds below count. Besides the kills in
// time, until `volute` kills have fallen inside a transaction, the run is
// held before its commit that writes at each tenth of those of the
// undisturbed run (FermaAllaConferma), on the fresh copy
// `copia(decimi + 10)`, killed there and checked by `verifica` too (none
// when the run commits nothing): a loaded machine that makes the kills in
// time miss the transactions still has its kills inside them.
int InterrompiAFrazioni(const QString& programma, const std::function<QString(int decimi)>& copia,
                        const std::function<void(const QString& file)>& verifica, qint64& durataMs,
                        const QStringList& altri = {}, int volute = 2);

// Holds the run before its commit that writes at each of `decimi` tenths of
// those of an undisturbed run (counted on `copia(0)`), each on a fresh copy
// `copia(decimi + 10)`, kills it there, inside that transaction, and checks
// the copy with `verifica`. Under the write-ahead log a kill in time leaves
// no sign of having fallen inside a transaction: this one does by
// construction. Returns how many runs were held and killed.
int InterrompiAlleConferme(const QString& programma, const std::function<QString(int decimi)>& copia,
                           const std::function<void(const QString& file)>& verifica, const QList<int>& decimi,
                           const QStringList& altri = {});

// Runs `programma` with `argomenti` to its end, counting its commits that
// write: how many (-1 when it did not end with "fine").
int ConfermeDellaCorsa(const QString& programma, const QStringList& argomenti);

// Runs `programma` with `argomenti`, holds it before its `conferma`-th commit
// that writes, inside that transaction, and kills it there: true when it was
// held and killed.
bool UccisaAllaConferma(const QString& programma, const QStringList& argomenti, int conferma);

// Asks the program `processo` starts to hold at its `conferma`-th commit
// that writes (FermaAllaConferma), or only to count them for 0.
void FermaAllaConfermaNelProcesso(QProcess& processo, int conferma);

// Reads the lines of `processo` until it writes that it is held at a commit
// ("fermo"): false when it ends, or `ms` pass, first.
bool AttendiFermo(QProcess& processo, int ms = 120000);

// The commits that wrote of a program that ran with FermaAllaConferma
// armed, from its output (`uscita`); -1 when it did not write them.
int ConfermeDelProcesso(const QByteArray& uscita);

// Runs `programma` with `argomenti` to its end, counting its statements that
// write (UccidiAllaScrittura, tests/support/giornaleprova.h): how many (-1
// when it did not end with "fine"). The program may open a SQLite file or a
// PostgreSQL database: the count is the data layer's, the same on both.
// With `domande`, it receives the buttons of each question the run asked
// with more than one (CARDELLO_SCRIVI_DOMANDE, programmafiglio.h), in order.
int ScrittureDellaCorsa(const QString& programma, const QStringList& argomenti, QList<QStringList>* domande = nullptr);

// Runs `programma` with `argomenti` and kills it right after its
// `scrittura`-th statement that writes, inside its transaction when one is
// open: true when it died there, false when it ended first.
bool UccisaAllaScrittura(const QString& programma, const QStringList& argomenti, int scrittura);

// The statements to kill a run of `scritture` statements after: every one
// when they are `massimo` or fewer, else `massimo` of them spread evenly from
// the first to the last.
QList<int> ScrittureDaUccidere(int scritture, int massimo);

// A fresh copy of the company file `base`, in its folder, for the run at
// `decimi` tenths: "completa.db" for the undisturbed run (0),
// "interrotta<decimi>.db" for a killed one, replacing the file (and its
// journals) of an earlier round.
QString CopiaPerDecimi(const QString& base, int decimi);
