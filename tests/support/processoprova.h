#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// How a program that a test ran ended: its exit code and what it wrote on
// standard output and standard error, merged.
struct EsitoProgramma {
    int codice = -1;
    QString uscita;
};

// Runs a program in the folder `cartella` and waits up to `attesaMs` for it
// to end; one that does not end in time is killed and fails the test.
EsitoProgramma EseguiProgramma(const QString& programma, const QStringList& argomenti, const QString& cartella,
                               int attesaMs,
                               const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment());

// A demo company made by the demo generator in `cartella` (azienda.db,
// menu.db) with the generator's `opzioni` ("--documenti", "40", "--anno",
// "2025" ...), and the suite INI velmar.ini that names the menu database; the
// generator's outcome.
EsitoProgramma CreaAziendaDemo(const QString& generatore, const QString& cartella, const QStringList& opzioni);
// The same of `documenti` documents of year `anno`.
EsitoProgramma CreaAziendaDemo(const QString& generatore, const QString& cartella, int documenti, int anno);

// The stand-in menu without window, on the demo company of `cartella`,
// launching `programma` for the job `lavoro` and waiting for its end.
EsitoProgramma LanciaDalMenu(const QString& menu, const QString& programma, const QString& lavoro,
                             const QString& cartella, int attesaMs, const QProcessEnvironment& ambiente);

// Checks that a text holds a part; a failure shows the part and the whole text.
#define EXPECT_CONTAINS(testo, parte) \
    EXPECT_TRUE((testo).contains(parte)) << "manca: " << QString(parte).toStdString() << "\n" << (testo).toStdString()
