#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "platform/data/scritturarinviata.h"
#include "tests/data/tabelleprova.h"

#include <QDate>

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

ISTANZIA_SU_MOTORE(ScrittureRinviate);
