/*
 * Checks the orphan list at two levels. The layout is compared as plain data, page by page,
 * through a text form of positions and contents, so it needs no printer. The printing is then
 * checked on a PDF file, both when it succeeds and when the output cannot be opened.
 */
#include "jobs/purge/dialogs/stampaelenco.h"
#include "platform/util/errore.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ElencoOrfani Elenco(int righe)
{
    ElencoOrfani elenco{QStringLiteral("Elenco delle spese senza Testata"), QStringLiteral("Cod. spesa"), {}};
    for (int r = 1; r <= righe; ++r)
        elenco.righe.append({QStringLiteral("2021"), QString::number(r), QStringLiteral("TRA")});
    return elenco;
}

// Joins a page's texts as "x,y:text" in list order, so a comparison covers position, content and
// drawing order together.
QString Testo(const PaginaElenco& pagina)
{
    QStringList parti;
    for (const TestoPagina& t : pagina) parti.append(QStringLiteral("%1,%2:%3").arg(t.x).arg(t.y).arg(t.testo));
    return parti.join(u' ');
}

TEST(ElencoOrfani, OgniPaginaIniziaConTitoloEIntestazioniEFiniscePrimaDelFondo)
{
    // 50 mm of page, lines of 5 mm: a row goes on when the page holds two
    // more lines below its top, so seven rows fit under the heading.
    const QList<PaginaElenco> pagine = ImpaginaElenco(Elenco(10), 50, 5);
    ASSERT_EQ(pagine.size(), 2);
    EXPECT_TRUE(Testo(pagine[0]).startsWith(QStringLiteral(
        "0,0:Elenco delle spese senza Testata 0,5:Anno 20,5:N. Rif. 40,5:Cod. spesa 0,10:2021 20,10:1 40,10:TRA")));
    EXPECT_TRUE(Testo(pagine[0]).endsWith(QStringLiteral("0,40:2021 20,40:7 40,40:TRA")));
    // One title, three headings and three cells a row: 4 + 7 * 3 = 25 texts here, and 4 + 3 * 3 =
    // 13 on the second page.
    EXPECT_EQ(pagine[0].size(), 4 + 7 * 3);
    EXPECT_TRUE(Testo(pagine[1]).startsWith(QStringLiteral(
        "0,0:Elenco delle spese senza Testata 0,5:Anno 20,5:N. Rif. 40,5:Cod. spesa 0,10:2021 20,10:8 40,10:TRA")));
    EXPECT_EQ(pagine[1].size(), 4 + 3 * 3);
}

TEST(ElencoOrfani, StampaSuFilePdfESegnalaUnaStampanteCheNonParte)
{
    QTemporaryDir cartella;
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(cartella.filePath(QStringLiteral("elenco.pdf")));
    StampaElenco(Elenco(200), pdf);
    QFile file(pdf.outputFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString contenuto = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(contenuto.startsWith(QStringLiteral("%PDF")));
    // The [^s] keeps the "/Type /Pages" tree node out of the count of page objects.
    EXPECT_GE(contenuto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 3);

    // The folder "manca" is not created, so the PDF cannot be opened and the print must raise
    // error 482.
    QPrinter assente;
    assente.setOutputFormat(QPrinter::PdfFormat);
    assente.setOutputFileName(cartella.filePath(QStringLiteral("manca/elenco.pdf")));
    try {
        StampaElenco(Elenco(1), assente);
        ADD_FAILURE() << "la stampa non è fallita";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 482);
    }
}

}  // namespace
