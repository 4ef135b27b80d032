#include "platform/data/recdat.h"
#include "tests/data/tabelleprova.h"

#include <QByteArray>
#include <QDate>
#include <QSqlRecord>
#include <limits>

// A kept statement runs through Qt's driver the first time and on its ODBC
// handle after that: every value must be written, every row read and every
// refusal worded as the first time, inside a transaction (the statement goes
// with its savepoint's commands) and outside one. So must a query written
// with its values, whose later texts of the same shape run on the handle
// the first one ran on.

class EsecuzioneRipetuta : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        if (IsSkipped()) return;
        const bool sqlite = DialettoDb() == Dialetto::Sqlite;
        Prova().Applica(QStringLiteral("CREATE TABLE Tipi (K INTEGER NOT NULL PRIMARY KEY, Testo TEXT, Intero INTEGER,"
                                       " Corto SMALLINT, Lungo BIGINT, Reale DOUBLE PRECISION, Importo NUMERIC(19,4),"
                                       " Giorno DATE, Vero BOOLEAN, Dati %1)")
                            .arg(sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA")));
    }

    static QList<QList<QVariant>> Casi()
    {
        const auto nullo = [](auto valore) { return QVariant(QMetaType::fromType<decltype(valore)>()); };
        return {
            {nullo(QString()), nullo(0), nullo(short(0)), nullo(qlonglong(0)), nullo(0.0), nullo(QString()),
             nullo(QDate()), nullo(false), nullo(QByteArray())},
            {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             QVariant()},
            {QStringLiteral("L'àncora \"€\" \\ 😀\t;--"), -7, short(-32000), Q_INT64_C(9000000000001), 0.1,
             QStringLiteral("-1234567.8912"), QDate(2024, 2, 29), true, QByteArray("\0\x01\xff'\\", 5)},
            {QStringLiteral("è").repeated(300), std::numeric_limits<int>::max(), short(0),
             std::numeric_limits<qlonglong>::min() + 1, 1e-7, QStringLiteral("0.0001"), QDate(1900, 1, 1), false,
             QByteArray("")},
            {QStringLiteral(""), 0, short(32767), qlonglong(0), -2.5, QStringLiteral("0"), QDate(2099, 12, 31), true,
             QByteArray(3000, 'x')},
        };
    }

    // The row of key `k`, read past the data layer.
    QList<QVariant> Riga(int k)
    {
        QSqlQuery q(Db().Database(Conn()));
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM Tipi WHERE K = %1").arg(k)));
        QList<QVariant> riga;
        if (!q.next()) return riga;
        for (int i = 1; i < q.record().count(); ++i) riga.append(q.value(i));
        return riga;
    }

    // A text of the insert seen for the first time, so that it runs through Qt.
    static QString Nuova(int k)
    {
        return QStringLiteral("INSERT INTO Tipi VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) /* %1 */").arg(k);
    }

    static QString Tenuta() { return QStringLiteral("INSERT INTO Tipi VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"); }

    // The rows of a query written with its values, as a recordset reads them.
    QList<QList<QVariant>> Recordset(const QString& sql)
    {
        RecDat rec;
        const QString nome = rec.Open(Db(), Conn(), QString(), sql, false, RsSolaLettura);
        QList<QList<QVariant>> righe;
        for (; !rec.Eof(nome); rec.MoveNext(nome)) {
            QList<QVariant>& riga = righe.emplace_back();
            for (int i = 0; i < 10; ++i) riga.append(rec.ValueNullAt(nome, i));
        }
        rec.Close(nome);
        return righe;
    }

    static void ConfrontaRighe(const QList<QVariant>& letta, const QList<QVariant>& attesa)
    {
        ASSERT_EQ(letta.size(), attesa.size());
        for (qsizetype i = 0; i < letta.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(letta[i].isNull(), attesa[i].isNull());
            if (attesa[i].isNull()) continue;
            EXPECT_EQ(letta[i].metaType(), attesa[i].metaType());
            EXPECT_EQ(letta[i], attesa[i]);
        }
    }
};

TEST_P(EsecuzioneRipetuta, OgniValoreScrittoDiNuovoComeLaPrimaVolta)
{
    const QList<QList<QVariant>> casi = Casi();
    for (const bool inTransazione : {false, true}) {
        for (qsizetype n = 0; n < casi.size(); ++n) {
            const int k = int(n) + (inTransazione ? 100 : 0);
            SCOPED_TRACE(k);
            if (inTransazione) Db().BeginTrans(Conn());
            EXPECT_EQ(Db().EseguiConValori(Conn(), Tenuta(), QList<QVariant>{k} + casi[n]), 1);
            EXPECT_EQ(Db().EseguiConValori(Conn(), Nuova(k), QList<QVariant>{k + 1000} + casi[n]), 1);
            if (inTransazione) Db().CommitTrans(Conn());
            const QList<QVariant> attesa = Riga(k + 1000);
            ASSERT_FALSE(attesa.isEmpty());
            ConfrontaRighe(Riga(k), attesa);
        }
    }
}

TEST_P(EsecuzioneRipetuta, UnaLetturaRipetutaDaCiòCheDaLaPrimaVolta)
{
    const QList<QList<QVariant>> casi = Casi();
    for (qsizetype n = 0; n < casi.size(); ++n)
        Db().EseguiConValori(Conn(), Tenuta(), QList<QVariant>{int(n)} + casi[n]);
    const QString lettura = QStringLiteral("SELECT * FROM Tipi WHERE K = ?");
    for (int volta = 0; volta < 2; ++volta) {
        for (int k = 0; k < int(casi.size()); ++k) {
            SCOPED_TRACE(k);
            const QString prima = lettura + QStringLiteral(" /* %1 %2 */").arg(volta).arg(k);
            ConfrontaRighe(Db().LeggiRigaConValori(Conn(), lettura, {k}), Db().LeggiRigaConValori(Conn(), prima, {k}));
            const QList<QList<QVariant>> lette = Db().LeggiRigheLette(Conn(), lettura, {k});
            const QList<QList<QVariant>> attese = Db().LeggiRigheLette(Conn(), prima + u' ', {k});
            ASSERT_EQ(lette.size(), 1);
            ASSERT_EQ(attese.size(), 1);
            ConfrontaRighe(lette[0], attese[0]);
        }
    }
    EXPECT_TRUE(Db().LeggiRigaConValori(Conn(), lettura, {999}).isEmpty());
}

TEST_P(EsecuzioneRipetuta, UnRifiutoRipetutoHaNumeroETestoDelPrimo)
{
    const QList<QVariant> caso = Casi()[2];
    for (const bool inTransazione : {false, true}) {
        SCOPED_TRACE(inTransazione);
        const int base = inTransazione ? 100 : 0;
        if (inTransazione) Db().BeginTrans(Conn());
        Db().EseguiConValori(Conn(), Tenuta(), QList<QVariant>{base + 1} + caso);
        const QString ripetuto =
            RifiutoDi([&] { Db().EseguiConValori(Conn(), Tenuta(), QList<QVariant>{base + 1} + caso); });
        const QString primo =
            RifiutoDi([&] { Db().EseguiConValori(Conn(), Nuova(base), QList<QVariant>{base + 1} + caso); });
        EXPECT_TRUE(ripetuto.startsWith(QStringLiteral("3022 "))) << ripetuto.toStdString();
        EXPECT_EQ(ripetuto, primo);
        // The statement runs again, and the refusal took back nothing written before it.
        EXPECT_EQ(Db().EseguiConValori(Conn(), Tenuta(), QList<QVariant>{base + 2} + caso), 1);
        if (inTransazione) Db().CommitTrans(Conn());
        EXPECT_FALSE(Riga(base + 1).isEmpty());
        EXPECT_FALSE(Riga(base + 2).isEmpty());
    }
}

TEST_P(EsecuzioneRipetuta, UnaQueryScrittaDaCiòCheDaLaPrimaVolta)
{
    const QList<QList<QVariant>> casi = Casi();
    for (qsizetype n = 0; n < casi.size(); ++n)
        Db().EseguiConValori(Conn(), Tenuta(), QList<QVariant>{int(n)} + casi[n]);
    const bool postgres = DialettoDb() == Dialetto::Postgres;
    const QString query = QStringLiteral("SELECT * FROM Tipi WHERE K >= %1 AND K < %2 ORDER BY K");
    const auto confronta = [&](const QString& sql, const QString& nuova) {
        const QList<QList<QVariant>> lette = Recordset(sql);
        const QList<QList<QVariant>> attese = Recordset(nuova);
        ASSERT_EQ(lette.size(), attese.size());
        for (qsizetype r = 0; r < lette.size(); ++r) {
            SCOPED_TRACE(r);
            ConfrontaRighe(lette[r], attese[r]);
        }
    };
    // Outside a transaction; first in one (after its savepoint's command);
    // after a change in it, locking the rows (with the savepoint's commands
    // after it).
    for (const int modo : {0, 1, 2}) {
        for (int k = 0; k < int(casi.size()); ++k) {
            SCOPED_TRACE(QStringLiteral("modo %1, K %2").arg(modo).arg(k).toStdString());
            if (modo > 0) Db().BeginTrans(Conn());
            if (modo == 2) Db().EseguiConValori(Conn(), Tenuta(), QList<QVariant>{k + 100} + casi[k]);
            const QString sql =
                query.arg(k).arg(k + 2) + (modo == 2 && postgres ? QStringLiteral(" FOR UPDATE") : QString());
            confronta(sql, sql + QStringLiteral(" /* %1 %2 */").arg(modo).arg(k));
            if (modo > 0) Db().CommitTrans(Conn());
        }
    }
    EXPECT_TRUE(Recordset(query.arg(50).arg(60)).isEmpty());
    if (!postgres) return;
    // A value the server refuses at run time: the refusal of the first text
    // of its shape, nothing written before it taken back, the shape usable.
    const QString conversione = QStringLiteral("SELECT K, Testo FROM Tipi WHERE K = CAST(%1 AS INTEGER)");
    Recordset(conversione.arg(QStringLiteral("'2'")));
    Db().BeginTrans(Conn());
    Db().EseguiConValori(Conn(), Tenuta(), QList<QVariant>{200} + casi[2]);
    const QString ripetuto = RifiutoDi([&] { Recordset(conversione.arg(QStringLiteral("'x'"))); });
    const QString primo = RifiutoDi([&] { Recordset(conversione.arg(QStringLiteral("'x'")) + QStringLiteral(" --")); });
    EXPECT_FALSE(ripetuto.isEmpty());
    EXPECT_EQ(ripetuto, primo);
    ASSERT_EQ(Recordset(conversione.arg(QStringLiteral("'200'"))).size(), 1);
    Db().CommitTrans(Conn());
    EXPECT_FALSE(Riga(200).isEmpty());
}

ISTANZIA_SU_MOTORE(EsecuzioneRipetuta);
