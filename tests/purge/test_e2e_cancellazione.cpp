#include "tests/support/processoprova.h"
#include "tests/support/righedb.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// How long a program of the test may run.
constexpr int kAttesa = 120000;

// The rows of a table, optionally of one year.
long Righe(const QString& file, const QString& tabella, const QString& dove = QString())
{
    return ContaNelDatabase(file, QStringLiteral("SELECT COUNT(*) AS n FROM ") + tabella + dove);
}

// A demo company generated with the options into the folder, with its menu
// database and the suite INI that names it.
void AziendaDemo(const QTemporaryDir& cartella, const QStringList& opzioni)
{
    const EsitoProgramma demo = CreaAziendaDemo(QStringLiteral(CARDELLO_DEMOGEN), cartella.path(), opzioni);
    ASSERT_EQ(demo.codice, 0) << demo.uscita.toStdString();
}

// A generated demo company of 2025 with its menu database and suite INI; the
// stand-in menu, without window, launches the program with the purge dialogs,
// whose fields and buttons the program works as the user would.
TEST(CancellazioneE2E, UnaCancellazioneLanciataDalMenu)
{
    QTemporaryDir cartella;
    const auto file = [&](const QString& nome) { return cartella.filePath(nome); };
    ASSERT_NO_FATAL_FAILURE(AziendaDemo(cartella, {"--documenti", "200", "--anno", "2025", "--anni", "1"}));
    // The demo leaves interrupted invoice jobs, whose locks would refuse the purge.
    EseguiNelDatabase(file("azienda.db"), {QStringLiteral("DELETE FROM LockGest")});
    const long fatture = Righe(file("azienda.db"), QStringLiteral("FatTest"));
    const long ddt = Righe(file("azienda.db"), QStringLiteral("DdtTest"));
    ASSERT_GT(fatture, 0);

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_E2E_CAMPI"), QStringLiteral("110=2025;112=;5=;OptCanc=0"));
    const EsitoProgramma e = LanciaDalMenu(QStringLiteral(CARDELLO_MENU), QStringLiteral(CARDELLO_CANCELLAZIONE),
                                           QStringLiteral("frmCancFat"), cartella.path(), kAttesa, ambiente);
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "Confermi cancellazione delle fatture? -> &Ok");
    EXPECT_CONTAINS(e.uscita, "Elaborazione terminata -> &Ok");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    for (const char* tabella : {"FatTest", "FatDett", "FatLiv", "FatMatr", "FatSpese", "FatScadenze", "FatTestFe"})
        EXPECT_EQ(Righe(file("azienda.db"), QString::fromLatin1(tabella)), 0) << tabella;
    EXPECT_EQ(Righe(file("azienda.db"), QStringLiteral("DdtTest")), ddt);
}

// The program itself, without a screen, driven by the menu's steps as the
// demo runs it: the menu answers the confirmation and presses "&Ok"; the
// dialog's defaults (the working year's previous one, the company's invoice
// type, the posted invoices) purge last year's invoices of a company of
// three years.
TEST(CancellazioneE2E, IlMenuGuidaIlProgrammaSenzaSchermo)
{
    QTemporaryDir cartella;
    const auto file = [&](const QString& nome) { return cartella.filePath(nome); };
    ASSERT_NO_FATAL_FAILURE(AziendaDemo(cartella, {"--documenti", "150", "--anno", "2026"}));
    const auto anno = [](int a) { return QStringLiteral(" WHERE Anno = %1").arg(a); };
    const long prima2024 = Righe(file("azienda.db"), QStringLiteral("FatTest"), anno(2024));
    const long prima2026 = Righe(file("azienda.db"), QStringLiteral("FatTest"), anno(2026));
    // The dialog proposes the company's invoice type: its credit notes stay.
    const QString note = QStringLiteral(" AND FattDocumento = 'NC'");
    const long note2025 = Righe(file("azienda.db"), QStringLiteral("FatTest"), anno(2025) + note);
    ASSERT_GT(Righe(file("azienda.db"), QStringLiteral("FatTest"), anno(2025)), note2025);

    const EsitoProgramma e = EseguiProgramma(QStringLiteral(CARDELLO_MENU),
                                             {"--senza-finestra",
                                              "--db",
                                              file("menu.db"),
                                              "--ini",
                                              file("velmar.ini"),
                                              "--id",
                                              QUuid::createUuid().toString(QUuid::WithoutBraces),
                                              "--data-lavoro",
                                              "15/03/2026",
                                              "--programma",
                                              QStringLiteral(CARDELLO_PROGRAMMA),
                                              "--lancia",
                                              "frmCancFat",
                                              "--attendi-form",
                                              "frmCancFat",
                                              "--comando",
                                              "rispondi=[&Ok]",
                                              "--comando",
                                              "premi=comOk",
                                              "--attendi-fine"},
                                             cartella.path(), kAttesa);
    EXPECT_EQ(e.codice, 0);
    EXPECT_CONTAINS(e.uscita, "Confermi cancellazione delle fatture? -> &Ok");
    EXPECT_CONTAINS(e.uscita, "Elaborazione terminata -> &Ok");
    EXPECT_CONTAINS(e.uscita, "programma K1 terminato (codice 0)");
    EXPECT_FALSE(e.uscita.contains("InfoLancio da K1")) << "protocollo stampato senza --dettagli";
    EXPECT_EQ(Righe(file("azienda.db"), QStringLiteral("FatTest"), anno(2025)), note2025);
    EXPECT_EQ(Righe(file("azienda.db"), QStringLiteral("FatTest"), anno(2025) + note), note2025);
    EXPECT_EQ(Righe(file("azienda.db"), QStringLiteral("FatTest"), anno(2024)), prima2024);
    EXPECT_EQ(Righe(file("azienda.db"), QStringLiteral("FatTest"), anno(2026)), prima2026);
}

}  // namespace
