/*
 * Checks what the program works out at start-up: command line options, scaling factors, window
 * state, leading numbers and the main ini file. The pure functions run through tables of cases,
 * one row per rule. The ini search needs real files, so its fixture builds a temporary tree, makes
 * one of its folders the current one and adds candidates from the lowest priority to the highest,
 * searching again after each step.
 */
#include "frame/startup/cercaini.h"
#include "frame/startup/opzioniavvio.h"
#include "frame/startup/parametriavvio.h"
#include "tests/support/fileprova.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Avvio, OpzioniDellaRigaDiComando)
{
    struct Caso {
        QStringList argomenti;
        const char* idMenu;
        const char* chiavePrg;
        const char* chiaveSec;
        const char* lavoro;
    };
    // The "-P" value is trimmed and split at its first blank: "ABC DEF GHI" gives chiavePrg "ABC"
    // and chiaveSec "DEF GHI", while "ABC" alone leaves the second empty.
    const Caso casi[] = {
        {{"cardello", "-M", "gruvola-7", "-P", "CARDELLO K1", "-F", "frmCancFat"},
         "gruvola-7",
         "CARDELLO",
         "K1",
         "frmCancFat"},
        {{"cardello", "-M", "m", "-P", "ABC", "-F", "frmCarDdt"}, "m", "ABC", "", "frmCarDdt"},
        {{"cardello", "-M", "m", "-P", "ABC DEF GHI", "-F", " frmUnLockTra "}, "m", "ABC", "DEF GHI", "frmUnLockTra"},
        {{"cardello", "-M", "m", "-P", "  ABC DEF  ", "-F", "x"}, "m", "ABC", "DEF", "x"},
        {{"cardello", "-F", "frmTrasfFat"}, "", "", "", "frmTrasfFat"},
    };
    for (const Caso& c : casi) {
        // The arguments pass through one joined line before being parsed, so a value holding
        // blanks has to survive both steps.
        const QString riga = RigaComando(c.argomenti);
        const OpzioniAvvio o = LeggiOpzioniAvvio(riga);
        EXPECT_EQ(o.idMenu, QString::fromLatin1(c.idMenu)) << riga.toStdString();
        EXPECT_EQ(o.chiavePrg, QString::fromLatin1(c.chiavePrg)) << riga.toStdString();
        EXPECT_EQ(o.chiaveSecPrg, QString::fromLatin1(c.chiaveSec)) << riga.toStdString();
        EXPECT_EQ(o.lavoro, QString::fromLatin1(c.lavoro)) << riga.toStdString();
    }
    EXPECT_EQ(LeggiOpzioniAvvio(RigaComando({"cardello", "-I", "/srv/gruvola/velmar.ini"})).fileIni,
              "/srv/gruvola/velmar.ini");
}

TEST(Avvio, FattoriDiRisoluzione)
{
    struct Caso {
        double generale, persBase, msgCom, help;
        double attesiBase, attesoMsgCom, attesoHelp;
    };
    const double schermo = 1.28;
    // For msgCom and help, -2 means "use the base", and a resulting 0 becomes the screen's factor.
    // In the first row base is 0, so both end at 1.28, yet base itself stays 0. In the last row
    // msgCom keeps its own 0.9 and help inherits -1.
    const Caso casi[] = {
        {0, 0, -2, -2, 0, schermo, schermo},   // section absent
        {-2, 0, -2, -2, 0, schermo, schermo},  // general -2, no base
        {-2, 1.5, -2, 1.1, 1.5, 1.5, 1.1},     // base taken when general is -2
        {1.2, 3, -2, 0, 1.2, 1.2, schermo},    // own 0 means the screen's factor
        {-1, 0, 0.9, -2, -1, 0.9, -1},         // -1: no scaling, taken as it is
    };
    for (const Caso& c : casi) {
        const FattoriRisVid f = CalcolaFattoriRisVid(c.generale, c.persBase, c.msgCom, c.help, schermo);
        EXPECT_DOUBLE_EQ(f.base, c.attesiBase) << c.generale << " " << c.persBase;
        EXPECT_DOUBLE_EQ(f.msgCom, c.attesoMsgCom) << c.generale << " " << c.msgCom;
        EXPECT_DOUBLE_EQ(f.help, c.attesoHelp) << c.generale << " " << c.help;
    }
}

// Factors the windows cannot be drawn with take the key's default and are
// listed for the one message to the user; -1, -2 and 0 keep their meaning.
TEST(Avvio, FattoriDiRisoluzioneFuoriMisura)
{
    struct Caso {
        double valore;
        double atteso;
        bool scartato;
    };
    // The rows fix the limits from both sides: 0.5 and 4 pass, 0.3 and 4.01 do not. Among the
    // negative values, -1 and -2 pass and -5 is discarded.
    const Caso casi[] = {{1.5, 1.5, false}, {0.5, 0.5, false}, {4, 4, false},   {-1, -1, false}, {-2, -2, false},
                         {0, 0, false},     {100, 0, true},    {4.01, 0, true}, {0.3, 0, true},  {-5, 0, true}};
    QStringList scartati;
    for (const Caso& c : casi) {
        const QString testo = QString::number(c.valore);
        // The 0 before the list is the default that replaces a discarded value.
        EXPECT_DOUBLE_EQ(FattoreAmmesso(QStringLiteral("Generale"), c.valore, testo, 0, scartati), c.atteso)
            << c.valore;
        EXPECT_EQ(scartati.contains(QStringLiteral("Generale = ") + testo), c.scartato) << c.valore;
    }
    // The list is shared by all the rows, so its size also shows that each of the four discarded
    // values (100, 4.01, 0.3 and -5) was added just once.
    EXPECT_EQ(scartati.size(), 4);
}

TEST(Avvio, FinestraMassimizzataEColori)
{
    struct Caso {
        const char* elenco;
        const char* postazione;
        const char* atteso;
    };
    // The station is looked for as text inside the list, ignoring case, so "XPC1" also matches
    // PC1. "tutti" stands for every station only when nothing but a comma follows it: "tutti,PC1"
    // does not match PC9.
    const Caso casi[] = {
        {"PC1,PC2", "PC2", "2"}, {"pc1,PC2", "PC1", "2"}, {"tutti", "PC9", "2"},  {"TUTTI,", "PC9", "2"},
        {"", "PC1", ""},         {"XPC1", "PC1", "2"},    {"PC1,PC2", "PC3", ""}, {"tutti,PC1", "PC9", ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(StatoFinestra(QString::fromLatin1(c.elenco), QString::fromLatin1(c.postazione)),
                  QString::fromLatin1(c.atteso))
            << c.elenco << " / " << c.postazione;

    EXPECT_EQ(NumeroIniziale(QStringLiteral("16777088")), 16777088);
    // Only the leading digits count; text without any, or no text at all, gives 0.
    EXPECT_EQ(NumeroIniziale(QStringLiteral("255 rosso")), 255);
    EXPECT_EQ(NumeroIniziale(QStringLiteral("rosso")), 0);
    EXPECT_EQ(NumeroIniziale(QString()), 0);
}

class CercaIni : public ::testing::Test {
protected:
    void SetUp() override
    {
        programma = cartella.filePath(QStringLiteral("programma"));
        lavoro = cartella.filePath(QStringLiteral("lavoro"));
        QDir().mkpath(programma + QStringLiteral("/main"));
        QDir().mkpath(lavoro);
        // The current folder belongs to the whole process, so it is saved here and put back in
        // TearDown, before the temporary folder is removed.
        precedente = QDir::currentPath();
        QDir::setCurrent(lavoro);
    }
    void TearDown() override { QDir::setCurrent(precedente); }

    QString Crea(const QString& file, const QByteArray& testo = "[Menu]\r\n") { return ScriviFileProva(file, testo); }

    // Only the "I" option varies between searches; the installation ini, the file name and the
    // program folder stay fixed, so results change just with the files created.
    QString Cerca(const QString& opzioneI)
    {
        return CercaIniPrincipale(opzioneI, cartella.filePath(QStringLiteral("VelmarInst.ini")),
                                  QStringLiteral("velmar.ini"), programma);
    }

    QTemporaryDir cartella;
    QString programma;
    QString lavoro;
    QString precedente;
};

TEST_F(CercaIni, OrdineDiRicerca)
{
    // With no candidate on disk the search returns an empty string.
    EXPECT_EQ(Cerca(QString()), "");
    const QString nelProgramma = Crea(programma + QStringLiteral("/velmar.ini"));
    EXPECT_EQ(Cerca(QString()), nelProgramma);
    const QString corrente = Crea(lavoro + QStringLiteral("/velmar.ini"));
    EXPECT_EQ(Cerca(QString()), corrente);
    const QString inMain = Crea(programma + QStringLiteral("/main/velmar.ini"));
    EXPECT_EQ(Cerca(QString()), inMain);

    const QString principale = Crea(cartella.filePath(QStringLiteral("suite.ini")));
    // The file suite.ini is found only through this entry, since its name is not the one searched
    // for.
    Crea(cartella.filePath(QStringLiteral("VelmarInst.ini")),
         "[Setup]\r\nIniPrincipale=" + principale.toUtf8() + "\r\n");
    EXPECT_EQ(Cerca(QString()), principale);

    const QString opzione = Crea(cartella.filePath(QStringLiteral("opzione.ini")));
    // Blanks around the option are ignored, and it outranks even "IniPrincipale".
    EXPECT_EQ(Cerca(QStringLiteral("  ") + opzione + QStringLiteral(" ")), opzione);
    // An option "I" naming no file goes on with "IniPrincipale".
    EXPECT_EQ(Cerca(cartella.filePath(QStringLiteral("manca.ini"))), principale);
}

}  // namespace
