#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/data/dbazienda.h"
#include "platform/data/filesystemdirete.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/processopresente.h"
#include "platform/data/recinto.h"
#include "platform/util/errore.h"
#include "tests/support/menuprova.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// The set-up shared by the programs that the kill tests start (the
// `*_processo.cpp` beside them): the Core application and its arguments; the
// company, a SQLite file or an ODBC connect string, opened with the journal
// the test asks for and installed as the program's company (database,
// connection, SQL dialect, menu); a menu stand-in; the message service; and
// the kill tests' hooks: a kill right after the n-th committed phase write,
// an observer of the phases, a pause that waits for a line of input, and the
// kill and hold at a writing statement or a commit that the environment asks
// for (GiornaleChiestoDalTest, tests/support/giornaleprova.h). The program
// keeps only its job and its own arguments; what it was given back goes
// when the value does.
//
// At its end it writes the fence's message on the standard error when the
// others took it for ended, as the program's window says it.
//
// The environment also makes it a program that reaches the company through a
// network folder from another machine, as the other programs see it:
//   CARDELLO_RETE_SIMULATA=1        every file lies on a network file system
//                                   whose share carries SQLite's locks: no
//                                   operating-system marks;
//   CARDELLO_RETE_SIMULATA=2        the same through a share that does not
//                                   carry them (a FUSE mount, SMB with nobrl);
//   CARDELLO_MACCHINA_SIMULATA=<n>  it runs on the machine <n> (its host name),
//                                   so the others tell its end only from its entry;
//   CARDELLO_PERIODO_PRESENZA=<ms>  its presence entry is rewritten every <ms>.
// And the stall tests' wishes:
//   CARDELLO_FERMA_ALLA_FASE=<n>     it stops itself (SIGSTOP) right after its
//                                    n-th committed phase write, after
//                                    writing "fermo" on its standard output;
//   CARDELLO_FERMA_NELLA_TRANSAZIONE=<n> the same inside its n-th outermost
//                                    transaction that wrote, right before its
//                                    commit (holding the write lock of the file);
//   CARDELLO_FERMA_DOPO_CONFERMA=<n> the same right after its n-th outermost
//                                    commit that wrote (between two of its
//                                    transactions, holding no lock of the file);
//   CARDELLO_SENZA_RECINTO=1         the fence of a program taken for ended is
//                                    off (RecintoSpento);
//   CARDELLO_ELENCO_CONGELATO=1      it lists each folder of presence entries
//                                    as it first found it, as through a share
//                                    that caches listings (ElencoPresenzeCongelato).
// And the kill tests' wish to know what was asked:
//   CARDELLO_SCRIVI_DOMANDE=1        each question of the message dialog with
//                                    more than one button writes its buttons
//                                    on the standard output, "domanda
//                                    <button>|<button>[|<button>]".
class ProgrammaFiglio {
public:
    using Osservatore = std::function<void(const QString& tipo, int anno, long numReg, const QString& fase)>;

    // The application and the data library's process settings (a refused one
    // ends the program with its reason on the standard error and code 1);
    // every question of the message dialog answered with its first button,
    // every system box with OK, every text on the standard error. With the
    // environment variable CARDELLO_UCCIDI_A=N the program is killed right
    // after its N-th committed phase write, as by UccidiAllaFase(N).
    ProgrammaFiglio(int& argc, char** argv);
    ~ProgrammaFiglio();
    ProgrammaFiglio(const ProgrammaFiglio&) = delete;
    ProgrammaFiglio& operator=(const ProgrammaFiglio&) = delete;

    // The arguments after the program's name.
    const QStringList& Argomenti() const { return m_argomenti; }
    // The argument `i` (0: the first after the program's name); empty when missing.
    QString Argomento(int i) const { return m_argomenti.value(i); }

    // Opens the company `nome` with the journal the test asks for, as the
    // menu's user and workstation set so far, and makes it the program's
    // company; throws ErroreRuntime when it cannot be opened.
    void ApriAzienda(const QString& nome);
    // The same, but a company that cannot be opened ends the program with
    // code 1, after writing "rifiutata <error number> <description>".
    void ApriAziendaORifiuta(const QString& nome);
    // SQLite only: commits that do not wait for the disk. A kill ends the
    // process, not the machine: what a commit handed to the system survives
    // it, and the rollback journal still goes out before the pages it guards.
    void SenzaAttesaDelDisco();
    // The menu parameters stored in the company (table ParametriMenu; on
    // PostgreSQL in the menu's schema).
    void ParametriDallAzienda();
    // Sets a menu parameter in place of the one held, whatever the case of its key.
    void Parametro(const QString& chiave, const QVariant& valore);

    DbAzienda& Db() { return m_db; }
    const QString& Conn() const { return m_conn; }
    Dialetto DialettoAzienda() const { return m_dialetto; }
    MenuProva& Menu() { return m_menu; }
    // The company with the menu stand-in, as the runs take it.
    ContestoAzienda Contesto() { return {&m_db, m_conn, m_dialetto, &m_menu}; }

    // Questions of the message dialog with more than one button get `pulsante`;
    // the system boxes get `risposta`.
    void Risposte(int pulsante, int risposta = RispOk);

    // Kills the program (SIGKILL, as a crash would stop it) right after its
    // `n`-th committed phase write; none for 0.
    void UccidiAllaFase(int n);
    // Called at every committed phase write after the count (and the kill).
    void AllaFase(Osservatore osservatore);
    // The phase writes committed so far.
    int FasiScritte() const { return m_fasi; }

    // Writes one line on the standard output at once.
    static void Scrivi(const QString& riga);
    // Writes "errore <number> <text>" for `errore`, as the tests read a failure.
    static void ScriviErrore(const ErroreRuntime& errore);
    // Writes `riga` and waits for a line of the standard input: that line.
    static QByteArray Pausa(const QString& riga);

private:
    class Risposta : public ServizioMessaggi {
    public:
        int MostraMsgCom(const RichiestaMsgCom& richiesta) override;
        int MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo) override;
        QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
        QString MostraSceltaCartella(const QString&) override { return {}; }

        int pulsante = 1;
        int risposta = RispOk;
        bool scriviDomande = false;
    };

    void Osserva();
    // Stops the process (SIGSTOP) until the test resumes it, saying so first.
    static void Fermati();

    std::optional<FileSystemDiReteSimulato> m_rete;
    std::optional<MacchinaSimulata> m_macchina;
    std::optional<PeriodoPresenzeSimulato> m_periodo;
    std::optional<RecintoSpento> m_senzaRecinto;
    std::optional<ElencoPresenzeCongelato> m_elencoCongelato;
    QCoreApplication m_app;
    QStringList m_argomenti;
    DbAzienda m_db;
    QString m_conn;
    Dialetto m_dialetto = Dialetto::Sqlite;
    MenuProva m_menu;
    Risposta m_risposta;
    int m_uccidiA = 0;
    int m_fermaAllaFase = 0;
    int m_confermeAperte = 0;
    int m_fermaDopoConferma = 0;
    int m_conferme = 0;
    int m_fasi = 0;
    Osservatore m_osservatore;
};
