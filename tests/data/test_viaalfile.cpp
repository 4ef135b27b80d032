// The way a program reaches a company file: the mount it is on, found by the
// file's device in the mount table, and whether that mount carries SQLite's
// locks to the programs of the other ways.
#include "platform/data/filesystemdirete.h"
#include "platform/data/processopresente.h"
#include "platform/data/viaalfile.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A mount table as the kernel writes it, one mount per kind of share.
const QByteArray kTabella =
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "27 1 254:1 / / rw,relatime - ext4 /dev/vda1 rw\n"
    "40 27 254:1 /srv/ditta /srv/copia rw,relatime - ext4 /dev/vda1 rw\n"
    "50 27 0:51 / /mnt/smb rw,relatime - cifs //server/ditta rw,vers=3.1.1,cache=strict\n"
    "51 27 0:52 / /mnt/smb-nobrl rw,relatime - cifs //server/ditta rw,nobrl,actimeo=0\n"
    "52 27 0:53 / /mnt/nfs rw,relatime shared:7 - nfs4 server:/ditta rw,vers=4.2,"
    "local_lock=none,addr=10.0.0.2\n"
    "53 27 0:54 / /mnt/nfs3 rw - nfs server:/ditta rw,vers=3,nolock,local_lock=all\n"
    "54 27 0:55 / /mnt/nfs-posix rw - nfs server:/ditta rw,vers=3,local_lock=posix\n"
    "55 27 0:56 / /mnt/nfs-flock rw - nfs server:/ditta rw,vers=3,local_lock=flock\n"
    "56 27 0:57 / /mnt/ssh rw,nosuid - fuse.sshfs anna@server:/ditta rw,user_id=0\n"
    "57 27 0:58 / /mnt/bind rw,nosuid - fuse /srv/ditta rw,user_id=0,default_permissions\n"
    "58 27 0:59 / /mnt/9p rw - 9p ditta rw,trans=virtio\n"
    "59 27 0:60 / /mnt/l'uff\\040di\\040Àngela rw - cifs //server/uff rw\n";

// Each kind of mount, by the device of a file on it: found, and judged.
TEST(ViaAlFile, IlMontaggioSiTrovaDalDispositivoESiGiudicaDalleOpzioni)
{
    const struct {
        quint32 minore;
        const char* percorso;
        const char* punto;
        const char* tipo;
        bool blocchi;
    } casi[] = {
        {51, "/mnt/smb/ditta.db", "/mnt/smb", "cifs", true},
        {52, "/mnt/smb-nobrl/ditta.db", "/mnt/smb-nobrl", "cifs", false},
        {53, "/mnt/nfs/ditta.db", "/mnt/nfs", "nfs4", true},
        {54, "/mnt/nfs3/ditta.db", "/mnt/nfs3", "nfs", false},
        {55, "/mnt/nfs-posix/ditta.db", "/mnt/nfs-posix", "nfs", false},
        {56, "/mnt/nfs-flock/ditta.db", "/mnt/nfs-flock", "nfs", true},
        {57, "/mnt/ssh/ditta.db", "/mnt/ssh", "fuse.sshfs", false},
        {58, "/mnt/bind/ditta.db", "/mnt/bind", "fuse", false},
        {59, "/mnt/9p/ditta.db", "/mnt/9p", "9p", false},
        {60, "/mnt/l'uff di Àngela/ditta.db", "/mnt/l'uff di Àngela", "cifs", true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.percorso);
        const std::optional<Montaggio> montaggio =
            MontaggioDelFile(kTabella, 0, caso.minore, QString::fromUtf8(caso.percorso));
        ASSERT_TRUE(montaggio);
        EXPECT_EQ(montaggio->punto, QString::fromUtf8(caso.punto));
        EXPECT_EQ(montaggio->tipo, QString::fromUtf8(caso.tipo));
        EXPECT_EQ(PortaIBlocchi(*montaggio), caso.blocchi);
    }
    EXPECT_FALSE(MontaggioDelFile(kTabella, 0, 99, QStringLiteral("/mnt/altro/ditta.db")));
}

// A device mounted twice (the root and a bind mount of one of its folders):
// the mount named is the one the file's path is under, the deepest.
TEST(ViaAlFile, DiDueMontaggiDelloStessoDispositivoSiNominaQuelloDelPercorso)
{
    EXPECT_EQ(MontaggioDelFile(kTabella, 254, 1, QStringLiteral("/srv/copia/ditta.db"))->punto,
              QStringLiteral("/srv/copia"));
    EXPECT_EQ(MontaggioDelFile(kTabella, 254, 1, QStringLiteral("/srv/ditta/ditta.db"))->punto, QStringLiteral("/"));
}

// A file of this machine's own disk: no network, the locks shared, and the
// same way for every program of this machine; the tests' simulation of a
// share, with and without the locks, is another way, the same for the
// programs that simulate it on one machine.
TEST(ViaAlFile, IlDiscoLocaleELeCartelleSimulate)
{
    const QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("ditta.db"));
    const ViaAlFile locale = ViaDelFile(file);
    EXPECT_FALSE(locale.rete);
    EXPECT_TRUE(locale.blocchi);
    EXPECT_TRUE(locale.identita.startsWith(QuestoProcesso().macchina + u'|'));
    EXPECT_EQ(ViaDelFile(cartella.path()).identita, locale.identita);
    for (const bool blocchi : {true, false}) {
        const FileSystemDiReteSimulato rete(true, blocchi);
        const ViaAlFile simulata = ViaDelFile(file);
        EXPECT_TRUE(simulata.rete);
        EXPECT_EQ(simulata.blocchi, blocchi);
        EXPECT_NE(simulata.identita, locale.identita);
        EXPECT_EQ(ViaDelFile(file).identita, simulata.identita);
        const MacchinaSimulata altrove(QStringLiteral("ufficio-2"));
        EXPECT_NE(ViaDelFile(file).identita, simulata.identita);
    }
}

}  // namespace
