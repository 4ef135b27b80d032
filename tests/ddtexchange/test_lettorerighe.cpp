#include "jobs/ddtexchange/run/lettorerighe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The lines read from `contenuto` up to the first fault, and the fault.
std::pair<QStringList, QString> Leggi(const QByteArray& contenuto)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("prova.Ddt"));
    QFile file(percorso);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contenuto);
    file.close();
    LettoreRighe lettore(percorso);
    QStringList righe;
    QString riga, errore;
    while (lettore.Prossima(riga, errore)) righe << riga;
    return {righe, errore};
}

// A line is read up to 1 MB and its CR LF, one byte more is refused without
// being read whole; every line, the last one too, must end CR LF.
TEST(LettoreRighe, LunghezzaEFineDellaRiga)
{
    const QByteArray massima(LettoreRighe::LunghezzaMassima, 'x');
    const struct {
        const char* nome;
        QByteArray contenuto;
        qsizetype righe;
        QString errore;
    } casi[] = {
        {"righe giuste", "a\r\nb\r\n", 2, QString()},
        {"riga di 1 MB esatto", "a\r\n" + massima + "\r\n", 2, QString()},
        {"riga di 1 MB e un byte", "a\r\n" + massima + "y\r\nb\r\n", 1,
         QStringLiteral("Riga 2: la riga supera la lunghezza massima di 1 MB")},
        {"ultima riga senza fine", "a\r\nb", 1,
         QString::fromUtf8("Riga 2: l'ultima riga non termina con CR LF: il file è incompleto")},
        {"ultima riga con CR soltanto", "a\r\nb\r", 1,
         QString::fromUtf8("Riga 2: l'ultima riga non termina con CR LF: il file è incompleto")},
        {"riga con LF soltanto", "a\nb\r\n", 0, QStringLiteral("Riga 1: la riga non termina con CR LF")},
        {"file vuoto", "", 0, QString()},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto [righe, errore] = Leggi(c.contenuto);
        EXPECT_EQ(righe.size(), c.righe);
        EXPECT_EQ(errore, c.errore);
    }
    EXPECT_EQ(Leggi("a\r\n" + massima + "\r\n").first.last().size(), LettoreRighe::LunghezzaMassima);
}

}  // namespace
