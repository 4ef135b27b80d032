// The last act of a program that stops itself, on a company file this test
// program has open with a write transaction under way (its journal open):
// every descriptor on the file and its journal is released to /dev/null,
// except the one the presence keeps for its locks, and the entry goes; where
// the flush fails or hangs, the entry stays and the file is named.
#include "platform/data/dbazienda.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/ritirapresenze.h"
#include "tests/support/aziendasufile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Where the descriptors of this process on the company file `file` and its
// journals lead, one line each, joined.
QString DescrittoriSulFile(const QString& file)
{
    const QStringList nomi = {file, file + QStringLiteral("-journal"), file + QStringLiteral("-wal")};
    QStringList trovati;
    const QDir descrittori(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descrittori.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString verso = QFile::symLinkTarget(descrittori.filePath(fd));
        if (nomi.contains(verso)) trovati << verso;
    }
    trovati.sort();
    return trovati.join(u'\n');
}

class RitiroPresenze : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_azienda.Crea();
        m_file = PresenzaPropria::Percorso(m_azienda.File());
        m_conn = m_db.ApriConnessione(m_azienda.File());
        m_db.BeginTrans(m_conn);
        m_db.Execute(m_conn, QStringLiteral("DELETE FROM LockGest"));
    }

    int Voci() const { return static_cast<int>(QDir(PresenzaPropria::Cartella(m_file)).entryList(QDir::Files).size()); }

    AziendaSuFile m_azienda;
    QString m_file;
    DbAzienda m_db;
    QString m_conn;
};

TEST_F(RitiroPresenze, RilasciaIDescrittoriETogliLaVoce)
{
    ASSERT_EQ(Voci(), 1);
    // The presence's own, the connection's and its journal's at least.
    ASSERT_GE(DescrittoriSulFile(m_file).count(u'\n'), 2) << DescrittoriSulFile(m_file).toStdString();
    const PresenzeRimaste rimaste = RitiraPresenze(std::chrono::milliseconds(2000));
    EXPECT_EQ(rimaste.rimaste, QStringList());
    EXPECT_EQ(rimaste.forse, QStringList());
    EXPECT_EQ(Voci(), 0);
    // Only the presence's own descriptor, which holds the lock the entry spoke of until it went.
    EXPECT_EQ(DescrittoriSulFile(m_file).toStdString(), m_file.toStdString());
}

TEST_F(RitiroPresenze, UnoSvuotamentoFallitoOBloccatoLasciaLaVoce)
{
    for (const int attesa : {0, 5000}) {
        SCOPED_TRACE(attesa);
        const SvuotamentoGuasto guasto(attesa);
        QElapsedTimer tempo;
        tempo.start();
        EXPECT_EQ(RitiraPresenze(std::chrono::milliseconds(300)).rimaste, QStringList{m_file});
        EXPECT_LT(tempo.elapsed(), 2000);
        EXPECT_EQ(Voci(), 1);
    }
}

// The removal itself outlasts the wait (its last write of the entry waits for
// a rewrite that hangs on the share): the program says that the entry stays,
// and once the share answers nothing of the program removes it any more.
TEST_F(RitiroPresenze, DettaRimastaLaVoceNonSiTogliePiu)
{
    const RiscritturaPresenzaSospesa sospesa(1500);
    const PresenzeRimaste rimaste = RitiraPresenze(std::chrono::milliseconds(300));
    EXPECT_EQ(rimaste.rimaste, QStringList{m_file});
    EXPECT_EQ(rimaste.forse, QStringList());
    QThread::msleep(3000);
    EXPECT_EQ(Voci(), 1);
}

}  // namespace
