#pragma once

#include <QList>
#include <QString>

// What the DDT import did with one file of its list.
struct EsitoFileDdt {
    enum class Stato {
        Caricato,     // loaded to its end and renamed ".old"
        NonTrovato,   // no such path
        NonUnFile,    // the path is a folder or another thing that is not a regular file
        Rifiutato,    // refused by the check pass: nothing loaded
        Interrotto,   // stopped by the user: the file keeps its name
        Fallito,      // the load pass failed: the file keeps its name
        NonElaborato  // left after a stop or a failure of an earlier file
    };
    QString percorso;
    Stato stato = Stato::NonElaborato;
    // For a file left unprocessed: the file at which the run stopped, empty
    // when the user's stop came once the file before was loaded whole.
    QString fermatoAl{};
    long caricati = 0;  // DDTs created and committed
    long saltati = 0;   // DDTs passed over as already loaded
    bool rinominato = true;
};

// The closing message of the DDT import: "Elaborazione terminata", a line for
// each file of the list with what became of it and, for a file the load pass
// went through, "DDT caricati: N, già caricati e saltati: M"; then the totals
// of the run. An empty list says that no file was given.
QString RiepilogoCaricamento(const QList<EsitoFileDdt>& esiti);
