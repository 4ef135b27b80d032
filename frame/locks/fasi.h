#pragma once

#include "platform/util/errore.h"

#include <QString>
#include <functional>

struct ContestoAzienda;

// The phase of a journal row (LockGest.Stato): the one writer every engine
// uses, and the observer of the phases written.
//
// A phase is written on the connection of the context, inside whatever
// transaction is open there at the call: it is committed or rolled back with
// the work around it.

// What AvanzaFase did.
enum class EsitoFase {
    Scritta,    // the row holds the new phase (committed with the work around it)
    SenzaRiga,  // the document has no journal row: nothing was written
    Fallita,    // the write failed: the row keeps the phase it had
};

// What AvanzaFase gives back: a caller cannot drop it unread, and acts on
// anything but Scritta in its own error channel.
struct [[nodiscard]] RisultatoFase {
    EsitoFase esito = EsitoFase::Scritta;
    QString fase = QString();    // the phase asked for
    long numero = 0;             // of a failed write: the error number
    QString errore = QString();  // of a failed write: the error text

    bool Scritta() const { return esito == EsitoFase::Scritta; }
    // The Italian line that tells why the phase was not written, for the
    // caller's error channel: the error text of a failed write, or that the
    // document has no journal row. Empty when it was written.
    QString Motivo() const;
    // The same as an error for an engine that stops through its handler:
    // `prefisso` followed by Motivo(), with the write's error number (3021,
    // no current row, when the document has no journal row); the text leaves
    // the number out, since the error's message shows it.
    ErroreRuntime Errore(const QString& prefisso = QString()) const;
    // For an engine whose handler stops the document on ErroreRuntime:
    // raises Errore(prefisso) unless the phase was written.
    void RichiediScritta(const QString& prefisso = QString()) const;
};

// Moves the journal row that the lock recordset `nomeRs` of ggGestRs()
// stands on to phase `fase` ("Standard", in any case, is the lock module's
// own recordset). The recordset is one the lock services or the caller
// opened on LockGest, on the connection of `contesto`. SenzaRiga when the
// recordset stands on no row, or when its row is no longer in the table;
// Fallita for any other failure, the recordset then left without a pending
// edit. Never raises.
[[nodiscard]] RisultatoFase AvanzaFase(const ContestoAzienda& contesto, const QString& nomeRs, const QString& fase);

// Moves the journal row of the document (tipo, anno, numReg) to phase
// `fase`, for a caller that holds no recordset on it: one UPDATE with its
// values bound. `tipo` matches as StessoCodice (giornale.h) says. SenzaRiga
// when no row matched; Fallita when the statement failed. Never raises.
[[nodiscard]] RisultatoFase AvanzaFase(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg,
                                       const QString& fase);

// The test observer of the phases, empty in the program: when set, it is
// called with (tipo, anno, numReg, fase) after every committed phase write
// on a company connection (the first phase of a lock row that BloccaDocumento
// or InserisciBlocco adds, and every phase AvanzaFase wrote): right after the
// write when no transaction is open on the connection, otherwise right after
// the outermost commit of that connection succeeds, in the order written.
// A phase written in a transaction, or in a savepoint, that is rolled back
// is never reported. The tests that stop a run at a phase hold it there.
inline std::function<void(const QString& tipo, int anno, long numReg, const QString& fase)> OsservatoreFasi;

// Hands phase `fase` of the row (tipo, anno, numReg), just written on the
// connection of `contesto`, to OsservatoreFasi once it is committed; nothing
// when no observer is set. For the lock services that write a phase.
void SegnalaFase(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg, const QString& fase);
