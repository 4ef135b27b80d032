#pragma once

#include "platform/data/verificascritture.h"
#include "platform/util/errore.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class Connessione;
class FileAperto;
class OsservatorePresenze;
class PresenzaPropria;
struct AltraPresenza;

// The tables of the sessions: the program's own bookkeeping, no company data.
const QStringList& TabelleDelleSessioni();

// Another program's session (one that holds a key, or one not ended), as its row names it.
struct AltraSessione {
    QString utente;
    QString postazione;
    QString host;
    QString voce;  // the name of its program's presence entry
};

// The session of one opening of a company file (SQLite) by a program that
// may write it: a row of SessioniAzienda named by an identifier no other
// opening on any computer has, with the name of the program's presence entry
// (presenzapropria.h) and who works in the program (processopresente.h),
// written when the company is opened and removed when it is closed.
//
// It is the fence of a program the others took for ended while it still ran
// (recinto.h). A program that takes over what another may still be doing
// (TerminaAbbandonate: a recovery step, a journal switch, the upgrade) first
// commits, in a transaction of its own, that every other session whose
// program's entry is gone or judged stale has ended; every write transaction
// of a program reads its own row right after it begins as a writer (Verifica)
// and writes nothing once the row is ended or gone. SQLite's locks order the
// two: a stalled program's write either commits before the take-over is
// recorded, and the taker reads what it did, or it fails. A session is
// recorded after its program's entry is written, and a take-over reads the
// sessions before the entries, in one transaction that no opening can enter:
// a session still opening is never taken for ended.
//
// An opening never waits for another program's write to record its session:
// while another program holds the company's write lock for longer than a
// moment (a long job, a purge in one transaction), the row is recorded
// instead inside the opening's first write transaction, right after that
// transaction began as a writer and the program found its own entry there and
// on time (Verifica), and before anything else is written. That first write
// waits for the other program's write for as long as it lasts
// (AttesaSenzaLimite), saying so; an opening that only reads never waits.
// The fence holds for a session recorded so: the program has written
// nothing in the company before that transaction, so a take-over that
// committed earlier, without seeing the session, took over nothing of its;
// one that comes later reads the session, recorded after the entry, as it
// reads any other.
//
// A company that lacks the table (made by an earlier version and not yet
// upgraded) records no session: nothing is fenced there. The rules of the
// programs that share a company file: docs/recinto.md.
class SessioneAzienda : public VerificaScritture {
public:
    // Records the session on `connessione`, just opened on a company file
    // that may be written (`file`, its opening), in a transaction of its own.
    // The session names its program's entry; where the file is reached
    // through a network folder, the company records it (AperturaInRete).
    // Rows of sessions ended more than a day ago go. While another program
    // writes, the row is left to the first write transaction (see above).
    // Raises ErroreRuntime when the row cannot be written.
    SessioneAzienda(Connessione& connessione, const FileAperto& file);
    // Removes the session's row and its claims, unless it was ended; never raises.
    ~SessioneAzienda() override;
    SessioneAzienda(const SessioneAzienda&) = delete;
    SessioneAzienda& operator=(const SessioneAzienda&) = delete;

    // Whether the company records sessions: false where it lacks the table.
    bool Registrata() const { return !m_id.isEmpty(); }
    // Whether the session's row is in the company, committed.
    bool Scritta() const { return m_riga == Riga::Scritta; }
    // Before a write, without reading the company: raises the fence's error
    // when the program is known to have been taken for ended (its entry told
    // it, or a check found its session ended).
    void PrimaDiScrivere() override;
    // After a failed statement: PrimaDiScrivere, and for a failure of the
    // file (a disk error, a file gone or damaged) the fence's error when the
    // program's entry is gone: a program woken inside its write, its entry
    // removed meanwhile, meets such a failure before its own rewrite of the
    // entry, a period later, tells it that it was taken for ended.
    void DopoUnErrore(const ErroreRuntime& errore) override;
    // Inside the write transaction just begun on the connection: raises the
    // fence's error when the session was ended or its row is gone. Where the
    // row is not yet written, writes it, unless the program's entry is gone
    // or late (the fence's error then).
    void Verifica() override;
    // True while the row is not yet written.
    bool AttesaSenzaLimite() const override { return Registrata() && m_riga != Riga::Scritta; }
    // Commits, in a transaction of its own, that every other session whose
    // program's presence entry is gone or judged stale has ended. Raises
    // ErroreRuntime when the entries cannot be read or the company written.
    void TerminaAbbandonate();
    // TerminaAbbandonate, and in the same transaction the claim of `chiave`
    // for this session: the session that holds it instead, when another one
    // that has not ended does (nothing is claimed then).
    std::optional<AltraSessione> Prendi(const QString& chiave);
    // Gives the claim of `chiave` up; never raises (a claim left behind ends with its session).
    void Lascia(const QString& chiave);
    // Whether the program was taken for ended, as far as this opening knows.
    bool Terminata() const;
    // Why: it stalled, or was taken over (3295), or its entry could not be
    // rewritten (PresenzaPropria::ErroreTermine).
    ErroreRuntime ErroreTermine() const;

private:
    // Where the session's row stands: not written, written in the
    // transaction still open (gone again should it be rolled back), committed.
    enum class Riga { DaScrivere, InTransazione, Scritta };

    // Writes the session's row, in the write transaction open on the connection.
    void Scrivi();
    // Whether the program's entry, which it keeps, is found gone from its folder now.
    bool VoceTolta() const;
    void TerminaAbbandonateQui();
    void AttendiVociDecise();
    // The presence entries read now, by name: those of the programs taken as
    // running (this one's included), and those kept although stale
    // (AltraPresenza::fermaTenuta), whose programs a take-over ends.
    struct VociLette {
        QSet<QString> vive;
        QSet<QString> ferme;
    };
    VociLette Voci();
    long Esegui(const QString& sql, const QList<QVariant>& valori);

    Connessione& m_connessione;
    std::shared_ptr<PresenzaPropria> m_voce;
    std::shared_ptr<OsservatorePresenze> m_altri;
    QString m_cartella;  // the folder of the entries
    QString m_id;
    bool m_rete = false;
    Riga m_riga = Riga::DaScrivere;
    bool m_terminata = false;
    QString m_chi;  // the user and workstation last written in the row
};
