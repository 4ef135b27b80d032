/*
 * Checks how LottiEsportatiDdt withdraws a DDT's exported lot rows from 0_RigheDdt, and that a
 * withdrawal cut short can be run again. Ritira leaves a marker row whose Annullato tells which
 * way it went: 1 when it found live rows and deleted them, 0 when it found none and wrote one
 * withdrawal row per lot instead. TogliSegnaposto removes that marker, so it comes after Ritira.
 * Rows are seeded by hand and the table is compared as text.
 */
#include "jobs/recovery/run/lottiesportatiddt.h"
#include "platform/data/sqldialetto.h"
#include "tests/recovery/fixturestampa.h"

namespace {

// The DDT of its own of the company: 2024/3, printed number "B3", transport
// date 10/03/2024, three lot rows (P1/L1, P2/L2, P3/L3), carrier "V1".
constexpr int kDdt = 3;

class LottiEsportati : public SuStampa {
protected:
    QString Tabella() { return SqlDialetto::NomeSql(DialettoDb(), QStringLiteral("0_RigheDdt")); }
    // An exported row of number `numero`, dated in `anno` (Null when 0).
    void Esportata(const QString& numero, int anno, const QString& partita, bool annullato)
    {
        // Lot 'X' and weight 1 match none of the DDT's own lots, so a seeded row can't pass for
        // one that Ritira wrote.
        Esegui(QStringLiteral("INSERT INTO %1 (NUM_DDT, DATA, Partita, Lotto, Peso_netto, Annullato) VALUES ('%2', %3, "
                              "'%4', 'X', 1, %5)")
                   .arg(Tabella(), numero, anno ? QStringLiteral("'%1-03-10'").arg(anno) : QStringLiteral("NULL"),
                        partita, SqlDialetto::Booleano(DialettoDb(), annullato)));
    }
    // The whole table as text, "~" standing for NULL. The sort makes the lists comparable and puts
    // the marker, with its "zzzzzzzzzz" lot, after the P rows of the same number and date.
    QStringList Tutte()
    {
        return Righe(QStringLiteral("SELECT NUM_DDT, DATA, ORA, COD_cliente, Partita, Lotto, Peso_netto, Num_colli, "
                                    "trasporti_id, TARGA, Annullato FROM %1 ORDER BY NUM_DDT, DATA, Partita, Annullato")
                         .arg(Tabella()));
    }
};

TEST_P(LottiEsportati, RigheViveCancellateConIlSegnapostoAnnullatoPoiToltoSoloLui)
{
    Esportata(QStringLiteral("B3"), 2024, QStringLiteral("P1"), false);
    Esportata(QStringLiteral("B3"), 2024, QStringLiteral("P2"), false);
    Esportata(QStringLiteral("B3"), 2023, QStringLiteral("P1"), false);  // the DDT of the same number a year before
    Esportata(QStringLiteral("B4"), 2024, QStringLiteral("P1"), false);
    LottiEsportatiDdt lotti(Contesto());
    lotti.Ritira(2024, kDdt);
    // P1 and P2 of B3 give way to one marker with Annullato 1; the same number in another year and
    // the other DDT stay as they were.
    EXPECT_EQ(Tutte(), QStringList({"B3|2023-03-10|~|~|P1|X|1|~|~|~|0",
                                    "B3|2024-03-10|2024-03-10T08:30:00.000|C0001|zzzzzzzzzz|zzzzzzzzzz|0|0|TR01|~|1",
                                    "B4|2024-03-10|~|~|P1|X|1|~|~|~|0"}));
    lotti.TogliSegnaposto(2024, kDdt);
    EXPECT_EQ(Tutte(), QStringList({"B3|2023-03-10|~|~|P1|X|1|~|~|~|0", "B4|2024-03-10|~|~|P1|X|1|~|~|~|0"}));
}

// With no live rows, each of the three lots gets a withdrawal row with Annullato 1, and the marker
// stays at 0. The older P9 withdrawal is gone afterwards.
TEST_P(LottiEsportati, SenzaRigheViveUnaRigaDiRitiroPerLottoEUnaRipresaNonLeRaddoppia)
{
    Esportata(QStringLiteral("B3"), 2024, QStringLiteral("P9"), true);  // a withdrawal of an earlier restore
    Esegui(QStringLiteral("UPDATE DdtTest SET TargaVett = 'ZZ999ZZ' WHERE NumRif = %1").arg(kDdt));
    LottiEsportatiDdt lotti(Contesto());
    lotti.Ritira(2024, kDdt);
    const QStringList ritirate = Tutte();
    const QString ora = QStringLiteral("2024-03-10T08:30:00.000");
    EXPECT_EQ(ritirate, QStringList({"B3|2024-03-10|" + ora + "|C0001|P1|L1|2|1|TR01|ZZ999ZZ|1",
                                     "B3|2024-03-10|" + ora + "|C0001|P2|L2|3|1|TR01|ZZ999ZZ|1",
                                     "B3|2024-03-10|" + ora + "|C0001|P3|L3|4|1|TR01|ZZ999ZZ|1",
                                     "B3|2024-03-10|" + ora + "|C0001|zzzzzzzzzz|zzzzzzzzzz|0|0|TR01|~|0"}));
    // Stopped after the marker and one withdrawal row, then run again: the same rows, once each.
    Esegui(QStringLiteral("DELETE FROM %1 WHERE Partita IN ('P2', 'P3')").arg(Tabella()));
    // The marker still at 0 is not taken for a live export: P1 is kept once, P2 and P3 are written
    // again.
    lotti.Ritira(2024, kDdt);
    EXPECT_EQ(Tutte(), ritirate);
    lotti.TogliSegnaposto(2024, kDdt);
    EXPECT_EQ(Tutte(), ritirate.mid(0, 3));
}

// A marker already at 1 means live rows had been found, so the second run deletes P5 without
// writing withdrawal rows or a second marker.
TEST_P(LottiEsportati, RipresaDopoIlSegnapostoAnnullatoCancellaSoloLeRigheVive)
{
    Esportata(QStringLiteral("B3"), 2024, QStringLiteral("P1"), false);
    LottiEsportatiDdt lotti(Contesto());
    lotti.Ritira(2024, kDdt);
    Esportata(QStringLiteral("B3"), 2024, QStringLiteral("P5"), false);  // as if the first delete had not run
    lotti.Ritira(2024, kDdt);
    EXPECT_EQ(Righe(QStringLiteral("SELECT Partita, Annullato FROM %1").arg(Tabella())), QStringList({"zzzzzzzzzz|1"}));
}

// Lots are read from DescPers3 of the DDT's rows; with none there, even a live exported row of its
// number is left alone.
TEST_P(LottiEsportati, DdtSenzaRigheDiLottoNonToccaLaTabella)
{
    Esegui(QStringLiteral("UPDATE DdtDett SET DescPers3 = NULL WHERE NumRif = %1").arg(kDdt));
    Esportata(QStringLiteral("B3"), 2024, QStringLiteral("P1"), false);
    const QStringList prima = Tutte();
    LottiEsportatiDdt(Contesto()).Ritira(2024, kDdt);
    EXPECT_EQ(Tutte(), prima);
}

// A NULL transport date has to match a NULL DATA, which plain SQL equality never does; P2, dated,
// is not this DDT's and survives.
TEST_P(LottiEsportati, DdtSenzaDataDiTrasportoTrovaLeRigheSenzaData)
{
    Esegui(QStringLiteral("UPDATE DdtTest SET DataInizioTrasp = NULL WHERE NumRif = %1").arg(kDdt));
    Esportata(QStringLiteral("B3"), 0, QStringLiteral("P1"), false);
    Esportata(QStringLiteral("B3"), 2024, QStringLiteral("P2"), false);
    LottiEsportatiDdt lotti(Contesto());
    lotti.Ritira(2024, kDdt);
    lotti.TogliSegnaposto(2024, kDdt);
    EXPECT_EQ(Righe(QStringLiteral("SELECT Partita FROM %1").arg(Tabella())), QStringList({"P2"}));
}

TEST_P(LottiEsportati, TabellaMancanteDettaInItaliano)
{
    Esegui(QStringLiteral("DROP TABLE %1").arg(Tabella()));
    EXPECT_FALSE(LottiEsportatiDdt(Contesto()).TabellaPresente());
    EXPECT_TRUE(m_messaggi->Ultimo().testo.startsWith("La tabella 0_RigheDdt non esiste"));
}

ISTANZIA_SU_MOTORE(LottiEsportati);

}  // namespace
