#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "tests/data/tabelleprova.h"

#include <QMap>
#include <QStringList>
#include <functional>

// An updatable recordset read forward only, as the batch runs walk the rows
// they change: what it writes, what it reads back, its errors, and that it
// reads each row of the walk once.

class AggiornabileAvanti : public SuDocumenti {
protected:
    void SetUp() override
    {
        SuDocumenti::SetUp();
        if (IsSkipped()) return;
        for (int rig = 3; rig <= 5; ++rig) {
            Prova().Applica(
                QStringLiteral(
                    "INSERT INTO Righe (Anno, NumRif, RigDet, Articolo, Qta) VALUES (2024, 1, %1, 'A%1', %1)")
                    .arg(rig));
        }
    }

    QString Apri(RecDat& rec, int tipo)
    {
        return rec.Open(Db(), Conn(), QString(),
                        QStringLiteral("Select * From Righe Where Anno = 2024 And NumRif = 1 Order By RigDet"), false,
                        tipo);
    }

    QStringList Scritte()
    {
        QStringList righe;
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("SELECT NumRif, RigDet, Articolo, Qta, Note FROM Righe ORDER BY NumRif, RigDet"));
        while (q.next()) {
            righe << QStringLiteral("%1/%2 %3 %4 %5")
                         .arg(q.value(0).toInt())
                         .arg(q.value(1).toInt())
                         .arg(q.value(2).toString())
                         .arg(q.value(3).toDouble())
                         .arg(q.value(4).toString());
        }
        return righe;
    }
};

// Each row changed as it is read, a row added for some of them (to another
// document, outside the walk): the walk sees every row once, a changed value
// reads back at once, the database holds the changes.
TEST_P(AggiornabileAvanti, CambiaEAggiungeRigheLeggendoInAvanti)
{
    RecDat rec;
    Db().BeginTrans(Conn());
    const QString rs = Apri(rec, RsAggiornabileAvanti);
    const QString nuove = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Where 1 = 2"), false,
                                   RsAggiornabileAvanti);
    QList<int> visti;
    for (rec.MoveFirst(rs); !rec.Eof(rs); rec.MoveNext(rs)) {
        const int rig = rec.Value(rs, QStringLiteral("RigDet")).toInt();
        visti << rig;
        rec.Edit(rs);
        rec.SetValue(rs, QStringLiteral("Qta"), rec.Value(rs, QStringLiteral("Qta")).toDouble() * 10);
        rec.SetValue(rs, QStringLiteral("Righe.Note"), QStringLiteral("cambiata l'%1").arg(rig));
        rec.Update(rs);
        EXPECT_EQ(rec.Value(rs, QStringLiteral("Note")).toString(), QStringLiteral("cambiata l'%1").arg(rig));
        if (rig % 2) {
            rec.AddNew(nuove);
            rec.SetValue(nuove, QStringLiteral("Anno"), 2024);
            rec.SetValue(nuove, QStringLiteral("NumRif"), 2);
            rec.SetValue(nuove, QStringLiteral("RigDet"), rig);
            rec.SetValue(nuove, QStringLiteral("Articolo"), QStringLiteral("Però"));
            rec.Update(nuove);
        }
    }
    EXPECT_EQ(visti, QList<int>({1, 2, 3, 4, 5}));
    // The last row added, read back with the table's defaults for what it was not given.
    rec.GoLastModified(nuove);
    EXPECT_EQ(rec.Value(nuove, QStringLiteral("RigDet")).toInt(), 5);
    EXPECT_EQ(rec.ValueNull(nuove, QStringLiteral("Qta")).toDouble(), 0.0);
    rec.MoveNext(nuove);
    EXPECT_TRUE(rec.Eof(nuove));
    Db().CommitTrans(Conn());

    EXPECT_EQ(Scritte(), QStringList({"1/1 A1 20 cambiata l'1", "1/2 A2 30 cambiata l'2", "1/3 A3 30 cambiata l'3",
                                      "1/4 A4 40 cambiata l'4", "1/5 A5 50 cambiata l'5", "2/1 Però 0 ", "2/3 Però 0 ",
                                      "2/5 Però 0 "}));
    const QString letto = Apri(rec, RsSolaLettura);
    EXPECT_EQ(rec.RecordCount(letto), 5);
    EXPECT_EQ(rec.Value(letto, QStringLiteral("Qta")).toDouble(), 20.0);
}

// A row changed twice while the walk stands on it (the second change starts
// from the first), one changed and deleted, one deleted: the walk goes on.
TEST_P(AggiornabileAvanti, RigaCambiataDueVolteECancellata)
{
    RecDat rec;
    const QString rs = Apri(rec, RsAggiornabileAvanti);
    for (; !rec.Eof(rs); rec.MoveNext(rs)) {
        const int rig = rec.Value(rs, QStringLiteral("RigDet")).toInt();
        if (rig == 2) {
            for (const char* nota : {"prima", "seconda"}) {
                rec.Edit(rs);
                rec.SetValue(rs, QStringLiteral("Qta"), rec.Value(rs, QStringLiteral("Qta")).toDouble() + 1);
                rec.SetValue(rs, QStringLiteral("Note"), QString::fromLatin1(nota));
                rec.Update(rs);
            }
            rec.GoLastModified(rs);
            EXPECT_EQ(rec.Value(rs, QStringLiteral("Qta")).toDouble(), 5.0);
        } else if (rig == 3 || rig == 4) {
            if (rig == 3) {
                rec.Edit(rs);
                rec.SetValue(rs, QStringLiteral("Note"), QStringLiteral("via"));
                rec.Update(rs);
            }
            rec.Delete(rs);
            EXPECT_FALSE(rec.Eof(rs));
            EXPECT_EQ(ErroreDi([&] { rec.Value(rs, QStringLiteral("RigDet")); }), ErroriDb::RecordEliminato);
            EXPECT_EQ(ErroreDi([&] { rec.Edit(rs); }), ErroriDb::RecordEliminato);
            if (rig == 3) {
                EXPECT_EQ(ErroreDi([&] { rec.GoLastModified(rs); }), ErroriDb::NessunRecordCorrente);
            }
        }
    }
    EXPECT_EQ(Scritte(), QStringList({"1/1 A1 2 riga 1", "1/2 A2 5 seconda", "1/5 A5 5 "}));
}

// A change the database refuses (a key already there) raises the error the
// scrollable recordset raises, leaves nothing written, and the walk goes on
// to change the next rows; what it cannot do raises 3251 as a read-only
// forward recordset does.
TEST_P(AggiornabileAvanti, ErroreDiScritturaComeLoScorrevole)
{
    QMap<int, long> errori;
    QMap<int, QStringList> scritte;
    for (const int tipo : {int(RsAggiornabile), int(RsAggiornabileAvanti)}) {
        Prova().Applica(QStringLiteral("UPDATE Righe SET Note = NULL"));
        RecDat rec;
        Db().BeginTrans(Conn());
        const QString rs = Apri(rec, tipo);
        for (; !rec.Eof(rs); rec.MoveNext(rs)) {
            const int rig = rec.Value(rs, QStringLiteral("RigDet")).toInt();
            rec.Edit(rs);
            rec.SetValue(rs, QStringLiteral("Note"), QStringLiteral("ok"));
            if (rig == 2) rec.SetValue(rs, QStringLiteral("RigDet"), 1);
            if (rig != 2) {
                rec.Update(rs);
                continue;
            }
            errori[tipo] = ErroreDi([&] { rec.Update(rs); });
            rec.CancelUpdate(rs);
            EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 2);
        }
        Db().CommitTrans(Conn());
        scritte[tipo] = Scritte();
    }
    EXPECT_EQ(errori[RsAggiornabile], ErroriDb::ChiaveDuplicata);
    EXPECT_EQ(errori[RsAggiornabileAvanti], errori[RsAggiornabile]);
    EXPECT_EQ(scritte[RsAggiornabileAvanti], scritte[RsAggiornabile]);
    EXPECT_EQ(scritte[RsAggiornabileAvanti].at(1), QStringLiteral("1/2 A2 3 "));

    RecDat rec;
    const QString rs = Apri(rec, RsAggiornabileAvanti);
    const QList<std::pair<const char*, std::function<void()>>> casi = {
        {"RecordCount", [&] { rec.RecordCount(rs); }},
        {"AbsolutePosition", [&] { rec.AbsolutePosition(rs); }},
        {"MovePrevious", [&] { rec.MovePrevious(rs); }},
        {"MoveLast", [&] { rec.MoveLast(rs); }},
        {"FindFirst", [&] { rec.FindFirst(rs, QStringLiteral("RigDet = 3")); }},
    };
    for (const auto& [operazione, azione] : casi) EXPECT_EQ(ErroreDi(azione), ErroriDb::NonAmmessa) << operazione;
    EXPECT_EQ(ErroreDi([&] { rec.GoLastModified(rs); }), ErroriDb::NessunRecordCorrente);
}

// Rows taken out of the selection as they are changed, with the column of
// the selection indexed: each is read once.
TEST_P(AggiornabileAvanti, RigheTolteDallaSelezioneLetteUnaVolta)
{
    Prova().Applica(QStringLiteral("CREATE INDEX TestaStato ON Testa (Stato, NumRif)"));
    QSqlQuery q(Db().Database(Conn()));
    ASSERT_TRUE(
        q.exec(QStringLiteral("INSERT INTO Testa (Anno, NumRif, Tipo) SELECT 2025, NumRif, 'F' FROM ("
                              "SELECT 3 * a + b + 1 AS NumRif FROM (SELECT 0 AS a UNION ALL SELECT 1 UNION ALL"
                              " SELECT 2) x, (SELECT 0 AS b UNION ALL SELECT 1 UNION ALL SELECT 2) y) n")));
    RecDat rec;
    Db().BeginTrans(Conn());
    const QString rs = rec.Open(Db(), Conn(), QString(),
                                QStringLiteral("Select * From Testa Where Stato Is Null Order By Stato, NumRif"), false,
                                RsAggiornabileAvanti);
    int letti = 0;
    for (; !rec.Eof(rs); rec.MoveNext(rs)) {
        ++letti;
        rec.Edit(rs);
        rec.SetValue(rs, QStringLiteral("Stato"), QStringLiteral("S"));
        rec.Update(rs);
    }
    Db().CommitTrans(Conn());
    EXPECT_EQ(letti, 11);
    EXPECT_EQ(Leggi(QStringLiteral("SELECT COUNT(*) FROM Testa WHERE Stato = 'S'")).toInt(), 11);
}

ISTANZIA_SU_MOTORE(AggiornabileAvanti);
