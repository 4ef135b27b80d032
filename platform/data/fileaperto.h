#pragma once

#include "platform/util/errore.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class AttesaOccupato;
struct AltraPresenza;
struct AltraSessione;
class PresenzaFile;
class QSqlDatabase;

// One opening of a company file by a connection, from before SQLite reads
// the file until the connection has closed it: this program's presence on
// the file (its entry, its locks, its observer of the others' entries:
// presenzafile.h), how the connection's reads wait for another program's
// write (attesaoccupato.h), and what the opening found out once: whether the
// program may write the file, and whether the file lies on a network file
// system. The connection that opened the file owns it (Connessione::File),
// and every part of the program asks it there.
class FileAperto {
public:
    // Present on `file` (PresenzaFile), with an entry where the program can
    // write the file; raises ErroreRuntime, the file untouched, where another
    // program reaches it by a way that shares no locks with this one's
    // (PresenzaFile::ControllaVie).
    explicit FileAperto(const QString& file);
    // Ends the wait, then the presence (their order as members): the
    // connection must be closed first.
    ~FileAperto();
    FileAperto(const FileAperto&) = delete;
    FileAperto& operator=(const FileAperto&) = delete;

    // Installs the wait on `db`, just opened on the file, before its first read.
    void Attendi(const QSqlDatabase& db);

    // Where a statement on the file failed with `errore`: the error the user
    // must read in its place, nothing where `errore` says it already. The
    // wait's own (AttesaOccupato::Sostituto: given up, the entries not
    // read), naming, where the user gave it up, the programs that have the
    // file open; the busy error of another program's lock naming the programs
    // that have the file open (ErroreBloccato), from the entries seen while
    // it waited and now and, where no entry names a program, from the
    // sessions in the company, unless another connection of this program
    // writes the file; on a file opened read-only because the program cannot
    // write its entry, the read-only error saying so, naming the folder of
    // the entries and the permission (MotivoSenzaVoce), and where a read met
    // another program's unfinished write beside the file, that too. Asked
    // once per failure, on the connection's thread.
    std::optional<ErroreRuntime> ErroreDaMostrare(const ErroreRuntime& errore);
    // The other programs whose session in the company is not ended while no
    // entry of theirs is there as last read (a program stalled past its
    // staleness, its entry removed, or killed before any take-over ended its
    // session), each session once, for a refusal that no entry names: read at
    // once, none where the file is held or the wait is not installed.
    QList<AltraSessione> SessioniSenzaVoce() const;

    // The file as the opening was given it, made absolute.
    const QString& File() const { return m_file; }
    // Whether the file lies on a network file system.
    bool Rete() const { return m_rete; }
    // Whether the program may write the file: it can, and its entry is
    // written for the others to see it (PresenzaFile::ErroreVoce says why not).
    bool Scrive() const { return m_scrive; }
    // Whether the file and its folder can be written, entry or not.
    bool Scrivibile() const { return m_scrivibile; }
    PresenzaFile& Presenza() { return *m_presenza; }
    const PresenzaFile& Presenza() const { return *m_presenza; }
    // How the connection waits, once installed; null before.
    AttesaOccupato* Attesa() const { return m_attesa.get(); }

private:
    std::optional<ErroreRuntime> SolaLetturaSenzaVoce(const ErroreRuntime& errore) const;
    std::optional<ErroreRuntime> AttesaAnnullataConNomi(const ErroreRuntime& errore);
    QList<AltraPresenza> ChiTieneIlFile();

    QString m_file;
    bool m_rete = false;
    bool m_scrivibile = false;
    bool m_scrive = false;
    std::unique_ptr<PresenzaFile> m_presenza;
    std::unique_ptr<AttesaOccupato> m_attesa;
};
