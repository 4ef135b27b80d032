#include "tests/ddtexchange/fileddtprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <functional>

namespace {

using CampiAggDdtTest = SuFileDdt;

// How the import reads the fields of a good file changed in one way: the
// "CampiAgg:" line and the additional columns, the text and decimal tokens,
// the final TAB left out. Each file loads whole; the value lands where it belongs.
TEST_P(CampiAggDdtTest, CampiETokenLettiAlPostoGiusto)
{
    const QList<QByteArray> buono = Linee(ScaricaESvuota());
    const int qta = Campo(u'D', "Qta");
    const int totLotti = int(TracciatoDdt::Dettaglio().colonne.size()) + 11;  // the 11th additional D column
    const int spesa = int(TracciatoDdt::Spesa().colonne.size()) + 1;          // the first additional S column
    using Modifica = std::function<void(QList<QByteArray>&)>;
    const auto campo = [](int linea, int n, const char* valore) {
        return Modifica([=](QList<QByteArray>& l) { l[linea] = ConCampo(l[linea], n, valore); });
    };
    const struct {
        const char* nome;
        Modifica modifica;
        const char* sql;
        QStringList attese;
    } casi[] = {
        {"codice e testo tra spazi",
         campo(1, Campo(u'T', "FattDocumento"), "  FT "),
         "SELECT FattDocumento FROM DdtTest WHERE NumRif = 1",
         {"FT"}},
        {"decimale col punto",
         campo(4, qta, "2.5"),
         "SELECT Qta FROM DdtDett WHERE NumRif = 1 AND RigDet = 1",
         {"2.5"}},
        {"decimale con esponente",
         campo(4, qta, "25E-1"),
         "SELECT Qta FROM DdtDett WHERE NumRif = 1 AND RigDet = 1",
         {"2.5"}},
        {"aggiuntivo col punto",
         campo(4, totLotti, "1.5"),
         "SELECT TotLotti FROM DdtDett WHERE NumRif = 1 AND RigDet = 1",
         {"1.5"}},
        {"aggiuntivo con esponente",
         campo(4, totLotti, "1E-05"),
         "SELECT Round(TotLotti * 100000) FROM DdtDett WHERE NumRif = 1 AND RigDet = 1",
         {"1"}},
        {"marcatore e lettere minuscoli",
         [](QList<QByteArray>& l) {
             l[0].replace("CampiAgg:", "campiagg:");
             l[1][0] = 't';
             l[2][0] = 's';
         },
         "SELECT (SELECT Count(*) FROM DdtTest), (SELECT Count(*) FROM DdtSpese)",
         {"2|2"}},
        // A column the local table lacks is read and dropped; the next one gets its own value.
        {"colonna assente letta e scartata",
         [&](QList<QByteArray>& l) {
             l[0].insert(l[0].indexOf("\tS:"), "\tS:Assente\t8");
             for (int i : {2, 3}) l[i] = ConCampo(l[i], spesa, "scarto\t" + l[i].split('\t')[spesa]);
         },
         "SELECT Riga, NotaSpesa FROM DdtSpese ORDER BY Riga",
         {"1|", "2|urgente"}},
        {"colonna assente in coda, tipo non letto",
         [](QList<QByteArray>& l) {
             l[0] += "\tl:Assente\t5";
             for (int i : {5, 6, 7}) l[i] += "x\t";
         },
         "SELECT Lotto FROM DdtLiv",
         {"LT9", "LT9", "LT9"}},
        // Without it, a line whose last field is empty would end with the TAB before that field.
        {"senza TAB finale dopo un ultimo campo con un valore",
         [](QList<QByteArray>& l) {
             for (qsizetype i = 1; i < l.size(); ++i) {
                 if (!l[i].endsWith("\t\t")) l[i].chop(1);
             }
         },
         "SELECT Lotto FROM DdtLiv",
         {"LT9", "LT9", "LT9"}},
        {"nessuna colonna aggiuntiva",
         [](QList<QByteArray>& l) {
             l[0] = "CampiAgg:";
             for (qsizetype i = 1; i < l.size(); ++i) {
                 const qsizetype standard = TracciatoDdt::PerLettera(QString(QChar(l[i][0])))->colonne.size();
                 l[i] = l[i].split('\t').mid(0, standard + 1).join('\t') + '\t';
             }
         },
         "SELECT Riga, Importo, NotaSpesa FROM DdtSpese ORDER BY Riga",
         {"1|2|", "2|7.5|"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        SvuotaDdt();
        QList<QByteArray> linee = buono;
        c.modifica(linee);
        ScriviFile(Unisci(linee));
        MessaggiScriptati msg;
        EXPECT_TRUE(Carica());
        EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join('\n').toStdString();
        EXPECT_EQ(Righe(QString::fromLatin1(c.sql)), c.attese);
    }
}

ISTANZIA_SU_MOTORE(CampiAggDdtTest);

}  // namespace
