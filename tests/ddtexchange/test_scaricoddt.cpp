/*
 * Checks the DDT export byte for byte and the marks it leaves in the database. Small builders put
 * together the expected file by hand: Rec lays out one record, Testata, Dett and Liv fill in its
 * values, and Attesa joins the records in file order. The fixture runs ScaricoDdt on the test
 * company, always towards the same file name, and then reads back which headers have Trasferito =
 * 'S'. The cases compare three things that must agree: the outcome text, the file on disk and
 * those marks.
 */
#include "frame/files/codifica1252.h"
#include "jobs/ddtexchange/run/scaricoddt.h"
#include "jobs/ddtexchange/run/tracciatoddt.h"
#include "platform/util/errore.h"
#include "tests/ddtexchange/aziendaddt.h"
#include "tests/exports/support/avanzamentoprova.h"

#include <QFile>

namespace {

// Order matters in these four lists: Rec appends the fields in this order, and Attesa pairs each
// name by position with a type number. A column added here needs its number at the same place
// there.
const QStringList aggT{"Trasferito",      "AnnoMovim",   "NumMovim",     "AnnoMovimRientro",
                       "NumMovimRientro", "Provenienza", "ScoPagSuDett", "PercRitAcc"};
const QStringList aggS{"SoggRitAcc", "CassaPrev", "TipoAddebito", "Gruppo", "Mastro", "Conto", "Articolo", "NotaSpesa"};
const QStringList aggD{"SoggRitAcc", "CompGiornMens", "DataCompDa", "DataCompA",    "TipoProv", "AnnoRifProv",
                       "NumRifProv", "RigaRifProv",   "QtaProv",    "TotMatricole", "TotLotti"};
const QStringList aggL{"QtaProv", "LivGruppo1", "LivGruppo2", "Lotto"};

// One record: the letter, every standard then additional field (empty unless
// given) followed by TAB, CR LF, in Windows-1252.
QByteArray Rec(const TracciatoDdt::Record& r, const QStringList& agg, const QMap<QString, QString>& valori)
{
    QByteArray riga(1, char(r.lettera.unicode()));
    riga += '\t';
    for (const QString& c : r.colonne + agg) {
        // Fields follow the column lists, not the order of the map, and a column missing from the
        // map gives an empty field. A misspelt key is therefore dropped silently and shows up only
        // as a difference in the file comparison.
        Codifica1252::Accoda(valori.value(c), riga);
        riga += '\t';
    }
    return riga + "\r\n";
}

// The number serves as both NumRif and NumDoc, and the one date as both DataRif and DataDoc.
QByteArray Testata(int numRif, const QString& data, const QString& stato, const QMap<QString, QString>& altro = {})
{
    QMap<QString, QString> v{{"DataRif", data},
                             {"FattDocumento", "FT"},
                             {"NumDoc", QString::number(numRif)},
                             {"DataDoc", data},
                             {"Stato", stato},
                             {"GruppoCli", "06"},
                             {"MastroCli", "01"},
                             {"ContoCli", "000001"},
                             {"Tipo", "3"},
                             {"Iva", "22"},
                             {"Moneta", "Euro"},
                             {"Cambio", "1"},
                             {"Acconto", "-12,5"},
                             {"Colli", "3"},
                             {"Peso", "10,25"},
                             {"TotMerce", "100"},
                             {"TotDocum", "122"},
                             {"Anno", "2024"},
                             {"NumRif", QString::number(numRif)}};
    // Inserted last, so that a key in `altro` replaces the default of the same name.
    v.insert(altro);
    return Rec(TracciatoDdt::Testata(), aggT, v);
}

// `rigDet` also becomes RigLiv, the number that ties level records to their detail row.
QByteArray Dett(int numRif, int rigDet, const QMap<QString, QString>& altro)
{
    QMap<QString, QString> v{{"RigLiv", QString::number(rigDet)},
                             {"RigDet", QString::number(rigDet)},
                             {"Anno", "2024"},
                             {"NumRif", QString::number(numRif)}};
    v.insert(altro);
    return Rec(TracciatoDdt::Dettaglio(), aggD, v);
}

// Tied to detail row 1 of DDT 2024/1, the only row given levels in Attesa.
QByteArray Liv(const QString& l1, const QString& l2, const QString& qta)
{
    return Rec(TracciatoDdt::Livello(), aggL,
               {{"Livello1", l1},
                {"Livello2", l2},
                {"Qta", qta},
                {"RigLiv", "1"},
                {"Anno", "2024"},
                {"NumRif", "1"},
                {"Lotto", "LT9"}});
}

QByteArray Attesa()
{
    QByteArray b("CampiAgg:");
    const auto annuncia = [&](const QString& tag, const QStringList& nomi, const QList<int>& tipi) {
        // `tipi` is read at the index of `nomi`, so it must be at least as long. The first pair
        // comes out as TAB, "T:Trasferito", TAB, "8".
        for (qsizetype i = 0; i < nomi.size(); ++i)
            b += '\t' + (tag + nomi[i]).toLatin1() + '\t' + QByteArray::number(tipi[i]);
    };
    annuncia("T:", aggT, {8, 2, 3, 2, 3, 8, 8, 5});
    annuncia("S:", aggS, {8, 8, 8, 8, 8, 8, 8, 8});
    annuncia("D:", aggD, {8, 8, 7, 7, 8, 2, 3, 3, 5, 5, 5});
    annuncia("L:", aggL, {5, 8, 8, 8});
    b += "\r\n";
    // The euro sign and § take several bytes in UTF-8 but one each in Windows-1252 (0x80 and
    // 0xA7), so this note tests the encoding too.
    b += Testata(1, "15/03/2024", "S", {{"Nota", QString::fromUtf8("Consegna € 5~§piano § 2")}});
    // The tiny percentage must come out in plain decimals with a comma, not as an exponent such as
    // 1E-05.
    b += Rec(TracciatoDdt::Spesa(), aggS,
             {{"Spesa", "TR"}, {"Iva", "22"}, {"Percentuale", "0,00001"}, {"Importo", "2"}, {"Riga", "1"}});
    b += Rec(TracciatoDdt::Spesa(), aggS,
             {{"Spesa", "TR"}, {"Iva", "22"}, {"Importo", "7,5"}, {"Riga", "2"}, {"NotaSpesa", "urgente"}});
    b += Dett(1, 1,
              {{"TipoRiga", "A"},
               {"Articolo", "ART1"},
               {"Descrizione", "Maglia"},
               {"UM", "PZ"},
               {"Qta", "3"},
               {"FatCon", "1"},
               {"ValUnitario", "33,3333"},
               {"ValTotale", "100"},
               {"Iva", "22"},
               {"Colli", "3"}});
    // The three level quantities add up to the Qta of detail row 1: 1 + 1,5 + 0,5 = 3.
    b += Liv("L", "BLU", "1") + Liv("M", "ROSSO", "1,5") + Liv("S", "BLU", "0,5");
    b += Dett(1, 2, {{"TipoRiga", "D"}, {"Descrizione", "Sconto reso"}, {"ValTotale", "-4,75"}});
    return b;
}

class ScaricoDdtTest : public SuDdt {
protected:
    // Gives the outcome text, or no value when no DDT matches the selection.
    std::optional<QString> Scarica(const QDate& data, int stato = 0, const QStringList& tipi = {})
    {
        ScaricoDdt run(ContestoAzienda::Corrente(), m_avanzamento);
        return run.Esegui({data, stato, tipi, Percorso("Ddt1.Ddt")});
    }
    // 2023/9 is already marked in the test company, so it appears in the expected lists even when
    // an export marks nothing.
    QStringList Trasferiti()
    {
        return Righe("SELECT Anno, NumRif FROM DdtTest WHERE Trasferito = 'S' ORDER BY Anno, NumRif");
    }

    AvanzamentoProva m_avanzamento;
};

TEST_P(ScaricoDdtTest, ScriveIlFileByPerByteESegnaSoloIDdtScritti)
{
    const std::optional<QString> esito = Scarica(QDate(2024, 3, 31), 1);
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(*esito, QStringLiteral("Elaborazione terminata\r\nFile scritto: %1\r\n"
                                     "DDT scritti: 1, segnati come trasferiti: 1\r\n"
                                     "DDT in elaborazione non scaricati:\r\nAnno 2024 Numero 3")
                          .arg(Percorso("Ddt1.Ddt")));
    // Line 1 names the additional columns as the database spells them (PostgreSQL folds them to lower case).
    const QByteArray file = Leggi(Percorso("Ddt1.Ddt"));
    const QByteArray attesa = Attesa();
    const qsizetype fine = attesa.indexOf('\n');
    EXPECT_EQ(file.left(fine).toLower(), attesa.left(fine).toLower());
    EXPECT_EQ(file.mid(fine), attesa.mid(fine));
    EXPECT_EQ(Trasferiti(), QStringList({"2023|9", "2024|1"}));
    // The 2 matches DDT 1, written, plus DDT 3, held back.
    EXPECT_EQ(m_avanzamento.passi,
              QStringList({"Inizia 2 Scaricamento movimenti magazzino", "Scaricamento DDT in corso", "Chiudi"}));
}

TEST_P(ScaricoDdtTest, SelezionePerStatoETipi)
{
    struct Caso {
        int stato;
        QStringList tipi;
        QStringList attesi;
    } casi[] = {{0, {}, {"2023|9", "2024|1", "2024|4"}},
                {2, {"NC", "FT"}, {"2023|9", "2024|1"}},
                {0, {"NC", "x'y"}, {"2023|9"}}};
    for (const Caso& c : casi) {
        // Takes off the marks of the case before; otherwise 2024/1, marked by the second case,
        // would still be listed in the third. 2023/9 keeps its mark.
        Esegui("UPDATE DdtTest SET Trasferito = Null WHERE NOT (Anno = 2023)");
        // The quote in "x'y" would close an SQL string if it were joined in unescaped; here it
        // must simply match no DDT.
        Scarica(QDate(2024, 4, 30), c.stato, c.tipi);
        EXPECT_EQ(Trasferiti(), c.attesi) << c.stato << c.tipi.join(',').toStdString();
    }
}

TEST_P(ScaricoDdtTest, NienteDaScaricareNonToccaIlFile)
{
    QFile f(Percorso("Ddt1.Ddt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("vecchio");
    f.close();
    // The date is earlier than that of DDT 2024/1, 15/03/2024, so nothing is selected and there is
    // no outcome text at all.
    EXPECT_FALSE(Scarica(QDate(2024, 1, 1)).has_value());
    EXPECT_EQ(Leggi(Percorso("Ddt1.Ddt")), QByteArray("vecchio"));
    // Every selected DDT held by another job: the old file, whose DDTs are marked, is not replaced by an empty one.
    Esegui("INSERT INTO LockGest (Tipo, Anno, NumReg, Stato, Gestione) VALUES ('D', 2024, 1, '0', 'D')");
    const std::optional<QString> esito = Scarica(QDate(2024, 3, 31), 1);
    // Unlike the empty selection above, DDTs were found but are all locked, so a text comes back
    // to name them.
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(*esito,
              QStringLiteral("Elaborazione terminata\r\n"
                             "DDT scritti: 0 (nessun file creato o sostituito, nulla segnato come trasferito)"
                             "\r\nDDT in elaborazione non scaricati:\r\nAnno 2024 Numero 1\r\nAnno 2024 Numero 3"));
    EXPECT_EQ(Leggi(Percorso("Ddt1.Ddt")), QByteArray("vecchio"));
    EXPECT_EQ(Trasferiti(), QStringList({"2023|9"}));
}

TEST_P(ScaricoDdtTest, CarattereNonAmmessoLasciaFuoriIlDdtSenzaSegnarlo)
{
    // Windows-1252 has "ó" but not "ł", hence the message names "ł". DDT 2024/1, in the same
    // export, must still be written and marked.
    Esegui(QString::fromUtf8("UPDATE DdtDett SET Descrizione = 'łódka' WHERE NumRif = 4"));
    const std::optional<QString> esito = Scarica(QDate(2024, 4, 30));
    ASSERT_TRUE(esito.has_value());
    EXPECT_TRUE(esito->contains(
        QString::fromUtf8("DDT non scaricati:\r\nAnno 2024 Numero 4: carattere non ammesso 'ł' in Descrizione")))
        << esito->toStdString();
    EXPECT_EQ(Trasferiti(), QStringList({"2023|9", "2024|1"}));
}

TEST_P(ScaricoDdtTest, CartellaInesistenteNonSegnaNulla)
{
    // Calls the run directly because Scarica fixes the file name, while this case needs a folder
    // that does not exist.
    ScaricoDdt run(ContestoAzienda::Corrente(), m_avanzamento);
    EXPECT_THROW(run.Esegui({QDate(2024, 4, 30), 0, {}, Percorso("manca/Ddt1.Ddt")}), ErroreRuntime);
    EXPECT_EQ(Trasferiti(), QStringList({"2023|9"}));
}

ISTANZIA_SU_MOTORE(ScaricoDdtTest);

}  // namespace
