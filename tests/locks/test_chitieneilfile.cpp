// A write, or the claim of a recovery step, refused by SQLite's lock while
// another program holds the company's write lock: the refusal names that
// program, from its presence entry while it is there, and from its session
// in the company once a stall of that program made its entry go stale and
// the others removed it, so that the user knows whom the company waits for.
#include "frame/locks/lavorivivi.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/fileaperto.h"
#include "platform/data/presenzafile.h"
#include "platform/data/presenzapropria.h"
#include "platform/util/errore.h"
#include "tests/locks/altroprogramma.h"
#include "tests/locks/cartellacondivisa.h"
#include "tests/support/erroredi.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST_F(CartellaCondivisa, UnRifiutoDelBloccoNominaChiTieneLAzienda)
{
    SessioniNelFile(Contesto());
    // Opened again: this program's session recorded as well.
    Chiudi();
    Riapri();
    AltroProgramma altro(File(), {.utente = QStringLiteral("Niccolò D'Amico"),
                                  .postazione = QStringLiteral("UFFICIO-2"),
                                  .diRete = true,
                                  .macchina = QStringLiteral("portatile-3")});
    ASSERT_EQ(altro.Chiedi(Comando("scrivi", 80)), QStringLiteral("scrive"));
    const QString atteso = QStringLiteral(
        "3260 Database bloccato da un altro programma (utente Niccolò D'Amico, postazione UFFICIO-2, computer "
        "portatile-3)");
    const auto scrittura = [this] {
        Contesto().db->BeginTrans(Contesto().connessione);
        Contesto().db->Rollback(Contesto().connessione);
    };
    const auto presa = [this] { PresaLavoro(Contesto(), Voce(81)); };
    EXPECT_EQ(RifiutoDi(scrittura).toStdString(), atteso.toStdString());
    EXPECT_EQ(RifiutoDi(presa).toStdString(), atteso.toStdString());

    // Stopped with the lock held, its entry goes stale and is removed: its session still names it.
    ASSERT_EQ(altro.Chiedi(QStringLiteral("fermati")), QStringLiteral("fermo"));
    const QString cartella = PresenzaPropria::Cartella(File());
    const auto altre = [&] {
        QStringList voci = QDir(cartella).entryList(QDir::Files);
        voci.removeAll(Contesto().db->FileDi(Contesto().connessione)->Presenza().Altri()->Propria());
        return voci;
    };
    ASSERT_TRUE(Entro(20000, [&] { return altre().isEmpty(); })) << altre().join(u' ').toStdString();
    EXPECT_EQ(RifiutoDi(scrittura).toStdString(), atteso.toStdString());
    altro.Uccidi();
}

}  // namespace
