/*
 * Finds out how a file is reached: on a local disk or over the network, through which mount, and
 * whether that mount carries file locks to the server. ViaDelFile takes the file's device number
 * from stat, looks it up in the kernel's mount table with MontaggioDelFile, and asks PortaIBlocchi
 * and NomeDiRete about the mount found. A simulated network, when one is set, replaces all of this
 * except the device number. A network mount that cannot be identified counts as carrying no locks.
 */
#include "platform/data/viaalfile.h"

#include "platform/data/filesystemdirete.h"
#include "platform/data/processopresente.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// A field of the mount table, with the blanks, tabs, line ends and
// backslashes the kernel writes as octal escapes ("\040") put back.
QString Campo(const QByteArray& campo)
{
    QByteArray testo;
    testo.reserve(campo.size());
    for (qsizetype i = 0; i < campo.size(); ++i) {
        // An escape is a backslash and three octal digits: "\040" is 32, a blank. A sequence that
        // is not octal, or exceeds 255, is copied as it stands.
        if (campo.at(i) == '\\' && i + 3 < campo.size()) {
            bool ok = false;
            const int codice = campo.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && codice < 256) {
                testo += static_cast<char>(codice);
                i += 3;
                continue;
            }
        }
        testo += campo.at(i);
    }
    return QFile::decodeName(testo);
}

// Whether the mount point `punto` holds `percorso`.
bool Contiene(const QString& punto, const QString& percorso)
{
    // The root is handled apart because adding a slash to it would give "//". For the others the
    // slash keeps "/mnt/dati" from claiming "/mnt/dati2/x".
    if (punto == QLatin1String("/")) return true;
    return percorso == punto || percorso.startsWith(punto + u'/');
}

bool HaOpzione(const QStringList& opzioni, const QString& opzione)
{
    return opzioni.contains(opzione, Qt::CaseInsensitive);
}

// The device of the file, or of its folder when it does not exist yet.
std::optional<dev_t> Dispositivo(const QString& file)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(file).constData(), &info) == 0) return info.st_dev;
    // The folder tells the device on which a new file would be created. When that fails too,
    // ViaDelFile writes "?" for the number.
    if (::stat(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &info) == 0) return info.st_dev;
    return std::nullopt;
}

QString NomeDiRete(const Montaggio& montaggio)
{
    const QString luogo = montaggio.sorgente.isEmpty()
                              ? QStringLiteral("su %1").arg(montaggio.punto)
                              : QStringLiteral("di %1 su %2").arg(montaggio.sorgente, montaggio.punto);
    // "fuse.sshfs" names the program behind the mount; bindfs says only "fuse".
    if (montaggio.tipo == QLatin1String("fuse")) return QStringLiteral("il montaggio FUSE %1").arg(luogo);
    if (montaggio.tipo.startsWith(QLatin1String("fuse.")))
        return QStringLiteral("il montaggio FUSE %1 %2").arg(montaggio.tipo.mid(5), luogo);
    return QStringLiteral("la cartella di rete %1 %2").arg(montaggio.tipo, luogo);
}

}  // namespace

std::optional<Montaggio> MontaggioDelFile(const QByteArray& tabella, quint32 maggiore, quint32 minore,
                                          const QString& percorso)
{
    const QString dispositivo = QStringLiteral("%1:%2").arg(maggiore).arg(minore);
    std::optional<Montaggio> scelto;
    for (const QByteArray& riga : tabella.split('\n')) {
        // mount id, parent id, major:minor, root, mount point, mount options,
        // optional fields ..., "-", type, source, the file system's options.
        const QList<QByteArray> campi = riga.simplified().split(' ');
        const qsizetype separatore = campi.indexOf("-");
        // Six fixed fields precede the separator and the optional ones vary in number, so type and
        // source are counted from the separator. Lines too short for both are skipped.
        if (separatore < 6 || campi.size() < separatore + 3) continue;
        if (QString::fromLatin1(campi.at(2)) != dispositivo) continue;
        Montaggio montaggio{.punto = Campo(campi.at(4)),
                            .tipo = Campo(campi.at(separatore + 1)),
                            .sorgente = Campo(campi.at(separatore + 2)),
                            .opzioni = Campo(campi.at(5)),
                            .dispositivo = dispositivo};
        // The mount's own options and those of the file system are joined into one list, which
        // PortaIBlocchi searches as a whole.
        if (campi.size() > separatore + 3) montaggio.opzioni += u',' + Campo(campi.at(separatore + 3));
        // Several mounts can share a device. The first is taken even if it does not hold the path;
        // one that holds it beats one that does not, and among those the longest wins: for
        // "/mnt/dati/a.db", "/mnt/dati" beats "/mnt".
        const bool meglio = !scelto || (Contiene(montaggio.punto, percorso) && !Contiene(scelto->punto, percorso))
                            || (Contiene(montaggio.punto, percorso) && montaggio.punto.size() > scelto->punto.size());
        if (meglio) scelto = montaggio;
    }
    return scelto;
}

// True only for the SMB and NFS types listed, and only without an option that keeps byte-range
// locks on this machine. "local_lock=flock" is accepted because it leaves those locks going to the
// server. Every other type, FUSE included, gives false.
bool PortaIBlocchi(const Montaggio& montaggio)
{
    const QString tipo = montaggio.tipo.toLower();
    const QStringList opzioni = montaggio.opzioni.split(u',', Qt::SkipEmptyParts);
    if (tipo == QLatin1String("cifs") || tipo == QLatin1String("smb3") || tipo == QLatin1String("smbfs"))
        return !HaOpzione(opzioni, QStringLiteral("nobrl"));
    if (tipo == QLatin1String("nfs") || tipo == QLatin1String("nfs4")) {
        return !HaOpzione(opzioni, QStringLiteral("nolock")) && !HaOpzione(opzioni, QStringLiteral("local_lock=posix"))
               && !HaOpzione(opzioni, QStringLiteral("local_lock=all"));
    }
    return false;
}

ViaAlFile ViaDelFile(const QString& file)
{
    const std::optional<ReteSimulata> simulata = SimulazioneRete();
    const std::optional<dev_t> dispositivo = Dispositivo(file);
    const QString numero =
        dispositivo ? QStringLiteral("%1:%2").arg(major(*dispositivo)).arg(minor(*dispositivo)) : QStringLiteral("?");
    ViaAlFile via;
    via.identita = QuestoProcesso().macchina + u'|' + numero;
    if (simulata) {
        via.rete = simulata->rete;
        via.blocchi = simulata->blocchi;
        // Keeps a simulated network path distinct from the local one, which has the same machine
        // and device number.
        if (via.rete) via.identita += QStringLiteral("|rete");
        via.nome = !via.rete     ? QStringLiteral("il disco locale")
                   : via.blocchi ? QStringLiteral("una cartella di rete con i blocchi")
                                 : QStringLiteral("una cartella di rete senza i blocchi");
        return via;
    }
    // This call alone decides between local and network; the mount table adds the name and, for a
    // network, the locks.
    via.rete = SuFileSystemDiRete(file);
    QFile tabella(QStringLiteral("/proc/self/mountinfo"));
    std::optional<Montaggio> montaggio;
    if (dispositivo && tabella.open(QIODevice::ReadOnly))
        montaggio = MontaggioDelFile(tabella.readAll(), major(*dispositivo), minor(*dispositivo),
                                     QFileInfo(file).absoluteFilePath());
    if (!via.rete) {
        via.nome =
            montaggio ? QStringLiteral("il disco locale (%1)").arg(montaggio->tipo) : QStringLiteral("il disco locale");
        return via;
    }
    via.blocchi = montaggio && PortaIBlocchi(*montaggio);
    via.nome = montaggio ? NomeDiRete(*montaggio) : QStringLiteral("una cartella di rete che non si riconosce");
    return via;
}
