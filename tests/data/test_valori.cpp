/*
 * Writes values through a recordset and checks what comes back, in a suite run with the database
 * engine as parameter. The tests share one path: Open gives the name of a recordset, Edit comes
 * before SetValue, Update writes the row, and Requery reads it again. The later tests cover empty
 * and impossible input, the difference between Value and ValueNull, and the comparison of codes.
 */
#include "platform/data/recdat.h"
#include "platform/util/currency.h"
#include "tests/data/tabelleprova.h"

#include <QDate>
#include <QDateTime>

// Values written through a recordset come back exactly, on every engine.

class Valori : public SuDocumenti {
protected:
    // Writes `valore` into `colonna` of document 2024/2 and reads it back with a new recordset.
    QVariant Giro(const QString& colonna, const QVariant& valore)
    {
        RecDat rec;
        const QString sql = QStringLiteral("Select * From Testa Where Anno = 2024 And NumRif = 2");
        const QString rs = rec.Open(Db(), Conn(), QString(), sql);
        rec.Edit(rs);
        rec.SetValue(rs, colonna, valore);
        rec.Update(rs);
        // Without this second read ValueNull would answer from the row that Update left in the
        // recordset, and a value changed by the database would go unnoticed.
        rec.Requery(rs, sql);
        // ValueNull is used because Value turns a null into an empty text, which would hide the
        // nulls that the test on empty input looks for.
        return rec.ValueNull(rs, colonna);
    }
};

TEST_P(Valori, TestiDateEImportiTornanoUguali)
{
    const QString testo = QStringLiteral("L'ordine \"urgente\" ~ç~ àèìòù €");
    EXPECT_EQ(Giro(QStringLiteral("Note"), testo).toString(), testo);
    RecDat rec;
    const QString righe = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Where RigDet = 1"));
    // The 15 characters repeated 2000 times make 30000, each repetition with a "§" and a CR LF, so
    // a cut text or a converted line ending would show.
    const QString nota = QStringLiteral("riga lunga ~§\r\n").repeated(2000);
    rec.Edit(righe);
    rec.SetValue(righe, QStringLiteral("Nota"), nota);
    rec.Update(righe);
    rec.Requery(righe, QStringLiteral("Select Nota From Righe Where RigDet = 1"));
    EXPECT_EQ(rec.Value(righe, QStringLiteral("Nota")).toString(), nota);

    const QVariant data = Giro(QStringLiteral("DataDoc"), QDate(2024, 2, 29));
    // The type is checked apart because toDate() would also convert a date with time or an ISO
    // text.
    EXPECT_EQ(data.metaType(), QMetaType::fromType<QDate>());
    EXPECT_EQ(data.toDate(), QDate(2024, 2, 29));

    const QVariant ora = Giro(QStringLiteral("Ora"), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58, 700)));
    EXPECT_EQ(ora.metaType(), QMetaType::fromType<QDateTime>());
    // The 700 milliseconds are dropped, not rounded: 23:59:58.700 comes back as second 58, where
    // rounding would give 59.
    EXPECT_EQ(ora.toDateTime(), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));

    // Raw amounts count ten-thousandths, so "1.234,56" with Italian separators is 12345600. As a
    // double 0.1 + 0.2 is slightly more than 0.3, and it must still give 3000.
    const struct {
        QVariant scritto;
        Currency atteso;
    } importi[] = {
        {QVariant::fromValue(Currency::fromRaw(999999999999999LL)), Currency::fromRaw(999999999999999LL)},
        {QVariant::fromValue(Currency::fromRaw(-1)), Currency::fromRaw(-1)},
        {0.1 + 0.2, Currency::fromRaw(3000)},
        {2.675, Currency::fromRaw(26750)},
        {QStringLiteral("1.234,56"), Currency::fromRaw(12345600)},
        {QStringLiteral("-0,5"), Currency::fromRaw(-5000)},
    };
    for (const auto& caso : importi) {
        SCOPED_TRACE(caso.scritto.toString().toStdString());
        EXPECT_EQ(Currency::fromVariant(Giro(QStringLiteral("Totale"), caso.scritto)), caso.atteso);
    }
}

TEST_P(Valori, UnImportoScrittoValeQuantoRiletto)
{
    // The row holds after Update the value a new read gives, up to the
    // largest amount of 11 whole digits.
    for (const qint64 decimillesimi : {qint64(1), qint64(-1), qint64(100), qint64(5000), qint64(12345678),
                                       qint64(-123456789), qint64(999999999999999), qint64(-999999999999999)}) {
        SCOPED_TRACE(decimillesimi);
        RecDat rec;
        const QString sql = QStringLiteral("Select * From Testa Where Anno = 2024 And NumRif = 2");
        const QString rs = rec.Open(Db(), Conn(), QString(), sql);
        rec.Edit(rs);
        rec.SetValue(rs, QStringLiteral("Totale"), QVariant::fromValue(Currency::fromRaw(decimillesimi)));
        rec.Update(rs);
        // This must be taken before Requery, or the comparison below would set the new read
        // against itself.
        const QVariant tenuto = rec.ValueNull(rs, QStringLiteral("Totale"));
        rec.Requery(rs, sql);
        EXPECT_EQ(tenuto.metaType(), QMetaType::fromType<double>());
        EXPECT_EQ(tenuto.toDouble(), rec.ValueNull(rs, QStringLiteral("Totale")).toDouble());
        EXPECT_EQ(tenuto.toDouble(), Currency::fromRaw(decimillesimi).toDouble());
    }
}

TEST_P(Valori, IlVuotoNeiCampiDataENumeroDiventaNull)
{
    const struct {
        const char* colonna;
        QVariant prima;
        QVariant valore;
    } casi[] = {
        {"DataDoc", QStringLiteral("31/12/2024"), QStringLiteral("")},
        {"DataDoc", QDate(2024, 12, 31), QStringLiteral("   ")},
        {"DataDoc", QDate(2024, 12, 31), QDate(100, 1, 1)},
        {"Ora", QStringLiteral("31/12/2024 10:30"), QStringLiteral("")},
        {"Totale", 12.5, QStringLiteral("")},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.colonna);
        // The first write proves that the column held a value, so the null found after the second
        // write cannot be one left from before.
        EXPECT_FALSE(Giro(QString::fromUtf8(caso.colonna), caso.prima).isNull());
        EXPECT_TRUE(Giro(QString::fromUtf8(caso.colonna), caso.valore).isNull());
    }
    // An empty text stays an empty text in a text column.
    EXPECT_EQ(Giro(QStringLiteral("Note"), QStringLiteral("")).toString(), QStringLiteral(""));
}

TEST_P(Valori, UnTestoNonConvertibileNonSiScrive)
{
    RecDat rec;
    const QString rs = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Testa Where NumRif = 2"));
    rec.Edit(rs);
    // The error comes from SetValue itself, with no Update needed: 3421 for a text that does not
    // convert, such as day 31 of February, and 3265 for an unknown column.
    EXPECT_EQ(ErroreDi([&] { rec.SetValue(rs, QStringLiteral("DataDoc"), QStringLiteral("31/02/2024")); }), 3421);
    EXPECT_EQ(ErroreDi([&] { rec.SetValue(rs, QStringLiteral("Totale"), QStringLiteral("dodici")); }), 3421);
    EXPECT_EQ(ErroreDi([&] { rec.SetValue(rs, QStringLiteral("NonCè"), 1); }), 3265);
}

TEST_P(Valori, ValueNonDaMaiNullValueNullSi)
{
    RecDat rec;
    // Document 2 must have no rows in Righe: the left join then gives a single record whose Righe
    // columns are null.
    const QString rs =
        rec.Open(Db(), Conn(), QString(),
                 QStringLiteral("Select Testa.NumRif, Testa.DataDoc, Testa.Totale, Righe.Qta, Righe.Prezzo From Testa "
                                "Left Join Righe On Testa.Anno = Righe.Anno And Testa.NumRif = Righe.NumRif "
                                "Where Testa.NumRif = 2"));
    ASSERT_EQ(rec.RecordCount(rs), 1);
    // The last name is not in the select list: reading it gives the same empty answers as a null
    // column, while writing to an unknown column is an error.
    for (const char* colonna : {"Testa.DataDoc", "Totale", "Righe.Qta", "Righe.Prezzo", "Righe.NonNellaQuery"}) {
        SCOPED_TRACE(colonna);
        const QVariant valore = rec.Value(rs, QString::fromUtf8(colonna));
        EXPECT_FALSE(valore.isNull());
        EXPECT_EQ(valore.toString(), QStringLiteral(""));
        EXPECT_EQ(valore.toDouble(), 0.0);
        EXPECT_FALSE(valore.toDate().isValid());
        EXPECT_TRUE(rec.ValueNull(rs, QString::fromUtf8(colonna)).isNull());
    }
}

TEST_P(Valori, ICodiciSiConfrontanoSenzaMaiuscole)
{
    RecDat rec;
    // Both the code in the condition and the column name read below are in lower case, and must
    // still find the row and its NumRif.
    const QString rs = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select NumRif From Testa Where Tipo = 'f'"));
    ASSERT_EQ(rec.RecordCount(rs), 1);
    EXPECT_EQ(rec.Value(rs, QStringLiteral("numrif")).toInt(), 1);
    rec.Requery(rs,
                QStringLiteral("Select Testa.NumRif From Testa Inner Join Righe On Testa.Anno = Righe.Anno "
                               "And Testa.NumRif = Righe.NumRif Where Righe.Articolo = 'a2' And Testa.Cliente = 'c1'"));
    EXPECT_EQ(rec.RecordCount(rs), 1);
}

ISTANZIA_SU_MOTORE(Valori);
