#pragma once

#include "tests/support/aziendasufile.h"
#include "tests/support/databaseprova.h"
#include "tests/support/istantanea.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class DbAzienda;

// The company of a kill test on either engine, made once with the program's
// schema and the rows the test writes, then copied for every run of a program
// the test starts: a SQLite file in a temporary folder (AziendaSuFile), or a
// database on the PostgreSQL server of CARDELLO_ODBC_CONNECT, copied with
// CREATE DATABASE ... TEMPLATE (the copied database must have no connection
// open then) and dropped with the value. A copy is named by what
// DbAzienda::ApriConnessione takes: the file, or the ODBC connect string.
class AziendaCopiabile {
public:
    AziendaCopiabile(Motore motore, const std::function<void(DbAzienda& db, const QString& conn)>& scrivi);
    ~AziendaCopiabile();
    AziendaCopiabile(const AziendaCopiabile&) = delete;
    AziendaCopiabile& operator=(const AziendaCopiabile&) = delete;

    Motore MotoreAzienda() const { return m_motore; }
    // The company as written by the constructor.
    const QString& Base() const { return m_base; }
    // A fresh copy `nome` (letters and digits) of the base, or of the copy
    // `da`, in place of an earlier copy of that name.
    QString Copia(const QString& nome, const QString& da = QString());
    // Runs `azione` on a connection opened for the call on the copy `copia`.
    static void Apri(const QString& copia, const std::function<void(DbAzienda& db, const QString& conn)>& azione);
    // Every row of every table of the copy `copia`.
    static Istantanea Foto(const QString& copia);

private:
    QString NomePostgres(const QString& nome) const;

    Motore m_motore;
    std::unique_ptr<AziendaSuFile> m_file;
    QString m_prefisso;    // PostgreSQL: the base database's name, prefix of its copies
    QStringList m_creati;  // PostgreSQL: the databases to drop
    QString m_base;
};

// The tables that differ between two snapshots and, for the first, the rows
// each side has that the other lacks: the text of a failed comparison.
std::string DescriviDifferenze(const Istantanea& attesa, const Istantanea& ottenuta);

// Runs `programma` with `argomenti` to its end: true when it ended with exit
// code 0 after writing "fine"; a failure shows what it wrote. `uscita`
// receives its standard output and error.
bool CorsaFinita(const QString& programma, const QStringList& argomenti, QString* uscita = nullptr);

// The kill test of a step that must be finishable at every statement: kills
// `programma` running `uccisa` (arguments after the copy) on fresh copies of
// `da` right after each of its writing statements (`massimo` of them, spread,
// when it has more: ScrittureDaUccidere), then runs `ripresa` on each copy as
// a new program: it must end, the copy must equal `attesa`, and one more
// `ripresa` (which finds nothing left to do) must change nothing. Returns how
// many runs were killed.
int UccidiERiprendi(AziendaCopiabile& azienda, const QString& da, const QString& programma, const QStringList& uccisa,
                    const QStringList& ripresa, int massimo, const Istantanea& attesa);
// The same with the copies made by `copia` (a fresh copy `nome` of `da`, its
// name) and the arguments of each `ripresa` read from the copy it runs on (a
// program that is told where the step stands). `scritture`, when above 0, is
// the count of the run's writing statements the caller already has
// (ScrittureDellaCorsa on the run that gave `attesa`): no copy is counted.
int UccidiERiprendi(const std::function<QString(const QString& nome, const QString& da)>& copia, const QString& da,
                    const QString& programma, const QStringList& uccisa,
                    const std::function<QStringList(const QString& copia)>& ripresa, int massimo,
                    const Istantanea& attesa, int scritture = 0);
