#pragma once

#include <QString>

class RecDat;

// The job journal and document locks: one row of LockGest for every
// document, stock movement or ledger movement that a multi-step job is
// working on. The row is a lock (another user is refused and told who holds
// it) and a journal entry (its Stato is the phase reached, so that an
// interrupted job can be resumed or undone).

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
// row the recordset `nomeRs` stands on. `nomeRs` "Standard" (any case) is the
// module's own recordset. Outputs: `utente`, `gestione`, `varie` and
// `statoRiga` of an existing row; `nomeRs` receives the recordset name.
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

// The shared named-recordset manager of the locks: a caller reads the current
// lock row through it by the recordset name.
RecDat& ggGestRs();
// The module's own lock recordset, used for the name "Standard".
inline QString gsNomeRsLock;
// The lock-attempt log: count and text, never reset while the program runs.
inline int giNumTentativi = 0;
inline QString gsLogTentativi;

int BloccaDocumento(Blocco& blocco);
// Writes the lock row of `blocco` for a key taken to be free, without
// looking it up: the row BloccaDocumento writes when it finds none. `nomeRs`
// is an updatable recordset of `rd` on LockGest that the caller keeps open
// across calls (the rows of its query do not matter); it then stands on the
// new row. For a caller that takes several locks in one transaction and gives
// them all up when one is refused. Returns BloccoPreso, BloccoDuplicato when
// the database refuses the key as taken, or BloccoErrore; the error and the
// messages as BloccaDocumento.
int InserisciBlocco(RecDat& rd, const QString& nomeRs, Blocco& blocco);
// The error behind the last result 3 (or 2) of BloccaDocumento, which the
// service clears before it returns: its number and text, for the caller's message.
struct UltimoErroreBlocco {
    long numero = 0;
    QString testo;
};
UltimoErroreBlocco UltimoErroreDiBlocco();
// Deletes the lock row the recordset stands on (the module's own without a
// name); with `chiudi` also closes the recordset and clears the name.
// Never fails.
void SbloccaDocumento(QString& nomeRs, bool chiudi);
void SbloccaDocumento(bool chiudi);
// True when LockGest has a row of that kind (and of that year when above 0).
bool EsisteLock(int anno, const QString& tipo);
// The next number of a numbered table: the highest `campo` + 1 within the
// year (with `traAnni`: within the span of years that "Coge.AnnoAzzera"
// starts), 1 when there is none.
long ProssimoNumero(int anno, const QString& tabella, const QString& campo, bool traAnni, bool usaMassimo);
// Takes a lock, asking "Riprova"/"Esci" while the key is in use. Returns the
// last result code; `abbandona` is true when the lock was not taken (the user
// chose "Esci", the question could not be shown, or an error was logged).
// With `soloControllo` it only reports and never asks.
int BloccaConRiprova(bool& abbandona, Blocco& blocco, int& numTentativi, QString& logTentativi);
// Adds one entry to the lock-attempt log.
void RegistraTentativo(long numero, const QString& testo);
// The title of the recovery job of a Gestione code, as the conflict message names it.
QString TitoloGestione(const QString& gestione);
