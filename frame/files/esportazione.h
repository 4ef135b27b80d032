#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/fileuscita.h"
#include "frame/files/marchetrasferito.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <list>

// What became of an export once its files were in place.
struct EsitoEsportazione {
    // The marks were committed; when false, `nonAggiornati` holds the
    // description of every row of the files, none of them marked.
    bool marcheConfermate = true;
    QString erroreConferma;
    QStringList nonAggiornati;
    // The rows marked and committed.
    qsizetype segnati = 0;

    // The report lines of the rows left unmarked: CR LF, `prefisso` and the
    // description, for each ("Trasferito ma non aggiornato Anno:2004 Num.Rif.17").
    QString TestoNonAggiornati(const QString& prefisso) const;
};

// The files of one run and the rows they carry. The run writes every record
// into its files and notes each exported row's mark; Concludi() then puts
// all files in place and marks the rows in one transaction:
//   1. every file is completed (flushed and synced beside its target), and
//      what the run committed before is synced to the disk;
//   2. the marks are written inside one transaction;
//   3. every file is renamed over its target;
//   4. the transaction is committed, and synced to the disk before Concludi
//      returns (see RendiDurevole).
// A failure in 1-3 rolls the marks back and raises ErroreRuntime: targets not
// yet renamed keep their old content (with one file, the old file is intact)
// and no row is marked. A failed commit (4) leaves the new files and no mark,
// and is reported in the result. An export abandoned without Concludi()
// leaves the targets and the database as they were.
class Esportazione {
public:
    explicit Esportazione(const ContestoAzienda& contesto);

    // A new output file for `destinazione` (appending to it when `accoda`).
    FileUscita& File(const QString& destinazione, bool accoda);
    // The marks of one table, keyed by the given columns (made on first use).
    MarcheTrasferito& Marche(const QString& tabella, const QStringList& colonne, const QList<int>& tipi);

    EsitoEsportazione Concludi();

    // The targets of the files, in the order they were made.
    QStringList Destinazioni() const;

    // Called between the last rename and the commit (the interruption tests stop a run there).
    std::function<void()> primaDellaConferma;

private:
    ContestoAzienda m_contesto;
    std::list<FileUscita> m_file;
    std::list<MarcheTrasferito> m_marche;
};
