#pragma once

#include "frame/locks/gggestrs.h"

#include <QString>

class RecDat;
struct ContestoAzienda;

// The job journal and document locks: one row of LockGest for every
// document, stock movement or ledger movement that a multi-step job is
// working on. The row is a lock (another user is refused and told who holds
// it) and a journal entry (its Stato is the phase reached, so that an
// interrupted job can be resumed or undone). The rows are read as typed
// rows through giornale.h, and their phases written through fasi.h.

// Result codes of BloccaDocumento.
enum EsitoBlocco : int {
    BloccoPreso = 0,      // row inserted, phase updated, or (check only) a row exists
    BloccoInUso = 1,      // held by another user, or by this one without accettaProprio
    BloccoDuplicato = 2,  // the database refused the insert: the key was taken at the same moment
    BloccoErrore = 3,     // any other error
    BloccoLibero = 4,     // check only: no row for the key
    BloccoProprio = 5,    // the row is this user's and accettaProprio > 0: nothing written
};

// The arguments of BloccaDocumento, in its order. `ricerca` true looks the
// key up and inserts or reports; false advances the phase (`stato`) of the
// row the recordset `nomeRs` stands on, as AvanzaFase (fasi.h) does. `nomeRs`
// "Standard" (any case) is the module's own recordset. Outputs: `utente`,
// `gestione`, `varie` and `statoRiga` of an existing row; `nomeRs` receives
// the recordset name.
struct Blocco {
    QString stato = QString();
    QString tipo = QString();
    int anno = 0;
    long numReg = 0;
    bool ricerca = true;
    bool mostraMessaggi = false;
    QString nomeRs = QStringLiteral("Standard");
    QString descrizione = QString();
    QString utente = QString();
    QString gestione = QString();
    QString varie = QString();
    bool soloControllo = false;
    QString padreTipo = QString();
    int padreAnno = 0;
    long padreNumReg = 0;
    int accettaProprio = 0;
    QString statoRiga = QString();
};

// The lock-attempt log: count and text, never reset while the program runs.
inline int giNumTentativi = 0;
inline QString gsLogTentativi;

// Every service below works on the company of `contesto`: its database and
// connection, the dialect of its statements and the user its menu link names
// (the lock rows' Utente).

int BloccaDocumento(const ContestoAzienda& contesto, Blocco& blocco);
// Writes the lock row of `blocco` for a key taken to be free, without
// looking it up: the row BloccaDocumento writes when it finds none. `nomeRs`
// is an updatable recordset of `rd` on LockGest that the caller keeps open
// across calls (the rows of its query do not matter); it then stands on the
// new row. For a caller that takes several locks in one transaction and gives
// them all up when one is refused. Returns BloccoPreso, BloccoDuplicato when
// the database refuses the key as taken, or BloccoErrore; the error and the
// messages as BloccaDocumento.
int InserisciBlocco(const ContestoAzienda& contesto, RecDat& rd, const QString& nomeRs, Blocco& blocco);
// The error behind the last result 3 (or 2) of BloccaDocumento, which the
// service clears before it returns: its number and text, for the caller's message.
struct UltimoErroreBlocco {
    long numero = 0;
    QString testo;
};
UltimoErroreBlocco UltimoErroreDiBlocco();
// Deletes the lock row the recordset stands on (the module's own for
// "Standard" or without a name), on the recordset's own connection; with
// `chiudi` also closes the recordset and clears the name. A row already
// gone, or a recordset on no row, leave nothing to unlock and are no error,
// nor is an empty name (no recordset held, as after an earlier call with
// `chiudi`). A name that no open recordset has (3420: never opened, closed
// meanwhile, or its connection gone) and any other failure raise
// ErroreRuntime, the row left in the journal and the name as it was.
void SbloccaDocumento(QString& nomeRs, bool chiudi);
void SbloccaDocumento(bool chiudi);
// Deletes the lock row of the document (tipo, anno, numReg), for a caller
// that holds no recordset on it; `tipo` matches as StessoCodice (giornale.h)
// says. Nothing when there is none; a failed delete raises ErroreRuntime.
void SbloccaDocumento(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg);
// True when LockGest has a row of that kind (and of that year when above 0).
bool EsisteLock(const ContestoAzienda& contesto, int anno, const QString& tipo);
// The next number of a numbered table: the highest `campo` + 1 within the
// year (with `traAnni`: within the span of years that "Coge.AnnoAzzera"
// starts), 1 when there is none.
long ProssimoNumero(const ContestoAzienda& contesto, int anno, const QString& tabella, const QString& campo,
                    bool traAnni, bool usaMassimo);
// Takes a lock, asking "Riprova"/"Esci" while the key is in use. Returns the
// last result code; `abbandona` is true when the lock was not taken (the user
// chose "Esci", the question could not be shown, or an error was logged).
// With `soloControllo` it only reports and never asks.
int BloccaConRiprova(const ContestoAzienda& contesto, bool& abbandona, Blocco& blocco, int& numTentativi,
                     QString& logTentativi);
// Adds one entry to the lock-attempt log.
void RegistraTentativo(long numero, const QString& testo);
// The title of the recovery job of a Gestione code, as the conflict message names it.
QString TitoloGestione(const QString& gestione);
