#pragma once

#include "platform/data/giornalesqlite.h"

#include <QByteArray>

class DbAzienda;

// The journal the kill tests want the programs they start to open the company
// file with: the environment variable CARDELLO_GIORNALE_PROVA ("WAL" or
// "Rollback"), which the started programs inherit.

// In the test: while it lives, the programs started open their company with `giornale`.
class GiornaleDeiProcessi {
public:
    explicit GiornaleDeiProcessi(GiornaleSqlite giornale);
    ~GiornaleDeiProcessi();
    GiornaleDeiProcessi(const GiornaleDeiProcessi&) = delete;
    GiornaleDeiProcessi& operator=(const GiornaleDeiProcessi&) = delete;

private:
    bool m_impostata;
    QByteArray m_precedente;
};

// The journal the programs started now open their company with.
GiornaleSqlite GiornaleDeiProcessiCorrente();

// In a program a test starts, before it opens the company file on `db`: the
// journal the test asks for (the program's default, the write-ahead log, when
// it asks for none).
void GiornaleChiestoDalTest(DbAzienda& db);

// In a program a test starts: holds the run at the `n`-th commit that writes
// from now on, counted over every company connection (none for 0), inside
// its transaction: writes "fermo <commit>" and waits to be killed.
// GiornaleChiestoDalTest arms it from the environment variable
// CARDELLO_FERMA_ALLA_CONFERMA (tests/support/interruzione.h), and then
// writes "conferme <commits>" when the program ends.
void FermaAllaConferma(int n);

// In a program a test starts: kills the program (SIGKILL, as a crash or a
// power cut would stop it) right after its `n`-th statement that writes from
// now on, counted over every company connection (none for 0: only counted),
// whether or not a transaction is open. GiornaleChiestoDalTest arms it from
// the environment variable CARDELLO_UCCIDI_ALLA_SCRITTURA
// (tests/support/interruzione.h), and then writes "scritture <statements>"
// when the program ends.
void UccidiAllaScrittura(int n);

// The name of a journal in a test's name: "Wal" or "Rollback".
const char* NomeGiornale(GiornaleSqlite giornale);
