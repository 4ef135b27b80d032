#include "platform/data/fileaperto.h"

#include "platform/data/attesaoccupato.h"
#include "platform/data/chihailfile.h"
#include "platform/data/errorebloccato.h"
#include "platform/data/erroridb.h"
#include "platform/data/filesystemdirete.h"
#include "platform/data/motivosenzavoce.h"
#include "platform/data/presenzafile.h"
#include "platform/data/sessioneazienda.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Whether this program can write the file and create its companions beside it.
bool FileScrivibile(const QString& file)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), W_OK, AT_EACCESS) == 0
           && ::faccessat(AT_FDCWD, QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK, AT_EACCESS)
                  == 0;
}

}  // namespace

FileAperto::FileAperto(const QString& file)
    : m_file(QFileInfo(file).absoluteFilePath()), m_rete(SuFileSystemDiRete(file)), m_scrivibile(FileScrivibile(file))
{
    // The presence first, and the others' ways judged, before SQLite reads
    // the file: a reader that found the journal of a program whose locks it
    // cannot see would roll it back under that program.
    m_presenza = std::make_unique<PresenzaFile>(file, m_scrivibile);
    // A program writes the company only with an entry every other program
    // reads: without it, a program through a share without SQLite's locks
    // would open beside it unseen, on any file system. One that cannot write
    // its entry reads the company as one it cannot write (MotivoSolaLettura
    // says why, from ErroreVoce).
    m_scrive = m_scrivibile && m_presenza->ErroreVoce().isEmpty();
    m_presenza->ControllaVie();
}

FileAperto::~FileAperto() = default;

void FileAperto::Attendi(const QSqlDatabase& db)
{
    m_attesa = std::make_unique<AttesaOccupato>(db, m_file, *m_presenza);
}

std::optional<ErroreRuntime> FileAperto::ErroreDaMostrare(const ErroreRuntime& errore)
{
    if (m_attesa) {
        if (std::optional<ErroreRuntime> sostituto = m_attesa->Sostituto(errore))
            return AttesaAnnullataConNomi(*sostituto).value_or(*sostituto);
    }
    if (std::optional<ErroreRuntime> annullata = AttesaAnnullataConNomi(errore)) return annullata;
    if (std::optional<ErroreRuntime> senzaVoce = SolaLetturaSenzaVoce(errore)) return senzaVoce;
    if (!BloccoSenzaNomi(errore)) return std::nullopt;
    const QList<AltraPresenza> chi = ChiTieneIlFile();
    if (chi.isEmpty()) return std::nullopt;
    return ErroreBloccato(errore, chi);
}

// A wait the user gave up names the programs it waited for, where known.
std::optional<ErroreRuntime> FileAperto::AttesaAnnullataConNomi(const ErroreRuntime& errore)
{
    const bool lettura = errore.descrizione() == ErroreLetturaAnnullata().descrizione();
    if (!lettura && errore.descrizione() != ErroreScritturaAnnullata().descrizione()) return std::nullopt;
    const QList<AltraPresenza> chi = ChiTieneIlFile();
    if (chi.isEmpty()) return std::nullopt;
    const ErroreRuntime conNomi = lettura ? ErroreLetturaAnnullata(chi) : ErroreScritturaAnnullata(chi);
    return ErroreRuntime(conNomi.numero(), conNomi.descrizione(), errore.fonte());
}

// The other programs that have the file open, from the entries seen while the
// connection waited and now and, where no entry names a program, from the
// sessions in the company; none while another connection of this program
// writes the file (the lock met may be its own).
QList<AltraPresenza> FileAperto::ChiTieneIlFile()
{
    if (!m_attesa || m_attesa->ScritturaDelloStessoProgramma()) return {};
    QList<AltraPresenza> voci = m_attesa->AltriDellAttesa();
    // As they are now: a program that keeps no entry of its own reads them here.
    try {
        voci += m_presenza->VocePropria() ? m_presenza->Altri()->Ultime() : m_presenza->Altri()->Leggi();
    } catch (const ErroreRuntime& lettura) {
        qWarning("Presenze non lette per l'errore di un file bloccato: %s", qPrintable(lettura.descrizione()));
    }
    return ChiHaIlFile(voci, m_attesa->SessioniSenzaAttesa(), m_presenza->Altri()->Propria());
}

// Read-only only because this program cannot write its entry: the file
// itself may be written, so that saying that it cannot would send the user
// to the wrong permissions. A read refused for what another program left
// unfinished beside the file says that too: only a program that writes may
// roll it back.
std::optional<ErroreRuntime> FileAperto::SolaLetturaSenzaVoce(const ErroreRuntime& errore) const
{
    if (errore.numero() != ErroriDb::SolaLettura || m_scrive || m_presenza->ErroreVoce().isEmpty()) return std::nullopt;
    const QString motivo = MotivoSenzaVoce(m_presenza->ErroreVoce());
    if (errore.descrizione() == TestoScritturaNonFinita()) {
        return ErroreRuntime(errore.numero(),
                             QStringLiteral("L'azienda non si può leggere: accanto al file c'è una scrittura non "
                                            "finita di un altro programma, che solo un programma che può modificare "
                                            "l'azienda annulla, e questo programma la apre in sola lettura: %1.")
                                 .arg(motivo),
                             errore.fonte());
    }
    if (errore.descrizione() != ErroreSqlite(SQLITE_READONLY, QString(), QString()).descrizione()) return std::nullopt;
    return ErroreRuntime(errore.numero(), QStringLiteral("L'azienda è aperta in sola lettura: %1.").arg(motivo),
                         errore.fonte());
}

QList<AltraSessione> FileAperto::SessioniSenzaVoce() const
{
    if (!m_attesa) return {};
    QSet<QString> voci = {m_presenza->Altri()->Propria()};
    for (const AltraPresenza& altra : m_presenza->Altri()->Ultime()) voci.insert(altra.nome);
    QList<AltraSessione> senzaVoce;
    for (const AltraSessione& sessione : m_attesa->SessioniSenzaAttesa()) {
        if (voci.contains(sessione.voce)) continue;
        voci.insert(sessione.voce);
        senzaVoce.append(sessione);
    }
    return senzaVoce;
}
