#pragma once

#include "jobs/purge/run/elencoorfani.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

struct ContestoAzienda;
struct FamigliaDocumento;
struct TabellaDocumento;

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

// The orphan-row checks of a document family (its header, rows, expenses,
// levels and serial numbers), in the order they run: rows and expenses
// without their header, level rows and serial numbers without their row.
// `nome` names the documents in the titles of the lists; `domandaMatricole`
// is the question about the serial numbers.
QList<ControlloOrfani> ControlliFamiglia(const FamigliaDocumento& famiglia, const QString& nome,
                                         const QString& domandaMatricole);

// The orphan rows of the check as their list prints them, in the order of
// their key, none when HaOrfani finds none.
ElencoOrfani LeggiOrfani(const ContestoAzienda& contesto, const ControlloOrfani& controllo);

// Asks about the orphan rows of the check that LeggiOrfani read into
// `elenco`, when there are any: "Elimina", "Stampa" (their list goes to
// `stampa`) or "Ignora". For "Elimina" it returns the statement that deletes
// every orphan row of the check, whatever its year, for the purge to run in
// its own transaction, so that a purge that fails leaves them as they were;
// nothing otherwise. A "Stampa" without a way to print raises ErroreRuntime,
// as do the errors of the printing.
std::optional<QString> ChiediOrfani(const ControlloOrfani& controllo, const ElencoOrfani& elenco,
                                    const StampaOrfani& stampa);

// Whether some row of `tabella` lacks the row of its parent table that its
// link names, whatever its document: looked for without a question, so that
// a purge knows whether it may delete the table by the document's key.
bool HaOrfani(const ContestoAzienda& contesto, const TabellaDocumento& tabella);

// HaOrfani of each of `tabelle`, in their order, looked for in one statement.
QList<bool> HannoOrfani(const ContestoAzienda& contesto, const QList<TabellaDocumento>& tabelle);
// The statement of HannoOrfani (`tabelle` not empty), for a run that reads
// it on another connection, and the flags of the row it answers.
QString IstruzioneOrfani(const QList<TabellaDocumento>& tabelle);
QList<bool> OrfaniDellaRiga(const QList<QVariant>& riga, qsizetype tabelle);
