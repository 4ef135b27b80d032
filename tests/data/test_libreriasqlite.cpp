/*
 * Opens connections on a temporary database file and checks which kind of statements each one
 * picks, then runs a script of nested transactions on Qt's statements. A SorgenteSqliteSimulata
 * object that is alive while a connection opens makes the driver's library look like another one,
 * and IstruzioniNative tells what the connection chose.
 */
#include "platform/data/aperturadb.h"
#include "platform/data/connessione.h"
#include "platform/data/erroridb.h"
#include "platform/data/stessalibreriasqlite.h"
#include "tests/data/tabelleprova.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A connection runs its statements on SQLite itself only when Qt's driver
// runs on the library the program links; otherwise on Qt's statements, with
// the same reads, writes and transactions.

namespace {

class LibreriaSqlite : public ::testing::Test {
protected:
    // SQLite takes a file of zero bytes as an empty database, so creating it is enough for the
    // connections to have one to open.
    void SetUp() override { ASSERT_TRUE(QFile(m_file).open(QIODevice::WriteOnly)); }

    // A new connection on the test's file.
    std::unique_ptr<Connessione> Apri()
    {
        // Qt keeps its connections by name, and a second one under the same name replaces the
        // first, so the counter gives each call a name of its own.
        const QString nome = QStringLiteral("libreriasqlite%1").arg(++m_aperte);
        FileDatabaseAperto aperto = ApriFileDatabase(nome, m_file, false);
        return std::make_unique<Connessione>(std::move(aperto.db), Dialetto::Sqlite, std::move(aperto.file));
    }

private:
    QTemporaryDir m_cartella;
    // Built from m_cartella, which must stay declared above it because members are initialised in
    // declaration order.
    QString m_file = m_cartella.filePath(QStringLiteral("azienda.db"));
    int m_aperte = 0;
};

}  // namespace

TEST_F(LibreriaSqlite, LeIstruzioniNativeSoloConLaStessaLibreriaDelDriver)
{
    EXPECT_TRUE(Apri()->IstruzioniNative());
    {
        // Lasts to the end of this block, so the connection opened after it is native again.
        const SorgenteSqliteSimulata altra(QByteArrayLiteral("2000-01-01 00:00:00 altra"));
        EXPECT_FALSE(Apri()->IstruzioniNative());
    }
    EXPECT_TRUE(Apri()->IstruzioniNative());
}

TEST_F(LibreriaSqlite, SulleIstruzioniDiQtLeggeScriveENidificaLeTransazioni)
{
    const SorgenteSqliteSimulata altra(QByteArrayLiteral("2000-01-01 00:00:00 altra"));
    const std::unique_ptr<Connessione> conn = Apri();
    ASSERT_FALSE(conn->IstruzioniNative());
    conn->Esegui(QStringLiteral("CREATE TABLE Voci (Chiave INTEGER PRIMARY KEY, Testo VARCHAR(20), Importo NUMERIC)"));

    conn->Inizia();
    EXPECT_EQ(conn->EseguiConValori(QStringLiteral("INSERT INTO Voci VALUES (?, ?, ?)"),
                                    {1, QStringLiteral("l'unità"), 12.5}),
              1);
    // A transaction inside the first: its Annulla drops row 2 alone, while row 1 stays pending in
    // the outer one.
    conn->Inizia();
    conn->Esegui(QStringLiteral("INSERT INTO Voci VALUES (2, 'annullata', 1)"));
    conn->Annulla();
    EXPECT_EQ(ErroreDi([&] { conn->Esegui(QStringLiteral("INSERT INTO Voci VALUES (1, 'doppia', 0)")); }),
              ErroriDb::ChiaveDuplicata);
    // The refused duplicate must leave the outer transaction usable: this row still goes in and is
    // committed with row 1.
    conn->Esegui(QStringLiteral("INSERT INTO Voci VALUES (3, 'tenuta', -4)"));
    conn->Conferma();
    EXPECT_EQ(conn->Livello(), 0);

    conn->Inizia();
    conn->Esegui(QStringLiteral("DELETE FROM Voci"));
    conn->Annulla();

    const QList<QVariant> riga =
        conn->LeggiRiga(QStringLiteral("SELECT Testo, Importo FROM Voci WHERE Chiave = ?"), {1});
    ASSERT_EQ(riga.size(), 2);
    EXPECT_EQ(riga[0].toString(), QStringLiteral("l'unità"));
    EXPECT_DOUBLE_EQ(riga[1].toDouble(), 12.5);
    Connessione::Selezione lette = conn->Seleziona(QStringLiteral("SELECT Chiave FROM Voci ORDER BY Chiave"));
    QList<int> chiavi;
    while (lette.righe.Avanza()) chiavi << lette.righe.Valore(0).toInt();
    lette.righe.Chiudi();
    EXPECT_EQ(chiavi, (QList<int>{1, 3}));
}
