#include "tests/ddtexchange/fileddtprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {

using FileGuastiDdtTest = SuFileDdt;

// Files damaged in ways that would read as data are refused by the check
// pass, each with its message (the line, the field, the value cut to 60
// characters, the level as the user knows it), and nothing is written.
TEST_P(FileGuastiDdtTest, DanniRifiutatiConIlLoroMessaggio)
{
    const QList<QByteArray> l = Linee(ScaricaESvuota());
    const auto file = [&](std::initializer_list<int> righe, const QList<std::pair<int, QByteArray>>& cambi = {}) {
        QList<QByteArray> scelte;
        for (const int r : righe) scelte << l[r];
        for (const auto& [i, linea] : cambi) scelte[i] = linea;
        return Unisci(scelte);
    };
    const auto tutte = [&](const QList<std::pair<int, QByteArray>>& cambi) {
        return file({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, cambi);
    };
    // Fields of the detail record: one TAB after the letter and one after each.
    const qsizetype campiD = l[4].count('\t') - 1;
    // The TAB between ValLire and ValEuro of the second detail row lost: the two glued into one field.
    QList<QByteArray> campi = l[8].split('\t');
    const int valLire = Campo(u'D', "ValLire");
    campi[valLire] += campi[valLire + 1];
    campi.removeAt(valLire + 1);
    const QByteArray tabPerso = campi.join('\t');
    // The TAB after the letter lost: the letter glued to the first field of its record.
    const auto incollata = [](QByteArray linea) { return linea.remove(1, 1); };
    const auto primo = [](const QByteArray& linea) { return QString::fromLatin1(linea.left(linea.indexOf('\t'))); };
    const QByteArray dettaglioIncollato = incollata(l[8]);
    QByteArray livelloIncollato = incollata(l[6]);
    livelloIncollato[0] = 'l';
    const QByteArray lungo(300, 'x');
    const QString taglio = QString(60, u'x') + QString::fromUtf8("…");
    const struct {
        const char* nome;
        QByteArray file;
        QString messaggio;
    } casi[] = {
        {"importo oltre la valuta nel secondo DDT",
         tutte({{10, ConCampo(l[10], Campo(u'D', "ValTotale"), "1000000000000000")}}),
         "Riga 11, campo 19 (ValTotale): numero fuori dall'intervallo consentito '1000000000000000'"},
        {"TAB perso fra due importi", tutte({{8, tabPerso}}),
         QStringLiteral("Riga 9: il record D ha %1 campi invece di %2").arg(campiD - 1).arg(campiD)},
        {"TAB finale perso dopo un campo vuoto", tutte({{4, l[4].chopped(1)}}),
         QStringLiteral("Riga 5: il record D ha %1 campi invece di %2").arg(campiD - 1).arg(campiD)},
        {"lettera T danneggiata", tutte({{9, ConCampo(l[9], 0, "Y")}}),
         "Riga 10: lettera \"Y\" sconosciuta in una riga con i campi di un record T"},
        {"lettera D danneggiata", tutte({{8, ConCampo(l[8], 0, "E")}}),
         "Riga 9: lettera \"E\" sconosciuta in una riga con i campi di un record D"},
        {"ultima riga senza CR LF", tutte({}).chopped(2),
         "Riga 11: l'ultima riga non termina con CR LF: il file è incompleto"},
        {"lettera D incollata al primo campo", tutte({{8, dettaglioIncollato}}),
         QStringLiteral("Riga 9: il primo campo \"%1\" comincia con la lettera di un record D ma la riga non è divisa "
                        "nei campi di quel record (manca il TAB dopo la lettera?)")
             .arg(primo(dettaglioIncollato))},
        {"lettera l incollata al primo campo", tutte({{6, livelloIncollato}}),
         QStringLiteral("Riga 7: il primo campo \"%1\" comincia con la lettera di un record L ma la riga non è divisa "
                        "nei campi di quel record (manca il TAB dopo la lettera?)")
             .arg(primo(livelloIncollato))},
        {"riga oltre 1 MB", tutte({{4, ConCampo(l[4], Campo(u'D', "Descrizione"), QByteArray(1024 * 1024, 'x'))}}),
         "Riga 5: la riga supera la lunghezza massima di 1 MB"},
        {"DDT ripetuto", file({0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 4}),
         "Riga 10: il DDT Anno 2024 Numero 1 del file è ripetuto (è già alla riga 2)"},
        {"testata senza dettagli", file({0, 1, 2, 3, 9, 10}),
         "Riga 2: il DDT Anno 2024 Numero 1 del file non ha righe di dettaglio"},
        {"ultima testata senza dettagli", file({0, 1, 2, 3, 4, 9}),
         "Riga 6: il DDT Anno 2024 Numero 4 del file non ha righe di dettaglio"},
        {"numero del DDT nel file mancante", tutte({{9, ConCampo(l[9], Campo(u'T', "NumRif"), "")}}),
         "Riga 10, campo 85 (NumRif): manca la chiave del DDT nel file"},
        {"codice lunghissimo", tutte({{1, ConCampo(l[1], Campo(u'T', "FattDocumento"), lungo)}}),
         "Riga 2: il codice " + taglio + " non esiste nella tabella FattDocumenti del Database"},
        {"quantità lunghissima", tutte({{4, ConCampo(l[4], Campo(u'D', "Qta"), lungo)}}),
         "Riga 5, campo 8 (Qta): numero non valido '" + taglio + "'"},
        {"livello inesistente", tutte({{5, ConCampo(l[5], Campo(u'L', "Livello1"), "XL")}}),
         "Riga 6: livello XL-BLU inesistente"},
        {"livello con il segno di nessun livello",
         tutte({{5, ConCampo(ConCampo(l[5], Campo(u'L', "Livello1"), "XL"), Campo(u'L', "Livello2"), "~\xE7~")}}),
         "Riga 6: livello XL inesistente"},
        {"livelli non indicati",
         tutte({{5, ConCampo(ConCampo(l[5], Campo(u'L', "Livello1"), "~\xE7~"), Campo(u'L', "Livello2"), "~\xE7~")}}),
         "Riga 6: livello non indicato per un articolo con livelli"},
    };
    // Each ends naming the file refused.
    const QString fine = QStringLiteral("\r\nIl file ") + File() + QStringLiteral(" non può essere caricato");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Rifiutato(c.file), QStringList({c.messaggio + fine}));
    }
}

// Lines that are plainly not records (empty, without a TAB, of another
// letter with fewer fields than any record) are passed over: the file loads
// whole and is put aside as ".old".
TEST_P(FileGuastiDdtTest, RigheCheNonSonoRecordSaltate)
{
    QList<QByteArray> l = Linee(ScaricaESvuota());
    l.insert(9, "Dati di prova senza tabulazioni");
    l.insert(4, "");
    l.insert(1, "X\tnota dell'operatore");
    ScriviFile(Unisci(l));
    MessaggiScriptati msg;
    ASSERT_TRUE(Carica());
    EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join('\n').toStdString();
    EXPECT_EQ(Righe("SELECT Count(*) FROM DdtTest"), QStringList({"2"}));
    EXPECT_EQ(Righe("SELECT Count(*) FROM DdtDett"), QStringList({"3"}));
    EXPECT_EQ(Righe("SELECT Count(*) FROM DdtLiv"), QStringList({"3"}));
    EXPECT_FALSE(QFile::exists(File()));
    EXPECT_TRUE(QFile::exists(File() + QStringLiteral(".old")));
}

// A path that is no regular file is refused before it is opened: a folder
// cannot be read as lines, and a pipe would keep the run waiting for ever.
TEST_P(FileGuastiDdtTest, PercorsoCheNonEUnFile)
{
    const QString cartella = Percorso("Cartella.Ddt");
    const QString condotto = Percorso("Condotto.Ddt");
    ASSERT_TRUE(QDir().mkpath(cartella));
    ASSERT_EQ(::mkfifo(QFile::encodeName(condotto).constData(), 0600), 0);
    for (const QString& percorso : {cartella, condotto}) {
        SCOPED_TRACE(percorso.toStdString());
        const QStringList prima = Tutto();
        MessaggiScriptati msg;
        CaricamentoDdt run(ContestoAzienda::Corrente(), m_avanzamento);
        EXPECT_FALSE(run.Elabora(percorso));
        EXPECT_EQ(msg.Testi(), QStringList({percorso + " non è un file\r\nIl file non può essere caricato"}));
        EXPECT_EQ(run.Esito().stato, EsitoFileDdt::Stato::NonUnFile);
        EXPECT_EQ(Tutto(), prima);
    }
}

ISTANZIA_SU_MOTORE(FileGuastiDdtTest);

}  // namespace
