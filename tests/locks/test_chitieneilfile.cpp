// A write, or the claim of a recovery step, refused by SQLite's lock while
// another program holds the company's write lock: the refusal names that
// program, from its presence entry while it is there (stale too), and from
// its session in the company once the entry is gone, so that the user knows
// whom the company waits for.
#include "frame/locks/lavorivivi.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/fileaperto.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzafile.h"
#include "platform/data/presenzapropria.h"
#include "platform/util/errore.h"
#include "tests/locks/altroprogramma.h"
#include "tests/locks/cartellacondivisa.h"
#include "tests/support/erroredi.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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

    // Stopped with the lock held, its entry goes stale and is still named;
    // removed by hand (as the administrator would), its session still names it.
    ASSERT_EQ(altro.Chiedi(QStringLiteral("fermati")), QStringLiteral("fermo"));
    const std::shared_ptr<OsservatorePresenze> lettore =
        Contesto().db->FileDi(Contesto().connessione)->Presenza().Altri();
    const auto ferme = [&] {
        const QList<AltraPresenza> altre = lettore->Leggi();
        return altre.size() == 1 && altre.first().fermaTenuta;
    };
    ASSERT_TRUE(Entro(20000, ferme));
    EXPECT_EQ(RifiutoDi(scrittura).toStdString(), atteso.toStdString());
    const QString cartella = PresenzaPropria::Cartella(File());
    for (const AltraPresenza& altra : lettore->Leggi()) ASSERT_TRUE(RimuoviPresenza(cartella, altra.nome));
    ASSERT_TRUE(lettore->Leggi().isEmpty());
    EXPECT_EQ(RifiutoDi(scrittura).toStdString(), atteso.toStdString());
    altro.Uccidi();
}

}  // namespace
