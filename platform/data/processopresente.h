#pragma once

#include "platform/util/valoreprovvisorio.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// A program as the presence entries beside a company file name it
// (presenzapropria.h): the machine, the process, and who works in it.
struct ProcessoPresente {
    QString host;  // the machine's host name: two programs with the same one run on one machine
    // The running system and the view of it the program has: boot id, pid
    // namespace and time namespace; empty where this program cannot tell
    // them, or where its /proc is not its own (ProcPropria).
    QString macchina;
    qint64 pid = 0;      // the process, within `macchina`
    QString avvio;       // when the process started, in the system's clock ticks since boot
    QString utente;      // the user of the menu that started the program; empty until the frame sets it
    QString postazione;  // the menu's workstation id; empty until the frame sets it

    // The workstation to name to a user: the menu's id, or the host name where the menu gives none.
    QString PostazioneDaMostrare() const { return postazione.isEmpty() ? host : postazione; }
    // Who the program is, for a message that names it: "utente X, postazione
    // Y", the workstation alone where the menu gave no user, "utente e
    // postazione non noti" where the program tells neither (nor its host).
    QString Chi() const;
};

// This program, with the user and workstation last set.
ProcessoPresente QuestoProcesso();

// Sets who works in this program, as the menu tells it: the entries written
// from then on carry it, so that a refusal names them.
void ImpostaUtenteEPostazione(const QString& utente, const QString& postazione);

// Whether this program's /proc is its own pid namespace's: /proc/self names
// this very process. Where it does not (a /proc mounted from another pid
// namespace, or none at all), the processes it shows are not the ones this
// program's pids name, and no other process can be told ended from it.
bool ProcPropria();

// True when `altro` is known to have ended: a process of this same system
// and view of it (the same boot, pid namespace and time namespace: the same
// non-empty `macchina`), read in a /proc that is this program's own, that no
// longer runs, or whose pid another process now has (another start time).
// False when it runs, and whenever this program cannot tell: a process of
// another machine or view, an identity that cannot be read, a process the
// system hides. Its entry then tells by being rewritten.
bool ProcessoFinito(const ProcessoPresente& altro);

// For the tests: while it lives, this program names itself as running on
// the machine `nome` (its host name and its system), so that a program on the
// same machine behaves towards the others as one on another machine would:
// they can tell its end only from its entry.
class MacchinaSimulata {
public:
    explicit MacchinaSimulata(const QString& nome);

private:
    ValoreProvvisorio<std::optional<QString>> m_simulata;
};

// For the tests: while it lives, this program reads what /proc tells of
// itself and of the others in the folder `cartella` instead (`self` and its
// `ns` links, `<pid>/stat`, `sys/kernel/random/boot_id`), as a program whose
// /proc shows another view of the system: another pid namespace's, another
// time namespace's start times, or none.
class ProcSimulato {
public:
    explicit ProcSimulato(const QString& cartella);

private:
    ValoreProvvisorio<QString> m_radice;
};
