// A program killed while it writes its presence entry, at its first write:
// what it leaves beside the company file is no entry, so the other programs
// open the company at once, whatever way it reached the file by.
#include "platform/data/dbazienda.h"
#include "platform/data/periodopresenze.h"
#include "platform/data/presenzapropria.h"
#include "platform/util/errore.h"
#include "tests/data/filemovimenti.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class PresenzaUccisa : public FileMovimenti {};

TEST_F(PresenzaUccisa, UnProgrammaUccisoMentreScriveLaVoceNonFermaGliAltri)
{
    const struct {
        const char* via;
        const char* rete;      // CARDELLO_RETE_SIMULATA
        const char* macchina;  // CARDELLO_MACCHINA_SIMULATA
    } casi[] = {
        {"la stessa via, su questo computer", "0", ""},
        // Its entry, once written, would keep every program of this way out until the administrator removed it.
        {"un'altra macchina, da una cartella senza i blocchi", "2", "pc-magazzino"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.via);
        QProcess ucciso;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_RETE_SIMULATA"), QString::fromUtf8(caso.rete));
        ambiente.insert(QStringLiteral("CARDELLO_MACCHINA_SIMULATA"), QString::fromUtf8(caso.macchina));
        ucciso.setProcessEnvironment(ambiente);
        ucciso.start(QStringLiteral(CARDELLO_PRESENZA_PROCESSO), {File()});
        ASSERT_TRUE(ucciso.waitForFinished(60000));
        ASSERT_EQ(ucciso.exitStatus(), QProcess::CrashExit)
            << ucciso.readAllStandardOutput().toStdString() << ucciso.readAllStandardError().toStdString();

        // It left the file of its text, empty, and no entry.
        const QDir cartella(PresenzaPropria::Cartella(File()));
        EXPECT_TRUE(cartella.entryList({QStringLiteral("*.presenza")}, QDir::Files | QDir::Hidden).isEmpty());
        const QStringList lasciati = cartella.entryList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(lasciati.size(), 1) << lasciati.join(u' ').toStdString();
        EXPECT_TRUE(lasciati.first().endsWith(QStringLiteral(".scrittura")));
        EXPECT_EQ(QFileInfo(cartella.filePath(lasciati.first())).size(), 0);

        // Another program opens the company at once and writes in it.
        QElapsedTimer tempo;
        tempo.start();
        DbAzienda db;
        try {
            const QString conn = db.ApriConnessione(File());
            Scrivi(db, conn, 1, 1, 1);
            db.Execute(conn, QStringLiteral("DELETE FROM Movimenti"));
            db.ChiudiConnessione(conn);
        } catch (const ErroreRuntime& e) {
            ADD_FAILURE() << e.numero() << " " << e.descrizione().toStdString();
        }
        EXPECT_LT(tempo.elapsed(), kPeriodiPresenzaFerma * kPeriodoPresenze);
        QFile::remove(cartella.filePath(lasciati.first()));
    }
}

}  // namespace
