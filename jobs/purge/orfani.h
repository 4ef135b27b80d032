#pragma once

#include "jobs/purge/elencoorfani.h"
#include "jobs/purge/stampante.h"

#include <QList>
#include <QString>
#include <QStringList>

// A check for rows of a document table whose parent row is missing: rows
// without their header, or level rows and serial numbers without their row.
// It looks through the whole table, whatever the selection of the purge.
struct ControlloOrfani {
    QString tabella;
    QString padre;
    QStringList chiave;     // columns equal by name in the table and in its parent
    QString domanda;        // the question shown when orphan rows exist
    QString titolo;         // the title of the printed list
    QString intestazione3;  // heading and column of the third field of the list
    QString colonna3;
};

// The tables of a document family that its orphan-row checks look at.
struct TabelleFamiglia {
    QString testata;
    QString righe;
    QString spese;
    QString livelli;
    QString matricole;
};

// The orphan-row checks of a document family, in the order they run: rows
// and expenses without their header, level rows and serial numbers without
// their row. `famiglia` names the documents in the titles of the lists;
// `domandaMatricole` is the question about the serial numbers.
QList<ControlloOrfani> ControlliFamiglia(const TabelleFamiglia& tabelle, const QString& famiglia,
                                         const QString& domandaMatricole);

// The orphan rows of the check as their list prints them, in the order of
// their key.
ElencoOrfani LeggiOrfani(const ControlloOrfani& controllo);

// Runs the check on the company database: when orphan rows exist it asks
// "Elimina" (they are deleted, whatever their year), "Stampa" (their list
// is printed on the printer of `stampante`) or "Ignora". Errors raise
// ErroreRuntime to the run.
void EseguiControlloOrfani(const ControlloOrfani& controllo, const FornitoreStampante& stampante);
