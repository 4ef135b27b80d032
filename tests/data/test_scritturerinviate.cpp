#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "platform/data/scritturarinviata.h"
#include "tests/data/tabelleprova.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>

// Changes taken from a recordset's Edit and written later, many rows at a
// time: the rows end as if each change had been written by its Update, in
// turn.

class ScrittureRinviate : public SuDocumenti {
protected:
    // Both rows of document 1 with its header, each row's change kept.
    QList<ScritturaRinviata> CambiaDocumento(RecDat& rec, const QString& rs)
    {
        QList<ScritturaRinviata> scritture;
        for (int riga = 1; !rec.Eof(rs); rec.MoveNext(rs), ++riga) {
            rec.Edit(rs);
            rec.SetValue(rs, QStringLiteral("Righe.Qta"), 1.5 * riga);
            rec.SetValue(rs, QStringLiteral("Righe.Prezzo"), 100.125 + riga);
            rec.SetValue(rs, QStringLiteral("Righe.Note"), QStringLiteral("l'articolo n° %1").arg(riga));
            // The header written from both rows: the second row's value is the one that stays.
            rec.SetValue(rs, QStringLiteral("Testa.Cliente"), QStringLiteral("C%1").arg(riga * 10));
            if (riga == 1) rec.SetValue(rs, QStringLiteral("Testa.DataDoc"), QDate(2024, 3, 31));
            scritture.append(rec.UpdateRinviato(rs));
        }
        return scritture;
    }

    QString Documento() const
    {
        return QStringLiteral(
            "Select Testa.Anno, Testa.NumRif, Testa.Cliente, Testa.DataDoc, Righe.Anno, Righe.NumRif, Righe.RigDet, "
            "Righe.Qta, Righe.Prezzo, Righe.Note From Testa Inner Join Righe On Testa.Anno = Righe.Anno And "
            "Testa.NumRif = Righe.NumRif Where Testa.NumRif = 1 Order By Righe.RigDet");
    }
};

TEST_P(ScrittureRinviate, ScrivonoLeRigheComeUnUpdateDopoLAltro)
{
    RecDat rec;
    const QString rs = rec.Open(Db(), Conn(), QString(), Documento());
    const QList<ScritturaRinviata> scritture = CambiaDocumento(rec, rs);
    ASSERT_EQ(scritture.size(), 4);

    // Nothing written yet; the recordset holds the new values.
    EXPECT_EQ(Leggi(QStringLiteral("Select Cliente From Testa Where NumRif = 1")).toString(), QStringLiteral("C1"));
    EXPECT_DOUBLE_EQ(Leggi(QStringLiteral("Select Qta From Righe Where RigDet = 2")).toDouble(), 3);
    rec.MoveLast(rs);
    EXPECT_EQ(rec.Value(rs, QStringLiteral("Righe.Note")).toString(), QStringLiteral("l'articolo n° 2"));

    Db().BeginTrans(Conn());
    EseguiScrittureRinviate(Db(), Conn(), scritture);
    Db().CommitTrans(Conn());
    EXPECT_EQ(Leggi(QStringLiteral("Select Cliente From Testa Where NumRif = 1")).toString(), QStringLiteral("C20"));
    EXPECT_EQ(Leggi(QStringLiteral("Select DataDoc From Testa Where NumRif = 1")).toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(Leggi(QStringLiteral("Select Cliente From Testa Where NumRif = 2")).toString(), QStringLiteral("C2"));
    for (int riga : {1, 2}) {
        const QString dove = QStringLiteral(" From Righe Where Anno = 2024 And NumRif = 1 And RigDet = %1").arg(riga);
        EXPECT_DOUBLE_EQ(Leggi(QStringLiteral("Select Qta") + dove).toDouble(), 1.5 * riga) << riga;
        EXPECT_EQ(Leggi(QStringLiteral("Select Prezzo") + dove).toString().toDouble(), 100.125 + riga) << riga;
        EXPECT_EQ(Leggi(QStringLiteral("Select Note") + dove).toString(), QStringLiteral("l'articolo n° %1").arg(riga))
            << riga;
    }
}

TEST_P(ScrittureRinviate, UnaRigaNonPiuPresenteFermaLaScrittura)
{
    RecDat rec;
    const QString rs = rec.Open(Db(), Conn(), QString(), Documento());
    const QList<ScritturaRinviata> scritture = CambiaDocumento(rec, rs);
    Prova().Applica(QStringLiteral("DELETE FROM Righe WHERE RigDet = 2"));
    EXPECT_EQ(ErroreDi([&] { EseguiScrittureRinviate(Db(), Conn(), scritture); }), ErroriDb::RecordEliminato);
    // Without an Edit there is no change to take.
    EXPECT_EQ(ErroreDi([&] { rec.UpdateRinviato(rs); }), ErroriDb::UpdateSenzaModifica);
}

// New rows kept from AddNew and written later: the rows of one table with
// the same columns, one after the other, in one INSERT; each as its Update
// would have written it (an empty text for a date stored as Null, the
// defaults of the columns left out), the others in their turn.
TEST_P(ScrittureRinviate, RigheNuoveScritteInsiemeComeUnUpdateDopoLAltro)
{
    RecDat rec;
    const QString righe = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Where 1 = 0"));
    const QString testa = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Testa Where NumRif = 2"));
    QList<ScritturaRinviata> scritture;
    const auto nuova = [&](int rigDet, const QVariant& qta, const char* note) {
        rec.AddNew(righe);
        rec.SetValue(righe, QStringLiteral("Anno"), 2024);
        rec.SetValue(righe, QStringLiteral("NumRif"), 2);
        rec.SetValue(righe, QStringLiteral("RigDet"), rigDet);
        if (qta.isValid()) rec.SetValue(righe, QStringLiteral("Qta"), qta);
        rec.SetValue(righe, QStringLiteral("Note"), QString::fromUtf8(note));
        scritture.append(rec.UpdateRinviato(righe));
    };
    for (int rigDet = 1; rigDet <= 300; ++rigDet) nuova(rigDet, 0.5 * rigDet, "l'unità");
    nuova(301, QVariant(), "senza quantità");
    // A column none of the rows before writes, and none of theirs.
    rec.AddNew(righe);
    rec.SetValue(righe, QStringLiteral("Anno"), 2024);
    rec.SetValue(righe, QStringLiteral("NumRif"), 2);
    rec.SetValue(righe, QStringLiteral("Articolo"), QStringLiteral("D'ARTÈ-01"));
    rec.SetValue(righe, QStringLiteral("RigDet"), 310);
    scritture.append(rec.UpdateRinviato(righe));
    rec.Edit(testa);
    rec.SetValue(testa, QStringLiteral("Cliente"), QStringLiteral("C22"));
    rec.SetValue(testa, QStringLiteral("DataDoc"), QString());
    scritture.append(rec.UpdateRinviato(testa));
    nuova(302, 7, "dopo la testata");
    ASSERT_EQ(scritture.size(), 304);
    EXPECT_TRUE(scritture.front().nuova);
    EXPECT_EQ(Leggi(QStringLiteral("Select Count(*) From Righe Where NumRif = 2")).toInt(), 0);
    rec.MoveLast(righe);
    EXPECT_EQ(rec.Value(righe, QStringLiteral("RigDet")).toInt(), 302);

    Db().BeginTrans(Conn());
    EseguiScrittureRinviate(Db(), Conn(), scritture);
    Db().CommitTrans(Conn());
    EXPECT_EQ(Leggi(QStringLiteral("Select Count(*) From Righe Where NumRif = 2")).toInt(), 303);
    EXPECT_DOUBLE_EQ(Leggi(QStringLiteral("Select Sum(Qta) From Righe Where NumRif = 2")).toDouble(),
                     0.5 * 300 * 301 / 2 + 7);
    EXPECT_EQ(Leggi(QStringLiteral("Select Note From Righe Where RigDet = 300")).toString(), QStringLiteral("l'unità"));
    // Columns a row leaves out take their defaults, the others are Null.
    EXPECT_EQ(
        Leggi(QStringLiteral("Select Count(*) From Righe Where RigDet = 301 And Qta = 0 And Articolo Is Null")).toInt(),
        1);
    EXPECT_EQ(Leggi(QStringLiteral("Select Count(*) From Righe Where RigDet = 310 And Qta = 0 And Note Is Null And "
                                   "Articolo = 'D''ARTÈ-01'"))
                  .toInt(),
              1);
    EXPECT_EQ(Leggi(QStringLiteral("Select Note From Righe Where RigDet = 302")).toString(),
              QStringLiteral("dopo la testata"));
    EXPECT_EQ(Leggi(QStringLiteral("Select Cliente From Testa Where NumRif = 2")).toString(), QStringLiteral("C22"));
    EXPECT_TRUE(Leggi(QStringLiteral("Select DataDoc From Testa Where NumRif = 2")).isNull());

    // A key already there fails the statement as Update fails.
    rec.AddNew(righe);
    rec.SetValue(righe, QStringLiteral("Anno"), 2024);
    rec.SetValue(righe, QStringLiteral("NumRif"), 1);
    rec.SetValue(righe, QStringLiteral("RigDet"), 3);
    QList<ScritturaRinviata> doppia = rec.UpdateRinviato(righe);
    rec.AddNew(righe);
    rec.SetValue(righe, QStringLiteral("Anno"), 2024);
    rec.SetValue(righe, QStringLiteral("NumRif"), 1);
    rec.SetValue(righe, QStringLiteral("RigDet"), 1);
    doppia.append(rec.UpdateRinviato(righe));
    EXPECT_EQ(ErroreDi([&] { EseguiScrittureRinviate(Db(), Conn(), doppia); }), ErroriDb::ChiaveDuplicata);
}

// Rows written together hold, column by column, what each holds written
// alone by its Update: quotes, backslashes, control characters, accents and
// characters past the basic plane; a Null text and an empty one; negative
// and exact amounts; floating numbers that need all their digits; dates and
// moments; Null in every column that takes it.
TEST_P(ScrittureRinviate, RigheScritteInsiemeValgonoQuelleScritteDaSole)
{
    struct Riga {
        QVariant articolo, note, qta, prezzo, nota, data, ora, totale;
    };
    const QList<Riga> casi = {
        {QStringLiteral("D'ARTÈ-01"), QStringLiteral("l'unità \"doppia\" \\ barra"), 0.1 + 0.2,
         QStringLiteral("-1234.5678"), QStringLiteral("riga\tcon\ncapo\x1f e \u00e8"), QDate(2024, 2, 29),
         QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)), QStringLiteral("-0.0001")},
        {QString(), QStringLiteral(""), -123456.78901234567, 99999.9999, QString::fromUtf8("€ ☃ 😀 \\\""), QString(),
         QVariant(), 0},
        {QStringLiteral("{\"v0\":1}"), QStringLiteral("'); DROP TABLE Righe; --"), 1e-7, QVariant(), QVariant(),
         QDate(1, 1, 1), QDateTime(QDate(1999, 1, 1), QTime(0, 0)), QStringLiteral("1,50")},
        {QStringLiteral("A"), QStringLiteral("\\u0041"), 5, 3, QStringLiteral("[]"), QStringLiteral("2024-03-10"),
         QStringLiteral("2024-03-10 10:11:12"), -7.125},
    };
    RecDat rec;
    const QString righe = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Where 1 = 0"));
    const QString teste = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Testa Where 1 = 0"));
    // Document 3 and headers from 10 written together, document 4 and headers from 110 each alone.
    QList<ScritturaRinviata> righeInsieme;
    QList<ScritturaRinviata> testeInsieme;
    for (const bool insieme : {true, false}) {
        for (qsizetype i = 0; i < casi.size(); ++i) {
            const Riga& c = casi[i];
            rec.AddNew(righe);
            rec.SetValue(righe, QStringLiteral("Anno"), 2024);
            rec.SetValue(righe, QStringLiteral("NumRif"), insieme ? 3 : 4);
            rec.SetValue(righe, QStringLiteral("RigDet"), int(i + 1));
            rec.SetValue(righe, QStringLiteral("Articolo"), c.articolo);
            rec.SetValue(righe, QStringLiteral("Note"), c.note);
            rec.SetValue(righe, QStringLiteral("Qta"), c.qta);
            rec.SetValue(righe, QStringLiteral("Prezzo"), c.prezzo);
            rec.SetValue(righe, QStringLiteral("Nota"), c.nota);
            if (insieme)
                righeInsieme.append(rec.UpdateRinviato(righe));
            else
                rec.Update(righe);
            rec.AddNew(teste);
            rec.SetValue(teste, QStringLiteral("Anno"), 2024);
            rec.SetValue(teste, QStringLiteral("NumRif"), int(i + (insieme ? 10 : 110)));
            rec.SetValue(teste, QStringLiteral("Note"), c.nota);
            rec.SetValue(teste, QStringLiteral("DataDoc"), c.data);
            rec.SetValue(teste, QStringLiteral("Ora"), c.ora);
            rec.SetValue(teste, QStringLiteral("Totale"), c.totale);
            if (insieme)
                testeInsieme.append(rec.UpdateRinviato(teste));
            else
                rec.Update(teste);
        }
    }
    Db().BeginTrans(Conn());
    EseguiScrittureRinviate(Db(), Conn(), righeInsieme);
    EseguiScrittureRinviate(Db(), Conn(), testeInsieme);
    Db().CommitTrans(Conn());

    const auto riga = [&](const QString& sql) {
        QSqlQuery q(Db().Database(Conn()));
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QVariantList valori;
        if (!q.exec(sql) || !q.next()) return valori;
        for (int i = 0; i < q.record().count(); ++i) valori.append(q.value(i));
        return valori;
    };
    for (qsizetype i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(i);
        const QString dettaglio = QStringLiteral(
            "Select Articolo, Note, Qta, Prezzo, Nota From Righe Where Anno = 2024 And NumRif = %1 And RigDet = %2");
        const QVariantList sola = riga(dettaglio.arg(4).arg(i + 1));
        ASSERT_EQ(sola.size(), 5);
        EXPECT_EQ(riga(dettaglio.arg(3).arg(i + 1)), sola);
        const QString testata =
            QStringLiteral("Select Note, DataDoc, Ora, Totale From Testa Where Anno = 2024 And NumRif = %1");
        const QVariantList alone = riga(testata.arg(i + 110));
        ASSERT_EQ(alone.size(), 4);
        EXPECT_EQ(riga(testata.arg(i + 10)), alone);
    }
    // The values that hold the most: every character, every digit.
    EXPECT_EQ(Leggi(QStringLiteral("Select Nota From Righe Where NumRif = 3 And RigDet = 2")).toString(),
              QString::fromUtf8("€ ☃ 😀 \\\""));
    EXPECT_EQ(Leggi(QStringLiteral("Select Qta From Righe Where NumRif = 3 And RigDet = 1")).toDouble(), 0.1 + 0.2);
    EXPECT_TRUE(Leggi(QStringLiteral("Select Articolo From Righe Where NumRif = 3 And RigDet = 2")).isNull());
    EXPECT_EQ(Leggi(QStringLiteral("Select Note From Righe Where NumRif = 3 And RigDet = 2")).toString(), QString(""));
}

// Rows that alternate the columns they write, more runs than one statement
// takes apart as JSON: each row still takes the defaults of the columns it
// leaves out.
TEST_P(ScrittureRinviate, RigheCheAlternanoLeColonneTengonoIPredefiniti)
{
    RecDat rec;
    const QString righe = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Where 1 = 0"));
    QList<ScritturaRinviata> scritture;
    for (int rigDet = 1; rigDet <= 12; ++rigDet) {
        rec.AddNew(righe);
        rec.SetValue(righe, QStringLiteral("Anno"), 2024);
        rec.SetValue(righe, QStringLiteral("NumRif"), 5);
        rec.SetValue(righe, QStringLiteral("RigDet"), rigDet);
        if (rigDet % 2 == 0) rec.SetValue(righe, QStringLiteral("Qta"), rigDet * 1.5);
        if (rigDet % 3 == 0) rec.SetValue(righe, QStringLiteral("Prezzo"), QStringLiteral("-%1.25").arg(rigDet));
        scritture.append(rec.UpdateRinviato(righe));
    }
    Db().BeginTrans(Conn());
    EseguiScrittureRinviate(Db(), Conn(), scritture);
    Db().CommitTrans(Conn());
    for (int rigDet = 1; rigDet <= 12; ++rigDet) {
        SCOPED_TRACE(rigDet);
        const QString dove = QStringLiteral(" From Righe Where NumRif = 5 And RigDet = %1").arg(rigDet);
        EXPECT_EQ(Leggi(QStringLiteral("Select Qta") + dove).toDouble(), rigDet % 2 == 0 ? rigDet * 1.5 : 0);
        EXPECT_EQ(Leggi(QStringLiteral("Select Prezzo") + dove).toString().toDouble(),
                  rigDet % 3 == 0 ? -rigDet - 0.25 : 0);
    }
}

ISTANZIA_SU_MOTORE(ScrittureRinviate);
