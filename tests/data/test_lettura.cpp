#include "platform/data/cursore.h"
#include "platform/data/mappacolonne.h"
#include "tests/data/tabelleprova.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

// The data layer reads the values of a query itself (on SQLite from its own
// statements, through ODBC from the driver's statement handle): every kind of
// column gives the program the value it makes of what Qt's driver gives, Null
// and empty values, texts and binaries longer than one read included, in
// whatever order the columns are asked.

class LetturaValori : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        if (IsSkipped()) return;
        const bool sqlite = DialettoDb() == Dialetto::Sqlite;
        Prova().Applica(
            QStringLiteral("CREATE TABLE Valori (Riga INTEGER NOT NULL PRIMARY KEY, Piccolo SMALLINT, Lungo BIGINT,"
                           " Importo NUMERIC(19,4), Reale DOUBLE PRECISION, Codice VARCHAR(20) COLLATE NOCASE,"
                           " Fisso CHAR(3), Nota TEXT, Giorno DATE, Momento TIMESTAMP, Dati %1)")
                .arg(sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA")));
        QByteArray dati;
        for (int i = 0; i < 3000; ++i) dati.append(char(i % 256));
        const QString lungo = QStringLiteral("àè€😀 l'ultima \"nota\"\r\n").repeated(4000);
        const QList<QList<QVariant>> righe{
            {1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             QVariant(), QVariant()},
            {2, -32000, Q_INT64_C(9000000000001), QStringLiteral("-1234567.8912"), 0.1, QStringLiteral("Però"),
             QStringLiteral("a"), lungo, QDate(2024, 2, 29), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58, 700)),
             dati},
            {3, 0, 0, QStringLiteral("0"), 0.0, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
             QDate(1900, 1, 1), QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QByteArray("")},
        };
        for (const QList<QVariant>& riga : righe) {
            Db().EseguiConValori(Conn(), QStringLiteral("INSERT INTO Valori VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 riga);
        }
    }

    static QString Sql() { return QStringLiteral("Select * From Valori Order By Riga"); }
};

TEST_P(LetturaValori, OgniColonnaDaIlValoreCheDaIlDriverDiQt)
{
    QSqlQuery qt(Db().Database(Conn()));
    qt.setForwardOnly(true);
    qt.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(qt.exec(Sql()));
    const int colonne = qt.record().count();
    Cursore righe(Db(), Conn(), Sql());
    int lette = 0;
    while (qt.next()) {
        ASSERT_TRUE(righe.Avanza());
        ++lette;
        // Backwards on the second row: a later column first, the earlier ones after it.
        for (int n = 0; n < colonne; ++n) {
            const int i = lette == 2 ? colonne - 1 - n : n;
            SCOPED_TRACE(QStringLiteral("riga %1, %2").arg(lette).arg(qt.record().fieldName(i)).toStdString());
            const QVariant atteso = ValoreLetto(qt.value(i), righe.Mappa()->colonne.at(i).lettura);
            const QVariant letto = righe.Valore(i);
            EXPECT_EQ(letto.isNull(), atteso.isNull());
            if (atteso.isNull()) continue;
            EXPECT_EQ(letto.metaType(), atteso.metaType());
            EXPECT_EQ(letto, atteso);
            EXPECT_EQ(righe.Valore(i), atteso) << "letta due volte";
        }
    }
    EXPECT_EQ(lette, 3);
    EXPECT_FALSE(righe.Avanza());
}

ISTANZIA_SU_MOTORE(LetturaValori);
