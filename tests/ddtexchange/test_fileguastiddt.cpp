#include "tests/ddtexchange/fileddtprova.h"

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
    const QByteArray lungo(300, 'x');
    const QString taglio = QString(60, u'x') + QString::fromUtf8("…");
    const struct {
        const char* nome;
        QByteArray file;
        QString messaggio;
    } casi[] = {
        {"importo oltre la valuta nel secondo DDT",
         tutte({{10, ConCampo(l[10], Campo(u'D', "ValTotale"), "1000000000000000")}}),
         "Riga 11, campo 19 (ValTotale): numero fuori dall'intervallo consentito '1000000000000000'\r\n"
         "Il file non può essere caricato"},
        {"TAB perso fra due importi", tutte({{8, tabPerso}}),
         QStringLiteral("Riga 9: il record D ha %1 campi invece di %2\r\nIl file non può essere caricato")
             .arg(campiD - 1)
             .arg(campiD)},
        {"TAB finale perso dopo un campo vuoto", tutte({{4, l[4].chopped(1)}}),
         QStringLiteral("Riga 5: il record D ha %1 campi invece di %2\r\nIl file non può essere caricato")
             .arg(campiD - 1)
             .arg(campiD)},
        {"lettera T danneggiata", tutte({{9, ConCampo(l[9], 0, "Y")}}),
         "Riga 10: lettera \"Y\" sconosciuta in una riga con i campi di un record T\r\n"
         "Il file non può essere caricato"},
        {"lettera D danneggiata", tutte({{8, ConCampo(l[8], 0, "E")}}),
         "Riga 9: lettera \"E\" sconosciuta in una riga con i campi di un record D\r\n"
         "Il file non può essere caricato"},
        {"DDT ripetuto", file({0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 4}),
         "Riga 10: il DDT Anno 2024 Numero 1 del file è ripetuto (è già alla riga 2)\r\n"
         "Il file non può essere caricato"},
        {"testata senza dettagli", file({0, 1, 2, 3, 9, 10}),
         "Riga 2: il DDT Anno 2024 Numero 1 del file non ha righe di dettaglio\r\nIl file non può essere caricato"},
        {"ultima testata senza dettagli", file({0, 1, 2, 3, 4, 9}),
         "Riga 6: il DDT Anno 2024 Numero 4 del file non ha righe di dettaglio\r\nIl file non può essere caricato"},
        {"numero del DDT nel file mancante", tutte({{9, ConCampo(l[9], Campo(u'T', "NumRif"), "")}}),
         "Riga 10, campo 85 (NumRif): manca la chiave del DDT nel file\r\nIl file non può essere caricato"},
        {"codice lunghissimo", tutte({{1, ConCampo(l[1], Campo(u'T', "FattDocumento"), lungo)}}),
         "Errore: il codice " + taglio
             + " non esiste nella tabella FattDocumenti del Database: Il file non può essere caricato"},
        {"quantità lunghissima", tutte({{4, ConCampo(l[4], Campo(u'D', "Qta"), lungo)}}),
         "Riga 5, campo 8 (Qta): numero non valido '" + taglio + "'\r\nIl file non può essere caricato"},
        {"livello inesistente", tutte({{5, ConCampo(l[5], Campo(u'L', "Livello1"), "XL")}}),
         "Livello XL-BLU inesistente"},
        {"livello con il segno di nessun livello",
         tutte({{5, ConCampo(ConCampo(l[5], Campo(u'L', "Livello1"), "XL"), Campo(u'L', "Livello2"), "~\xE7~")}}),
         "Livello XL inesistente"},
        {"livelli non indicati",
         tutte({{5, ConCampo(ConCampo(l[5], Campo(u'L', "Livello1"), "~\xE7~"), Campo(u'L', "Livello2"), "~\xE7~")}}),
         "Livello non indicato per un articolo con livelli"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Rifiutato(c.file), QStringList({c.messaggio}));
    }
}

ISTANZIA_SU_MOTORE(FileGuastiDdtTest);

}  // namespace
