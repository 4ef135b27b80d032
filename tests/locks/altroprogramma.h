#pragma once

#include <QDateTime>
#include <QProcess>
#include <QString>
#include <sys/types.h>

// The journal table of the tests that run the other program, and the time
// its rows were written, as marca_processo.cpp names them.
inline const QString kDdlGiornaleProva = QStringLiteral(
    "CREATE TABLE LockGest (Tipo TEXT COLLATE NOCASE NOT NULL, Anno SMALLINT NOT NULL, NumReg INTEGER NOT NULL,"
    " Utente TEXT COLLATE NOCASE, Stato TEXT COLLATE NOCASE, Ora TIMESTAMP, Gestione TEXT COLLATE NOCASE,"
    " Varie TEXT COLLATE NOCASE, PadreTipo TEXT COLLATE NOCASE, PadreAnno SMALLINT, PadreNumReg INTEGER,"
    " PRIMARY KEY (Tipo, Anno, NumReg))");
inline const QDateTime kOraProva(QDate(2024, 3, 1), QTime(10, 0));

// How the other program runs.
struct OpzioniAltro {
    QString utente = QString();      // the user its menu names
    QString postazione = QString();  // the workstation id its menu gives
    // It reaches the company through a network folder from another machine,
    // "postazione-rete" (ProgrammaFiglio), its presence entry rewritten every
    // 300 ms: it keeps no operating-system marks, and its end is told only by
    // its entry going stale.
    bool diRete = false;
    // With `diRete`, the machine it runs on, when not "postazione-rete".
    QString macchina = QString();
    uid_t uid = 0;  // another Unix user to run as (with umask 077); 0: the test's own
    // With `uid`: a group it is a member of besides its own (numbered as `uid`); 0: none.
    gid_t gruppo = 0;
    // With `diRete`: the share does not carry SQLite's locks between its way
    // to the file and the others' (a FUSE mount, SMB with nobrl).
    bool senzaBlocchi = false;
    // Its share shows it each folder of presence entries as it first listed
    // it (ProgrammaFiglio): the entries of the programs started after it stay unseen.
    bool elencoCongelato = false;
    // It may find the company refused: its first line is then not "pronto" (Avvio).
    bool rifiutabile = false;
};

// The program of marca_processo.cpp on a test's company, as another
// workstation: Chiedi sends one line and gives its answer; Uccidi kills it,
// as a program that dies.
class AltroProgramma {
public:
    explicit AltroProgramma(const QString& azienda, const OpzioniAltro& opzioni = OpzioniAltro());
    ~AltroProgramma();
    AltroProgramma(const AltroProgramma&) = delete;
    AltroProgramma& operator=(const AltroProgramma&) = delete;

    // Its first line: "pronto", or "rifiutata <error number> <description>".
    const QString& Avvio() const { return m_avvio; }
    QString Chiedi(const QString& comando);
    // Sends one line without waiting for its answer, which Risposta gives.
    void Manda(const QString& comando);
    QString Risposta();
    // Ends it as a program that closes the company (the end of its input).
    void Termina();
    void Uccidi();
    // Lets it go on after "fermati" (SIGCONT).
    void Riprendi();

private:
    QProcess m_processo;
    QString m_avvio;
};
