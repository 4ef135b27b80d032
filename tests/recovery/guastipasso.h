#pragma once

#include "frame/core/contestoazienda.h"
#include "jobs/recovery/run/statoripristino.h"
#include "tests/support/databaseprova.h"

#include <QString>
#include <functional>

class MenuProva;

// The check of a recovery step that must be finishable after every one of
// its statements: the step is stopped before each of its writing statements
// (GuastoAllaScrittura: the steps open no transaction of their own, so an
// error raised there leaves what a program killed after the statement or
// commit before it leaves), then run again; the job must end as the run that
// was not stopped ends it, asking the same first question, and be gone from
// the dialog's list.

// The company before the recovery, written on its connection by a case.
struct PreparazioneGuasto {
    const ContestoAzienda& contesto;

    void Esegui(const QString& sql) const;
    QString Valore(const QString& sql) const;
    // A journal row of year 2024, user DEMO; `padre` "F/2" or "D/3" names its parent.
    void Lock(const QString& tipo, long numero, const QString& stato, const QString& gestione,
              const QString& padre = QString()) const;
};

struct CasoGuasto {
    const char* nome;
    // Writes the company: the generator's rows, the jobs done before, the journal.
    std::function<void(QSqlDatabase& sql, Dialetto dialetto, const PreparazioneGuasto& prepara)> prepara;
    DialogoRipristino dialogo;
    const char* tipo;  // the job's document in the dialog's list, year 2024
    int numero;
    // The first text every run shows (its question); "" for a run that shows
    // nothing, nullptr for one that may ask or not by where it was stopped.
    const char* domanda;
    // The writes stopped before: every one with 0, else that many spread over the run.
    int guastiSqlite;
    int guastiPostgres;
};

// Runs the check of `caso` on a company of engine `motore`, the program's
// menu `menu` (its user and parameters as the case needs), every question
// answered with its first button.
void VerificaGuasti(Motore motore, MenuProva& menu, const CasoGuasto& caso);
