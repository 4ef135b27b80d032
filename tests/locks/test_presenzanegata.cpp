// A program on the computer that holds the company file whose user cannot
// write the folder of the presence entries (the company file and its folder
// writable; a real Unix user, the folder made by another one), beside a
// program that reaches the file through a bindfs mount, which does not carry
// SQLite's locks: whichever opens first, no write happens beside the other
// unseen. The program without an entry opens the company read-only and
// cannot write; the mount's program, first, keeps it out altogether.
#include "tests/locks/altroprogramma.h"
#include "tests/locks/cartellacondivisa.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/montaggiofuse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user of the program that cannot write the entries' folder.
constexpr uid_t kUtenteSenzaPresenza = 60003;

TEST_F(CartellaCondivisa, SenzaPresenzaNessunoScriveAccantoNonVisto)
{
    if (::geteuid() != 0) GTEST_SKIP() << "cambiare utente Unix richiede l'utente root";
    const MontaggioFuse montaggio(Cartella());
    if (!montaggio.Motivo().empty()) GTEST_SKIP() << montaggio.Motivo();
    const QString suMontaggio = montaggio.Percorso(QFileInfo(File()).fileName());
    const ContestoAzienda mio = Contesto();
    mio.db->EseguiConValori(mio.connessione,
                            QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Stato) VALUES (?, ?, ?, ?)"),
                            {QStringLiteral("F"), 2024, 1, QStringLiteral("A")});
    Chiudi();
    // Made by this test's user (root), writable by it alone; made again
    // before each pair, since the last program to leave it removes it.
    const QString presenze = File() + QStringLiteral("-presenze");
    const auto chiudiPresenze = [&] {
        return QDir().mkpath(presenze) && ::chmod(QFile::encodeName(presenze).constData(), 0755) == 0;
    };
    const auto stato = [&] {
        Riapri();
        const ContestoAzienda contesto = Contesto();
        const QString valore =
            contesto.db->LeggiRigaConValori(contesto.connessione, QStringLiteral("SELECT Stato FROM LockGest"), {})
                .value(0)
                .toString();
        Chiudi();
        return valore;
    };
    const OpzioniAltro senzaPresenza{.utente = QStringLiteral("Niccolò D'Amico"),
                                     .postazione = QStringLiteral("SERVER"),
                                     .uid = kUtenteSenzaPresenza,
                                     .rifiutabile = true};
    const OpzioniAltro dalMontaggio{
        .utente = QStringLiteral("VERDI"), .postazione = QStringLiteral("UFF-2"), .rifiutabile = true};

    {
        SCOPED_TRACE("prima il programma senza presenza");
        ASSERT_TRUE(chiudiPresenze());
        AltroProgramma locale(File(), senzaPresenza);
        ASSERT_EQ(locale.Avvio(), QStringLiteral("pronto"));
        EXPECT_TRUE(QDir(presenze).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(locale.Chiedi(Comando("fase", 1) + QStringLiteral(" B")).startsWith(QStringLiteral("fallita ")));
        AltroProgramma rete(suMontaggio, dalMontaggio);
        ASSERT_EQ(rete.Avvio(), QStringLiteral("pronto"));
        EXPECT_EQ(rete.Chiedi(Comando("fase", 1) + QStringLiteral(" C")), QStringLiteral("scritta"));
        EXPECT_TRUE(locale.Chiedi(Comando("fase", 1) + QStringLiteral(" D")).startsWith(QStringLiteral("fallita ")));
        rete.Termina();
        locale.Termina();
    }
    EXPECT_EQ(stato(), QStringLiteral("C"));
    {
        SCOPED_TRACE("prima il programma dal montaggio");
        ASSERT_TRUE(chiudiPresenze());
        AltroProgramma rete(suMontaggio, dalMontaggio);
        ASSERT_EQ(rete.Avvio(), QStringLiteral("pronto"));
        AltroProgramma locale(File(), senzaPresenza);
        EXPECT_TRUE(locale.Avvio().startsWith(QStringLiteral("rifiutata 3260 "))) << locale.Avvio().toStdString();
        EXPECT_TRUE(locale.Avvio().contains(QStringLiteral("utente VERDI, postazione UFF-2")))
            << locale.Avvio().toStdString();
        EXPECT_EQ(rete.Chiedi(Comando("fase", 1) + QStringLiteral(" E")), QStringLiteral("scritta"));
        rete.Termina();
    }
    EXPECT_EQ(stato(), QStringLiteral("E"));
    EXPECT_EQ(IntegritaAzienda(File()), QStringLiteral("ok"));
}

}  // namespace
