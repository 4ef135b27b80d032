#pragma once

#include "frame/core/contestoazienda.h"
#include "jobs/recovery/run/statoripristino.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The list of a recovery dialog: the journal rows of the interrupted jobs,
// one list row per parent row. The walk is the same for every recovery
// dialog; what differs is given as an ElencoGiornale: the query, and the
// columns with the text each writes (so the choice of phase texts).

// A column of the list: caption, width in twips before the screen factor (0
// hides it) and the text of a row's cell. A column without text function is
// never written: its cells stay empty.
struct ColonnaElenco {
    QString titolo;
    int larghezza = 0;
    std::function<QString(const RigaGiornale&)> testo = {};
};

struct ElencoGiornale {
    // The job-list query. Its columns, named by the aliases of ColonneElenco():
    // the parent row's (P...) and its child row's (M...), and EsistePadre (the
    // Tipo of the lock the parent row names, Null when gone) for a list with
    // orphans. Rows of one parent must come one after the other.
    QString sql;
    QList<ColonnaElenco> colonne;
    bool conOrfani = false;  // a row is an orphan when it names a parent lock that is gone
};

// The select list of the parent row (LockGest) and its child row (LockGestMov)
// under the aliases that LeggiElenco reads.
QString ColonneElenco();

// " FROM LockGest LEFT JOIN LockGest LockGestMov ON …": each parent row with
// its child rows, as ColonneElenco() names them.
QString OrigineElenco();

// The condition that selects the parent rows of one kind of job: type
// `tipo` and job code `gestione`, compared trimmed and without regard to
// case, in the form the journal's index of job kinds serves. A list's
// condition is made of these, joined by OR.
QString LavoroElenco(const ContestoAzienda& contesto, const char* tipo, const char* gestione);

// Runs the query and gives the list rows: consecutive records of one parent
// (same year and number, user compared without case) give one row, with the
// child of the first of them, and whether another program runs its job (its
// row or that child marked live there, or, for a row of a DDT-to-invoice run,
// the run claimed there: PresaPasso; read after the rows). A failing query
// raises ErroreRuntime.
QList<RigaGiornale> LeggiElenco(const ContestoAzienda& contesto, const ElencoGiornale& elenco);

// The cells of a list row, in column order.
QStringList CelleRiga(const ElencoGiornale& elenco, const RigaGiornale& riga);

// The two document lists: invoice jobs, invoice restores from print and
// DDT-to-invoice runs; DDT jobs, DDT restores from print and DDT locks whose
// parent lock is gone. Both ordered by user, year and number.
ElencoGiornale ElencoFatture(const ContestoAzienda& contesto);
ElencoGiornale ElencoDdt(const ContestoAzienda& contesto);

// The cells every recovery list fills the same way (user, year, number, time,
// parent phase, position, job code), for the lists built on these. The state
// text of a job another program runs starts with "In corso, avviato da
// <user>: ", of one that may still run (a company that keeps no live marks, a
// recent row) with "Forse in corso, avviato da <user>: ": the user who started
// the job, not the one running it now.
QList<ColonnaElenco> ColonneComuni(const QString& titoloNumero, int larghezzaNumero, const QString& titoloStato,
                                   const QString& titoloFlag, std::function<QString(const RigaGiornale&)> testoStato);
