/*
 * Exports two DDTs, empties the tables, loads the file back and compares rows, messages and files.
 * A load has two passes: the check pass reads the file and can refuse it before anything is
 * written, then the load pass stores one DDT at a time under new numbers. So a refused file
 * changes nothing, while a stop or a failure in the second pass keeps the DDTs already completed.
 * A completed load renames the file to .old; an interrupted one leaves its name alone.
 */
#include "jobs/ddtexchange/run/scaricoddt.h"
#include "tests/ddtexchange/fileddtprova.h"
#include "tests/support/guastoiniettato.h"
#include "tests/support/messaggi_scriptati.h"

#include <QFile>

namespace {

using CaricamentoDdtTest = SuFileDdt;

TEST_P(CaricamentoDdtTest, IlGiroCompletoRiproduceIDdtConChiaviNuove)
{
    const QByteArray originale = ScaricaESvuota();
    // With number 7 taken in 2024, the loaded DDTs get the numbers after it: 1 in the file becomes
    // 8 and 4 becomes 9.
    Inserisci("DdtTest", {{"Anno", 2024}, {"NumRif", 7}, {"DataRif", QDate(2024, 1, 2)}});
    MessaggiScriptati msg;
    ASSERT_TRUE(Carica());
    EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(File()));
    EXPECT_EQ(Leggi(File() + ".old"), originale);

    EXPECT_EQ(Righe("SELECT Anno, NumRif, Stato, Trasferito FROM DdtTest WHERE NumRif > 7 ORDER BY NumRif"),
              QStringList({"2024|8|S|", "2024|9||"}));
    EXPECT_EQ(Righe("SELECT Riga, Spesa, Importo, NotaSpesa FROM DdtSpese ORDER BY Riga"),
              QStringList({"1|TR|2|", "2|TR|7.5|urgente"}));
    EXPECT_EQ(Righe("SELECT NumRif, RigDet, RigLiv, Descrizione, ValTotale FROM DdtDett ORDER BY NumRif, RigDet"),
              QStringList({"8|1|1|Maglia|100", "8|2|2|Sconto reso|-4.75", "9|1|1|quattro|"}));
    EXPECT_EQ(Righe("SELECT RigLiv, Livello1, Livello2, Qta, Lotto FROM DdtLiv ORDER BY Livello1"),
              QStringList({"1|L|BLU|1|LT9", "1|M|ROSSO|1.5|LT9", "1|S|BLU|0.5|LT9"}));
    // The note has a CR LF inside it, the same pair that ends a record in the file, so this also
    // shows that the break is not taken for the end of the line.
    EXPECT_EQ(Righe("SELECT Nota FROM DdtTest WHERE NumRif = 8"),
              QStringList({QString::fromUtf8("Consegna € 5\r\npiano § 2")}));
    EXPECT_TRUE(Righe("SELECT * FROM LockGest").isEmpty());
    EXPECT_TRUE(Righe("SELECT * FROM DdtDettApp").isEmpty());
    EXPECT_TRUE(Righe("SELECT * FROM DdtLivApp").isEmpty());

    // Exported again, the file differs only in the keys and row numbers.
    Esegui("DELETE FROM DdtTest WHERE NumRif = 7");
    AvanzamentoNullo nullo;
    ScaricoDdt(ContestoAzienda::Corrente(), nullo).Esegui({QDate(2024, 4, 30), 0, {}, Percorso("Ddt2.Ddt")});
    QByteArray atteso = originale;
    // The year and the TABs around the number keep the replacement off other fields that merely
    // hold 1 or 4.
    atteso.replace("\t2024\t1\t", "\t2024\t8\t").replace("\t2024\t4\t", "\t2024\t9\t");
    EXPECT_EQ(Leggi(Percorso("Ddt2.Ddt")), atteso);
}

TEST_P(CaricamentoDdtTest, StatoDeiDdtCaricati)
{
    const struct {
        StatoCaricamento stato;
        QString atteso;
    } casi[] = {{StatoCaricamento::Bianco, ""},
                {StatoCaricamento::LettoDaFile, "S"},
                {StatoCaricamento::Stampato, "S"},
                {StatoCaricamento::Evaso, "E"}};
    const QByteArray file = ScaricaESvuota();
    for (const auto& c : casi) {
        // The previous case renamed the file and left its DDTs in the tables. Emptying them brings
        // the first number back to 1, which the query below relies on.
        SvuotaDdt();
        ScriviFile(file);
        MessaggiScriptati msg;
        ASSERT_TRUE(Carica(c.stato));
        EXPECT_EQ(Righe("SELECT Stato FROM DdtTest WHERE NumRif = 1"), QStringList({c.atteso}));
    }
}

// Each mutation of a good file is refused by the check pass with a message
// naming the fault, and nothing changes: tables and file name.
TEST_P(CaricamentoDdtTest, FileGuastiRifiutatiSenzaToccareNulla)
{
    const QByteArray buono = ScaricaESvuota();
    // Splitting on LF leaves the CR at the end of each piece, so the cases add only an LF to
    // rebuild a line. Piece 0 is the CampiAgg line, 1 the first header, 4 its first detail row and
    // 5 that row's first level.
    const QList<QByteArray> righe = buono.split('\n');
    const QByteArray& tr = righe[1];
    const QByteArray& dr = righe[4];
    const QByteArray& lr = righe[5];
    const QByteArray t = tr + '\n';
    const QByteArray d = dr + '\n';
    // Field 0 is the record letter, so the data fields count from 1. A value containing a TAB adds
    // a field, which is how one case gets a line that is too long.
    const auto conCampo = [](QByteArray riga, int campo, const QByteArray& valore) {
        QList<QByteArray> campi = riga.split('\t');
        campi[campo] = valore;
        return campi.join('\t');
    };
    // testo is a fragment looked for in the message. In the case with fewer fields the search
    // starts four characters from the end, ahead of the closing TAB CR LF, so the cut falls at the
    // TAB before the last field. The NUL case gives the length 4 because the literal would
    // otherwise end at the NUL.
    const struct {
        const char* nome;
        QByteArray file;
        const char* testo;
    } casi[] = {
        {"vuoto", "", "vuoto"},
        {"senza CampiAgg", buono.mid(buono.indexOf('\n') + 1), "CampiAgg:"},
        {"coppia dispari", "CampiAgg:\tT:Colore\r\n" + t, "coppie"},
        {"tag sconosciuto", "CampiAgg:\tX:Colore\t8\r\n" + t, "tabella sconosciuta"},
        {"nome con apice", "CampiAgg:\tT:Col'ore\t8\r\n" + t, "nome di colonna"},
        {"colonna standard", "CampiAgg:\tT:Nota\t8\r\n" + t, "standard"},
        {"tipo non numerico", "CampiAgg:\tT:Colore\tx\r\n" + t, "non numerico"},
        {"doppione", "CampiAgg:\tT:Colore\t8\tT:colore\t8\r\n" + t, "ripetuta"},
        {"dettaglio prima della testata", righe[0] + '\n' + d + t, "prima della prima testata"},
        {"livello prima del dettaglio", righe[0] + '\n' + t + lr + '\n', "livello prima"},
        {"campi in meno", righe[0] + '\n' + t.left(t.lastIndexOf('\t', t.size() - 4)) + "\r\n", "campi invece di"},
        {"data impossibile", righe[0] + '\n' + conCampo(tr, 1, "31/02/2024") + '\n', "data"},
        {"DataRif vuota", righe[0] + '\n' + conCampo(tr, 1, "") + '\n', "DataRif"},
        {"Colli troppo grandi", righe[0] + '\n' + t + conCampo(dr, 10, "40000") + '\n', "intero"},
        {"due separatori", righe[0] + '\n' + t + conCampo(dr, 8, "1.234,5") + '\n', "numero non valido"},
        {"BOM", "\xEF\xBB\xBF" + buono, "CampiAgg:"},
        {"byte NUL", righe[0] + '\n' + conCampo(tr, 11, QByteArray("ab\0c", 4)) + '\n', "carattere non ammesso"},
        {"byte indefinito", righe[0] + '\n' + conCampo(tr, 11, "a\x81") + '\n', "carattere non ammesso"},
        {"fine riga LF", QByteArray(buono).replace("\r\n", "\n"), "CR LF"},
        {"TAB in piu", righe[0] + '\n' + conCampo(tr, 11, "a\tb") + '\n', "campi invece di"},
        {"codice mancante", righe[0] + '\n' + conCampo(tr, 2, "ZZ") + '\n',
         "il codice ZZ non esiste nella tabella FattDocumenti"},
        {"livello mancante", righe[0] + '\n' + t + d + conCampo(lr, 1, "XL") + '\n', "livello XL-BLU inesistente"},
        {"livello ripetuto", righe[0] + '\n' + t + d + lr + '\n' + lr + '\n', "livello L-BLU ripetuto"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QStringList testi = Rifiutato(c.file);
        // One fault gives one message; the assertion also guards the access to testi[0].
        ASSERT_EQ(testi.size(), 1);
        EXPECT_TRUE(testi[0].contains(QString::fromUtf8(c.testo))) << testi[0].toStdString();
    }
}

TEST_P(CaricamentoDdtTest, InterruzioneAlConfineDelDdt)
{
    ScaricaESvuota();
    MessaggiScriptati msg;
    // The check pass reports its 10 records; the stop is asked during the
    // first DDT of the load pass and honoured before the second.
    m_avanzamento.dopo = 10 + 2;
    // The first DDT has eight records, steps 11 to 18 of the run, so the stop at step 12 falls
    // inside it. Its remaining records are still written, hence the three level rows expected
    // below.
    EXPECT_FALSE(Carica());
    EXPECT_EQ(msg.Ultimo().testo,
              QStringLiteral("Caricamento interrotto\r\nPrimo movimento inserito: Anno 2024 Numero 1"
                             "\r\nUltimo movimento inserito: Anno 2024 Numero 1"));
    EXPECT_EQ(Righe("SELECT Anno, NumRif FROM DdtTest"), QStringList({"2024|1"}));
    EXPECT_EQ(Righe("SELECT Count(*) FROM DdtLiv"), QStringList({"3"}));
    EXPECT_TRUE(Righe("SELECT * FROM LockGest").isEmpty());
    EXPECT_TRUE(QFile::exists(File()));
}

TEST_P(CaricamentoDdtTest, FallimentoRimuoveIlDdtInCorsoETieneIPrecedenti)
{
    ScaricaESvuota();
    // The second DDT's commit fails: the copy of its staged rows into the live table is refused.
    CaricamentoDdt run(ContestoAzienda::Corrente(), m_avanzamento);
    // Numbers start at 1 in the empty tables, so DDT 4 of the file is being stored as 2 when the
    // insert fails. The fault is tied to DdtDett, so staging its rows in DdtDettApp still works.
    const GuastoIniettato guasto(Db(), Conn(), QStringLiteral("DdtDett"), QStringLiteral("INSERT"),
                                 QStringLiteral("NEW.NumRif = 2"));
    MessaggiScriptati msg;
    EXPECT_FALSE(run.Elabora(File()));
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Caricamento interrotto\r\nUltimo movimento in elaborazione cancellato"
                                                 "\r\nPrimo movimento inserito: Anno 2024 Numero 1"));
    EXPECT_EQ(Righe("SELECT Anno, NumRif FROM DdtTest"), QStringList({"2024|1"}));
    EXPECT_EQ(Righe("SELECT NumRif, RigDet FROM DdtDett ORDER BY NumRif, RigDet"), QStringList({"1|1", "1|2"}));
    EXPECT_TRUE(Righe("SELECT * FROM LockGest").isEmpty());
    EXPECT_TRUE(Righe("SELECT * FROM DdtDettApp").isEmpty());
    EXPECT_TRUE(QFile::exists(File()));
}

// No export comes before this load, so the path names no file.
TEST_P(CaricamentoDdtTest, FileMancante)
{
    MessaggiScriptati msg;
    EXPECT_FALSE(Carica());
    EXPECT_EQ(msg.Ultimo().testo, "File " + File() + " non trovato");
}

ISTANZIA_SU_MOTORE(CaricamentoDdtTest);

}  // namespace
