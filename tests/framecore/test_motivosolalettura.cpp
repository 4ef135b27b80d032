/*
 * Checks the explanation MotivoSolaLettura gives for a company that cannot be written. One table
 * drives the test: each row sets the permissions of the company file and its folder, opens the
 * file through DbAzienda within the lifetime of a ComeAltroUtente, and compares the text returned
 * for that connection. Since the rows share one file and one folder, each pass must leave the
 * folder writable for the next.
 */
#include "frame/core/contestoazienda.h"
#include "frame/core/motivosolalettura.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/comealtroutente.h"
#include "tests/support/erroredi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A company file that cannot be written, or whose folder cannot be, or
// beside which the program cannot write its presence entry, or whose
// connection refuses writes, is told apart from one that can be written,
// with what to check.
TEST(MotivoSolaLettura, FileCartellaEConnessioneInSolaLettura)
{
    AziendaSuFile azienda;
    azienda.Crea();
    const QString cartella = QFileInfo(azienda.File()).absolutePath();
    // The presence folder sits beside the company file and takes its name: a file x.db gives
    // x.db-presenze.
    const QString presenze = azienda.File() + QStringLiteral("-presenze");
    const QFileDevice::Permissions tutti = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
                                           | QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                           | QFileDevice::WriteOther;
    const QFileDevice::Permissions lettura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // A folder needs the execute bits to be entered at all. Thus lettura | accesso (0555) lets the
    // file inside be reached but no entry be added, while tutti | accesso (0777) allows both.
    const QFileDevice::Permissions accesso = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const struct {
        const char* nome;
        QFileDevice::Permissions file;
        QFileDevice::Permissions cartella;
        const char* pragma;
        const char* motivo;
        bool presenzeChiuse = false;  // the folder of the presence entries there, not writable
    } casi[] = {
        {"scrivibile", tutti, tutti | accesso, nullptr, ""},
        {"file in sola lettura", lettura, tutti | accesso, nullptr,
         "il file dell'azienda, o la sua cartella, è in sola lettura: controllare i permessi del file e della "
         "cartella"},
        {"cartella in sola lettura", tutti, lettura | accesso, nullptr,
         "il file dell'azienda, o la sua cartella, è in sola lettura: controllare i permessi del file e della "
         "cartella"},
        {"connessione che rifiuta le scritture", tutti, tutti | accesso, "PRAGMA query_only = ON",
         "il file dell'azienda è aperto in sola lettura"},
        {"cartella delle presenze in sola lettura", tutti, tutti | accesso, nullptr,
         "questo programma non può scrivere nella cartella '<presenze>', dove ogni programma che modifica "
         "l'azienda lascia la propria presenza perché gli altri lo vedano: serve il permesso di scrittura su "
         "quella cartella per ogni utente dell'azienda",
         true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QFile::setPermissions(azienda.File(), c.file));
        ASSERT_TRUE(QFile::setPermissions(cartella, c.cartella));
        // The folder is created while its parent is still writable, and only then loses its own
        // write bits.
        if (c.presenzeChiuse) {
            ASSERT_TRUE(QDir().mkpath(presenze));
            ASSERT_TRUE(QFile::setPermissions(presenze, lettura | accesso));
        }
        {
            const ComeAltroUtente utente;
            DbAzienda db;
            const QString conn = db.ApriConnessione(azienda.File());
            // With query_only on, SQLite refuses changes on this connection though file and folder
            // stay writable, hence a different reason from the permission rows.
            if (c.pragma) db.Execute(conn, QLatin1String(c.pragma));
            ContestoAzienda contesto;
            contesto.db = &db;
            contesto.connessione = conn;
            // The writable row expects an empty text, so an empty reason means the company can be
            // written.
            EXPECT_EQ(MotivoSolaLettura(contesto),
                      QString::fromUtf8(c.motivo).replace(QStringLiteral("<presenze>"), presenze));
            if (c.presenzeChiuse) {
                // It reads the company as it stands, and writes nothing: a write
                // that reaches the file says why, not that the file is protected.
                EXPECT_GT(db.LeggiRigaConValori(conn, QStringLiteral("SELECT count(*) FROM sqlite_master"), {})
                              .value(0)
                              .toInt(),
                          0);
                // The refusal carries number 3027 and ends with the same reason plus a full stop,
                // so both texts must change together.
                EXPECT_EQ(
                    RifiutoDi([&] {
                        db.Execute(conn, QStringLiteral("CREATE TABLE Prova (Numero INTEGER)"));
                    }).toStdString(),
                    ("3027 L'azienda è aperta in sola lettura: " + MotivoSolaLettura(contesto) + u'.').toStdString());
            }
            // The connection is closed inside the block, before db and utente are destroyed and
            // before the permissions change again.
            db.ChiudiConnessione(conn);
        }
        // Removing the presence folder needs write permission on its parent, so that is restored
        // first.
        ASSERT_TRUE(QFile::setPermissions(cartella, tutti | accesso));
        if (c.presenzeChiuse) {
            ASSERT_TRUE(QDir(presenze).removeRecursively());
        }
    }
}

}  // namespace
