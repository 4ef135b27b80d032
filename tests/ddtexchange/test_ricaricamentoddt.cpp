#include "tests/ddtexchange/fileddtprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QDir>
#include <QFile>

namespace {

// A file loaded again, whole or in part, gives each of its DDTs once: the
// company ends as after one undisturbed load, and the DDTs an earlier load
// created are named in one notice.
class RicaricamentoDdtTest : public SuFileDdt {
protected:
    // The file of DDTs 2024/1 and 2024/4 loaded once, undisturbed: the tables
    // as they end, with the file back under its name for the case to load.
    void SetUp() override
    {
        SuFileDdt::SetUp();
        if (IsSkipped()) return;
        ScaricaESvuota();
        m_file = Leggi(File());
        MessaggiScriptati msg;
        ASSERT_TRUE(Carica());
        m_intero = Tutto();
        SvuotaDdt();
        ScriviFile(m_file);
    }

    QString Avviso(const QStringList& ddt) const
    {
        return QStringLiteral("Questi DDT del file ") + File()
               + QStringLiteral(" erano già stati caricati e non sono stati caricati di nuovo:\r\n")
               + ddt.join(QStringLiteral("\r\n"));
    }

    QByteArray m_file;
    QStringList m_intero;
};

const QString kPrimo = QStringLiteral("DDT Anno 2024 Numero 1 del file: già caricato come DDT Anno 2024 Numero 1");
const QString kSecondo = QStringLiteral("DDT Anno 2024 Numero 4 del file: già caricato come DDT Anno 2024 Numero 2");

TEST_P(RicaricamentoDdtTest, InterrottoERicaricatoFinisceSenzaDoppioni)
{
    {
        MessaggiScriptati msg;
        // Stopped after the first DDT: the file keeps its name.
        m_avanzamento.passiFatti = 0;
        m_avanzamento.dopo = 10 + 2;
        EXPECT_FALSE(Carica());
        EXPECT_EQ(Righe("SELECT NumRif FROM DdtTest"), QStringList({"1"}));
        ASSERT_TRUE(QFile::exists(File()));
    }
    m_avanzamento.dopo = -1;
    MessaggiScriptati msg;
    ASSERT_TRUE(Carica());
    EXPECT_EQ(msg.Testi(), QStringList({Avviso({kPrimo})}));
    EXPECT_EQ(Tutto(), m_intero);
    EXPECT_FALSE(QFile::exists(File()));
}

// Loaded whole where it cannot be renamed (a folder holds the ".old" name),
// then loaded again: the second load adds nothing and names both DDTs.
TEST_P(RicaricamentoDdtTest, CaricatoMaNonRinominatoERicaricato)
{
    ASSERT_TRUE(QDir().mkpath(File() + QStringLiteral(".old/dentro")));
    {
        MessaggiScriptati msg;
        EXPECT_TRUE(Carica());
        EXPECT_TRUE(msg.Ultimo().testo.contains(QStringLiteral("Impossibile rinominare il file")))
            << msg.Ultimo().testo.toStdString();
    }
    ASSERT_EQ(Tutto(), m_intero);
    MessaggiScriptati msg;
    EXPECT_TRUE(Carica());
    ASSERT_FALSE(msg.Testi().isEmpty());
    EXPECT_EQ(msg.Testi().first(), Avviso({kPrimo, kSecondo}));
    EXPECT_EQ(Tutto(), m_intero);
}

// A copy of a loaded file, loaded in its turn: nothing added, the copy renamed.
TEST_P(RicaricamentoDdtTest, CopiaDiUnFileCaricato)
{
    {
        MessaggiScriptati msg;
        ASSERT_TRUE(Carica());
    }
    ASSERT_TRUE(QFile::copy(File() + QStringLiteral(".old"), File()));
    MessaggiScriptati msg;
    ASSERT_TRUE(Carica());
    EXPECT_EQ(msg.Testi(), QStringList({Avviso({kPrimo, kSecondo})}));
    EXPECT_EQ(Tutto(), m_intero);
    EXPECT_FALSE(QFile::exists(File()));
}

// A DDT whose load was killed at its start keeps, once the recovery has given
// its staged rows up, its header and expenses without rows. Under its lock row
// it is still in hand, and the file is refused with nothing changed; without
// it, the next load writes it again whole under its own key.
TEST_P(RicaricamentoDdtTest, DdtRimastoSenzaRigheRiscrittoSottoLaSuaChiave)
{
    {
        MessaggiScriptati msg;
        ASSERT_TRUE(Carica());
    }
    Esegui("DELETE FROM DdtDett WHERE NumRif = 2");
    Esegui("INSERT INTO LockGest (Tipo, Anno, NumReg, Stato, Gestione) VALUES ('D', 2024, 2, '0', 'D')");
    ASSERT_TRUE(QFile::copy(File() + QStringLiteral(".old"), File()));
    const QStringList prima = Tutto();
    {
        MessaggiScriptati msg;
        EXPECT_FALSE(Carica());
        EXPECT_EQ(msg.Testi(),
                  QStringList({"Riga 10: il DDT Anno 2024 Numero 4 del file è già stato caricato come DDT Anno 2024 "
                               "Numero 2, che è ancora in elaborazione.\r\nSe nessuno lo sta caricando, sbloccarlo con "
                               "l'utility: Gestione DDT Interrotti\r\nIl file "
                               + File() + " non può essere caricato"}));
        EXPECT_EQ(Tutto(), prima);
        EXPECT_TRUE(QFile::exists(File()));
    }
    Esegui("DELETE FROM LockGest");
    MessaggiScriptati msg;
    ASSERT_TRUE(Carica());
    EXPECT_EQ(msg.Testi(), QStringList({Avviso({kPrimo})}));
    EXPECT_EQ(Tutto(), m_intero);
}

// A DDT is the same only when its year and number in the file, its document
// number, its date and its customer all match: a file that differs in one of
// them gives a new DDT.
TEST_P(RicaricamentoDdtTest, StessoDdtSoloSeTuttoCoincide)
{
    const struct {
        const char* colonna;
        QByteArray valore;
    } casi[] = {{"NumRif", "5"}, {"Anno", "2023"}, {"NumDoc", "40"}, {"DataRif", "21/04/2024"}, {"ContoCli", "000002"}};
    {
        MessaggiScriptati msg;
        ASSERT_TRUE(Carica());
    }
    EXPECT_EQ(Righe("SELECT Anno, NumRif, AnnoFile, NumRifFile, NumDoc, DataRif, GruppoCli, MastroCli, ContoCli FROM "
                    "DdtCaricati ORDER BY NumRif"),
              QStringList({"2024|1|2024|1|1|2024-03-15|06|01|000001", "2024|2|2024|4|4|2024-04-20|06|01|000001"}));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.colonna);
        for (const char* tabella : {"DdtTest", "DdtDett", "DdtCaricati"})
            Esegui(QStringLiteral("DELETE FROM %1 WHERE NumRif > 2").arg(QLatin1String(tabella)));
        QList<QByteArray> linee = Linee(m_file);
        linee[9] = ConCampo(linee[9], Campo(u'T', c.colonna), c.valore);
        ScriviFile(Unisci(linee));
        MessaggiScriptati msg;
        ASSERT_TRUE(Carica());
        EXPECT_EQ(msg.Testi(), QStringList({Avviso({kPrimo})}));
        EXPECT_EQ(Righe("SELECT Count(*) FROM DdtTest"), QStringList({"3"}));
    }
}

ISTANZIA_SU_MOTORE(RicaricamentoDdtTest);

}  // namespace
