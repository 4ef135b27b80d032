#include "platform/data/cursore.h"
#include "tests/data/tabelleprova.h"

#include <optional>

// DbAzienda::LeggiRigaLetta: one row of a statement with placeholders, each
// value read as a cursor reads its column, by the type the catalogue of the
// company in hand gives it, whatever an earlier company or schema had; and
// LeggiRigheLette, every row of it.

namespace {

const QString SqlConto = QStringLiteral("Select c.Giorno, c.Importo, c.Codice From Conti c Where c.Chiave = ?");

// A table whose columns hold dates and amounts in one company and texts in the other.
void CreaConti(DatabaseProva& prova, bool tipizzata)
{
    prova.Applica(tipizzata ? QStringLiteral("CREATE TABLE Conti (Chiave INTEGER NOT NULL PRIMARY KEY, Giorno DATE,"
                                             " Importo NUMERIC(19,4), Codice VARCHAR(20))")
                            : QStringLiteral("CREATE TABLE Conti (Chiave INTEGER NOT NULL PRIMARY KEY, Giorno "
                                             "VARCHAR(20), Importo VARCHAR(20), Codice VARCHAR(20))"));
    prova.Applica(QStringLiteral("INSERT INTO Conti VALUES (1, '2024-02-29', '-1234.5000', 'Però')"));
}

}  // namespace

class RigaLetta : public SuDocumenti {};

TEST_P(RigaLetta, DueAziendeAlloStessoIndirizzoLeggonoIlTipoDellaPropria)
{
    // The second company's DbAzienda takes the first one's place in memory.
    std::optional<DatabaseProva> azienda;
    for (const bool tipizzata : {true, false, true}) {
        SCOPED_TRACE(tipizzata ? "date e importi" : "testi");
        azienda.reset();
        azienda.emplace(GetParam());
        CreaConti(*azienda, tipizzata);
        const QList<QVariant> riga = azienda->Db().LeggiRigaLetta(azienda->Conn(), SqlConto, {1});
        ASSERT_EQ(riga.size(), 3);
        if (tipizzata) {
            EXPECT_EQ(riga[0].metaType().id(), QMetaType::QDate);
            EXPECT_EQ(riga[0].toDate(), QDate(2024, 2, 29));
            EXPECT_EQ(riga[1].metaType().id(), QMetaType::Double);
            EXPECT_EQ(riga[1].toDouble(), -1234.5);
        } else {
            EXPECT_EQ(riga[0], QVariant(QStringLiteral("2024-02-29")));
            EXPECT_EQ(riga[1], QVariant(QStringLiteral("-1234.5000")));
        }
        EXPECT_EQ(riga[2], QVariant(QStringLiteral("Però")));
    }
}

TEST_P(RigaLetta, UnCambioDiSchemaCambiaLaLettura)
{
    CreaConti(Prova(), true);
    EXPECT_EQ(Db().LeggiRigaLetta(Conn(), SqlConto, {1}).value(0).metaType().id(), QMetaType::QDate);
    Db().Execute(Conn(), QStringLiteral("DROP TABLE Conti"));
    CreaConti(Prova(), false);
    EXPECT_EQ(Db().LeggiRigaLetta(Conn(), SqlConto, {1}).value(0), QVariant(QStringLiteral("2024-02-29")));
}

TEST_P(RigaLetta, UnJoinDaIValoriDelCursoreENullDoveManca)
{
    Db().Execute(Conn(), QStringLiteral("UPDATE Testa SET DataDoc = '2024-03-01', Totale = 12.25 WHERE NumRif = 1"));
    const QString modello = QStringLiteral(
        "Select t.DataDoc, t.Totale, t.Note, r.Note, r.Qta, r.Prezzo From Testa t Left Join Righe r On r.Anno = "
        "t.Anno And r.NumRif = t.NumRif And r.RigDet = %1 Where t.Anno = %2 And t.NumRif = %3");
    const QString sql = modello.arg(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"));
    const struct {
        int rigDet;
        int numRif;
    } casi[] = {{2, 1}, {9, 1}, {1, 2}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(QStringLiteral("riga %1, testa %2").arg(caso.rigDet).arg(caso.numRif).toStdString());
        const QList<QVariant> letta = Db().LeggiRigaLetta(Conn(), sql, {caso.rigDet, 2024, caso.numRif});
        Cursore cursore(Db(), Conn(), modello.arg(caso.rigDet).arg(2024).arg(caso.numRif));
        ASSERT_TRUE(cursore.Avanza());
        ASSERT_EQ(letta.size(), cursore.NumeroColonne());
        for (int i = 0; i < letta.size(); ++i) {
            EXPECT_EQ(letta[i].isValid(), cursore.Valore(i).isValid()) << i;
            EXPECT_EQ(letta[i], cursore.Valore(i)) << i;
        }
    }
    EXPECT_TRUE(Db().LeggiRigaLetta(Conn(), sql, {1, 2024, 7}).isEmpty());
}

TEST_P(RigaLetta, TutteLeRigheComeLeDaIlCursoreInOrdine)
{
    const QString modello = QStringLiteral(
        "Select r.RigDet, r.Articolo, r.Note, r.Qta, r.Prezzo From Righe r Where r.Anno = %1 And r.NumRif = %2 Order "
        "By r.RigDet Desc");
    const QString sql = modello.arg(QStringLiteral("?"), QStringLiteral("?"));
    // The same statement again for another key: the kept one gives that key's rows only.
    for (const int numRif : {1, 2, 1}) {
        SCOPED_TRACE(numRif);
        const QList<QList<QVariant>> lette = Db().LeggiRigheLette(Conn(), sql, {2024, numRif});
        Cursore cursore(Db(), Conn(), modello.arg(2024).arg(numRif));
        qsizetype riga = 0;
        for (; cursore.Avanza(); ++riga) {
            ASSERT_LT(riga, lette.size());
            ASSERT_EQ(lette[riga].size(), cursore.NumeroColonne());
            for (int i = 0; i < cursore.NumeroColonne(); ++i) EXPECT_EQ(lette[riga][i], cursore.Valore(i)) << i;
        }
        EXPECT_EQ(lette.size(), riga);
        EXPECT_EQ(lette.size(), numRif == 1 ? 2 : 0);
    }
}

// A header's columns joined to each of its rows are read on its first row
// and repeated on the others: the rows are those read column by column,
// whether the key goes on, changes in one part only, or is Null (the rows of
// two headers without any, which share no key).
TEST_P(RigaLetta, LeColonneDellaChiaveComeLetteRigaPerRiga)
{
    Prova().Applica(QStringLiteral(
        "INSERT INTO Testa (Anno, NumRif, Tipo, Cliente, Note, DataDoc, Totale) VALUES (2024, 3, 'F', 'C3', 'l''altra',"
        " '2024-02-29', -7.5);"
        "INSERT INTO Testa (Anno, NumRif, Tipo, Cliente, Note) VALUES (2025, 3, 'F', 'C4', 'testa è nuova');"
        "INSERT INTO Righe (Anno, NumRif, RigDet, Articolo, Note) VALUES (2025, 3, 1, 'A3', 'riga 3');"
        "INSERT INTO Righe (Anno, NumRif, RigDet, Articolo, Note) VALUES (2025, 3, 4, 'A4', 'riga 4')"));
    const QString join = QStringLiteral(
        " From Testa t Left Join Righe r On r.Anno = t.Anno And r.NumRif = t.NumRif Where t.Anno >= ?"
        " Order By t.Anno, t.NumRif, r.RigDet");
    const struct {
        const char* nome;
        QString sql;
        qsizetype righe;
    } casi[] = {
        {"chiave della testata",
         QStringLiteral("Select t.Anno, t.NumRif, t.Cliente, t.Note, t.DataDoc, t.Totale, r.RigDet, r.Note") + join, 6},
        {"chiave delle righe, Null senza righe",
         QStringLiteral("Select r.Anno, r.NumRif, t.Cliente, t.Note, t.DataDoc, t.Totale, t.NumRif") + join, 6},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QList<QList<QVariant>> attese = Db().LeggiRigheLette(Conn(), caso.sql, {2024});
        const QList<QList<QVariant>> lette = Db().LeggiRigheLette(Conn(), caso.sql, {2024}, ColonneDellaChiave{2, 6});
        ASSERT_EQ(attese.size(), caso.righe);
        ASSERT_EQ(lette.size(), attese.size());
        for (qsizetype riga = 0; riga < lette.size(); ++riga) {
            ASSERT_EQ(lette[riga].size(), attese[riga].size()) << riga;
            for (qsizetype i = 0; i < lette[riga].size(); ++i) {
                EXPECT_EQ(lette[riga][i].isValid(), attese[riga][i].isValid()) << riga << ", " << i;
                EXPECT_EQ(lette[riga][i], attese[riga][i]) << riga << ", " << i;
            }
        }
    }
}

ISTANZIA_SU_MOTORE(RigaLetta);
