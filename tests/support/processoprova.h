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

// Checks that a text holds a part; a failure shows the part and the whole text.
#define EXPECT_CONTAINS(testo, parte) \
    EXPECT_TRUE((testo).contains(parte)) << "manca: " << QString(parte).toStdString() << "\n" << (testo).toStdString()
