#include "tests/ddtexchange/fileddtprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QFile>
#include <QMap>
#include <random>

namespace {

using MutazioniDdtTest = SuFileDdt;

// One to three random changes to a good file: a line dropped, doubled or
// swapped with another, a field replaced by a hostile token, a TAB dropped, a
// byte put in, the file cut short, a record letter changed.
QByteArray Muta(const QByteArray& buono, std::mt19937& caso)
{
    static const QList<QByteArray> token{"",           "x",     "0",  "-1",    "99999", "1,5", "1.5", "1E5",  "1.234,5",
                                         "31/02/2024", "25:61", "ZZ", "~\xA7", "\x80",  "a'b", ";",   " FT ", "\x81"};
    static const QList<char> byte{'\0', '\x81', '\t', '\n', '\r', '\xEF'};
    static const QList<QByteArray> lettere{"T", "S", "D", "L", "X", "t", ""};
    const auto uno = [&](qsizetype n) {
        return qsizetype(std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(n - 1, 0))(caso));
    };
    QList<QByteArray> linee = SuFileDdt::Linee(buono);
    QByteArray file;
    const int cambi = 1 + int(uno(3));
    for (int n = 0; n < cambi; ++n) {
        const qsizetype i = uno(linee.size());
        switch (uno(8)) {
        case 0: linee.removeAt(i); break;
        case 1: linee.insert(i, linee[i]); break;
        case 2: linee.swapItemsAt(i, uno(linee.size())); break;
        case 3: {
            const qsizetype campi = linee[i].count('\t') + 1;
            linee[i] = SuFileDdt::ConCampo(linee[i], int(uno(campi)), token[uno(token.size())]);
            break;
        }
        case 4: {
            const qsizetype tab = linee[i].indexOf('\t', uno(linee[i].size()));
            if (tab >= 0) linee[i].remove(tab, 1);
            break;
        }
        case 5: linee[i].insert(uno(linee[i].size() + 1), byte[uno(byte.size())]); break;
        case 6: linee = SuFileDdt::Linee(SuFileDdt::Unisci(linee).left(uno(SuFileDdt::Unisci(linee).size()))); break;
        default: linee[i] = SuFileDdt::ConCampo(linee[i], 0, lettere[uno(lettere.size())]); break;
        }
        if (linee.isEmpty()) break;
    }
    return SuFileDdt::Unisci(linee);
}

// Every mutated file is refused with a message and nothing changed (tables
// and file name), or loaded whole: one DDT per header record, no row without
// its header or detail row, no lock and no staged row left, the file renamed.
TEST_P(MutazioniDdtTest, RifiutatoSenzaCambiONientePerso)
{
    const QByteArray buono = ScaricaESvuota();
    int rifiutati = 0, caricati = 0;
    for (unsigned seme = 1; seme <= 120; ++seme) {
        std::mt19937 caso(seme);
        const QByteArray file = Muta(buono, caso);
        SCOPED_TRACE(testing::Message() << "seme " << seme << "\n" << QString::fromLatin1(file).toStdString());
        SvuotaDdt();
        ScriviFile(file);
        const QStringList prima = Tutto();
        MessaggiScriptati msg;
        if (!Carica()) {
            ++rifiutati;
            EXPECT_FALSE(msg.Testi().isEmpty());
            EXPECT_EQ(Tutto(), prima);
            EXPECT_EQ(Leggi(File()), file);
            continue;
        }
        ++caricati;
        EXPECT_TRUE(msg.Testi().isEmpty()) << msg.Testi().join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(File()));
        // Every record line of the file is a row: none is passed over as a line of another kind.
        QMap<QByteArray, long> record;
        for (const QByteArray& l : Linee(file).mid(1)) {
            const qsizetype tab = l.indexOf('\t');
            if (tab >= 0 && l.size() - tab - 1 >= 3) ++record[l.left(tab).trimmed().toUpper()];
        }
        for (const auto& [lettera, tabella] :
             {std::pair{"T", "DdtTest"}, {"S", "DdtSpese"}, {"D", "DdtDett"}, {"L", "DdtLiv"}}) {
            EXPECT_EQ(Righe(QStringLiteral("SELECT Count(*) FROM %1").arg(QLatin1String(tabella))),
                      QStringList({QString::number(record.value(lettera))}))
                << tabella;
        }
        for (const char* orfani :
             {"SELECT Count(*) FROM DdtSpese s WHERE NOT EXISTS (SELECT 1 FROM DdtTest t WHERE t.Anno = s.Anno AND "
              "t.NumRif = s.NumRif)",
              "SELECT Count(*) FROM DdtDett s WHERE NOT EXISTS (SELECT 1 FROM DdtTest t WHERE t.Anno = s.Anno AND "
              "t.NumRif = s.NumRif)",
              "SELECT Count(*) FROM DdtLiv s WHERE NOT EXISTS (SELECT 1 FROM DdtDett d WHERE d.Anno = s.Anno AND "
              "d.NumRif = s.NumRif"
              " AND d.RigLiv = s.RigLiv)",
              "SELECT Count(*) FROM LockGest", "SELECT Count(*) FROM DdtDettApp", "SELECT Count(*) FROM DdtLivApp"}) {
            EXPECT_EQ(Righe(QString::fromLatin1(orfani)), QStringList({"0"})) << orfani;
        }
    }
    // The seeds give both outcomes, so that both halves of the property are tried.
    EXPECT_GT(rifiutati, 20);
    EXPECT_GT(caricati, 5);
}

ISTANZIA_SU_MOTORE(MutazioniDdtTest);

}  // namespace
