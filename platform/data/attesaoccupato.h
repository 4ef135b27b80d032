#pragma once

#include "platform/data/osservatorepresenze.h"
#include "platform/util/errore.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class PresenzaFile;
class QSqlDatabase;
struct AltraSessione;
struct sqlite3;

// How the program shows that the company file is busy with another
// program's write while a statement waits for it (an opening, a read, the
// first write of an opening): called on the waiting thread with true once
// the wait has lasted a second, then again every quarter of a second while
// it lasts (a window repaints there, and lets the user's click on its stop
// button through), and with false when it ended. Set once by the program's
// start-up (the progress window); without it the wait is silent.
void ImpostaAvvisoAttesaScrittura(std::function<void(bool inAttesa)> avviso);
// How the program lets the user give such a wait up: asked on the waiting
// thread right after each call of the notice with true; true once the user
// asked to stop waiting (the stop button of the window). Without it a wait
// cannot be given up.
void ImpostaRinunciaAttesaScrittura(std::function<bool()> rinuncia);

// The notice above, when the program set one; never raises.
void AvvisaAttesaAltroProgramma(bool inAttesa) noexcept;
// Whether the user gave the wait being shown up.
bool AttesaAltroProgrammaAbbandonata();

// The errors of a wait the user gave up, by what waited: 3260, saying that
// another program still writes the company and that the operation is to be
// repeated once it has finished (a write adds that it wrote nothing), naming
// the programs that have the file open (`chi`, ChiHaIlFile) where known.
ErroreRuntime ErroreLetturaAnnullata(const QList<AltraPresenza>& chi = {});
ErroreRuntime ErroreScritturaAnnullata(const QList<AltraPresenza>& chi = {});

// A wait for another program's write says so once it has lasted this long,
// then again every slice, and tries again every slice where it cannot wait
// inside SQLite (the window repaints meanwhile).
inline constexpr qint64 kAvvisoOccupatoMs = 1000;
inline constexpr qint64 kFettaOccupatoMs = 250;

// How long a read waits for another program's write where the connection
// runs on another SQLite library than the program's, and only a busy
// timeout can be set.
inline constexpr qint64 kAttesaLettureSenzaGestoreMs = 10 * 60 * 1000;

// What a statement on a company file is, as the wait for another program's
// write tells them apart.
enum class IstruzioneInAttesa {
    // Any statement outside a transaction that is not marked otherwise.
    Lettura,
    // A statement that writes, or changes the schema, outside a transaction.
    Scrittura,
    // The begin of a write transaction (BEGIN IMMEDIATE).
    Inizio,
    // The begin of the first write transaction of an opening that could not
    // record its session at once (SessioneAzienda::AttesaSenzaLimite).
    InizioSenzaLimite,
};

// How a connection to a company file waits while another program holds the
// file, from the opening on (ApriFileDatabase installs it right after SQLite
// opens the file, before the first read). The connection tells it what it
// runs (Segno, Inizia, Chiusa) and the wait decides how long to wait.
//
// A program that writes more pages than SQLite's cache holds (a purge, a long
// import) takes the file for itself until it commits, and every other
// program's read gets SQLITE_BUSY for as long. A read (any statement run
// outside a transaction that is not marked as a write: the opening's
// statements, the journal's set-up, a job's SELECT, the catalogue) waits for
// it as long as the other program writes: after a second it says so
// (ImpostaAvvisoAttesaScrittura), and goes on when the writer commits. It
// stops waiting only
//  - when the user gives up (ImpostaRinunciaAttesaScrittura): the statement
//    then fails with ErroreLetturaAnnullata (Sostituto);
//  - once the busy timeout has passed with no other program seen at work (no
//    other presence entry there but stale ones: a writer stopped while it
//    holds the file is taken for ended after five of its periods, a killed
//    one leaves no lock), with the busy error, 3260;
//  - after the busy timeout when another connection of this same program
//    writes the file (waiting for it could never end, on the one thread that
//    would commit it), with the busy error;
//  - when the others' entries cannot be read, with that error.
// The first write transaction of an opening that could not record its session
// begins waiting in the same way (InizioSenzaLimite), and fails with
// ErroreScritturaAnnullata when the user gives up. Any other write (a
// statement inside a transaction, a begin, a statement marked as a write)
// waits as SQLite's busy timeout would: up to the busy timeout the driver
// had at the opening (or the limit the begin gives), then the busy error.
// The handler runs on SQLite's library as the program links it; where the
// driver runs on another one, the wait sets the connection's busy timeout
// instead: kAttesaLettureSenzaGestoreMs for a read, the busy timeout for a
// write, and the begin without limit tries again every slice.
class AttesaOccupato {
public:
    // For `db`, just opened on the company file `file`, where the program is
    // present as `presenza` says, which must outlive it: the others' entries
    // are read through its observer (PresenzaFile::Altri). Reads the
    // connection's busy timeout, the limit of the writes, before it replaces it.
    AttesaOccupato(const QSqlDatabase& db, const QString& file, const PresenzaFile& presenza);
    // The connection must be closed first: SQLite calls the handler until then.
    ~AttesaOccupato();
    AttesaOccupato(const AttesaOccupato&) = delete;
    AttesaOccupato& operator=(const AttesaOccupato&) = delete;

    // While one lives, what the connection runs outside a transaction is the
    // statement it names (the innermost one living counts); none for a
    // connection without a wait.
    class Segno {
    public:
        Segno(AttesaOccupato* attesa, IstruzioneInAttesa istruzione);
        ~Segno();
        Segno(const Segno&) = delete;
        Segno& operator=(const Segno&) = delete;

    private:
        AttesaOccupato* m_attesa;
        IstruzioneInAttesa m_prima = IstruzioneInAttesa::Lettura;
    };

    // Runs `inizia`, the begin of the connection's write transaction, waiting
    // for another program's write as `istruzione` says (Inizio or
    // InizioSenzaLimite), a begin up to `limite` where given; from its
    // return on the connection's transaction is open (Chiusa ends it).
    void Inizia(const std::function<void()>& inizia, IstruzioneInAttesa istruzione,
                std::optional<qint64> limite = std::nullopt);
    // The connection's write transaction ended, or did not begin.
    void Chiusa();

    // Where a statement's failure reached the caller: the error to raise in
    // its place, when the user gave the wait up or the entries could not be
    // read; nothing otherwise. Asked once per failure.
    std::optional<ErroreRuntime> Sostituto(const ErroreRuntime& errore);
    // The other programs' entries seen while the connection waited for
    // another program's lock, since the outermost call on it began (Ambito),
    // each as last seen: those a refusal names, also once removed as stale
    // meanwhile (a writer stopped while it held the file).
    QList<AltraPresenza> AltriDellAttesa() const { return m_altriDellAttesa.values(); }
    // Whether another connection of this program has a write transaction
    // open on the file: the lock this connection met may be its own program's.
    bool ScritturaDelloStessoProgramma() const;
    // The sessions recorded in the company and not ended (SessioniAperte),
    // read on this connection at once: a lock it meets fails the read instead
    // of being waited for. None where the connection runs on another SQLite
    // library than the program's.
    QList<AltraSessione> SessioniSenzaAttesa();

    // While one lives the calls on the connection run: when the outermost
    // one ends, a notice shown during it ends too (a wait that succeeded
    // cannot tell SQLite's handler that it did).
    class Ambito {
    public:
        explicit Ambito(AttesaOccupato* attesa);
        ~Ambito();
        Ambito(const Ambito&) = delete;
        Ambito& operator=(const Ambito&) = delete;

    private:
        AttesaOccupato* m_attesa;
    };

private:
    static int Chiamata(void* attesa, int volte);
    // One call of SQLite's busy handler: whether to try again.
    bool Attendi(int volte);
    // A wait begins: its clock, and nothing yet shown or given up.
    void Avvia();
    // For a wait as long as another program writes, `trascorso` milliseconds
    // into it (`primo`: its first try failed just now): says so, and whether
    // to go on (false once the user gave up or no other program is seen at
    // work past the busy timeout, or the entries cannot be read; the error is
    // kept for Sostituto). Never raises.
    bool Prosegui(qint64 trascorso, bool primo);
    // The begin without limit where the handler is not installed: tries
    // again every slice for as long as Prosegui says.
    void IniziaSenzaGestore(const std::function<void()>& inizia);
    // Whether the statement under way waits up to the limit only.
    bool Limitata() const;
    qint64 LimiteInVigore() const { return m_limiteInizio.value_or(m_limite); }
    // Where the handler is not installed, the connection's busy timeout for what runs now.
    void ImpostaTimeout();
    void ImpostaTimeout(qint64 millisecondi);
    // Whether the connection counts among the program's write transactions on the file.
    void TransazionePropria(bool aperta);
    // Adds the others' entries as last read to those seen while waiting (AltriDellAttesa).
    void RicordaAltri();
    void FineAvviso();

    sqlite3* m_db = nullptr;  // where the handler is installed
    QString m_nomeConnessione;
    QString m_file;  // as every opening of it names it: the key of the program's own writes
    const PresenzaFile& m_presenza;
    qint64 m_limite = 0;                   // the busy timeout of writes, in milliseconds: the driver's at the opening
    std::optional<qint64> m_limiteInizio;  // of the begin under way, where it gives one
    IstruzioneInAttesa m_istruzione = IstruzioneInAttesa::Lettura;
    bool m_transazione = false;  // the connection's write transaction is open
    bool m_propria = false;      // this connection counted among the program's writes on the file
    qint64 m_timeout = -1;       // the busy timeout set where the handler is not installed
    int m_ambiti = 0;
    // The wait under way.
    QElapsedTimer m_tempo;
    QElapsedTimer m_ultimoAvviso;
    QElapsedTimer m_ultimoControllo;
    bool m_avvisata = false;
    std::optional<ErroreRuntime> m_errore;  // the give-up, or the entries not read
    // Since the outermost call began: the entries seen while it waited, by name.
    QHash<QString, AltraPresenza> m_altriDellAttesa;
    bool m_senzaAttesa = false;  // SessioniSenzaAttesa reads: no wait at all
};
