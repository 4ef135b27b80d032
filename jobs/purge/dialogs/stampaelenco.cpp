/*
 * Prints a three-column list in two stages. The layout first places every text on pages in
 * millimetres, without needing a printer; the drawing then converts those positions to device
 * dots. Line height and printable height come from the printer, so the page breaks suit the device
 * in use.
 */
#include "jobs/purge/dialogs/stampaelenco.h"

#include "platform/util/errore.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

constexpr double kMmPerPollice = 25.4;

// Moves `y` down two lines, leaving it where the first row goes.
void Testata(PaginaElenco& pagina, const ElencoOrfani& elenco, double& y, double altezzaRiga)
{
    pagina.append({kColonneElenco[0], y, elenco.titolo});
    y += altezzaRiga;
    pagina.append({kColonneElenco[0], y, QStringLiteral("Anno")});
    pagina.append({kColonneElenco[1], y, QStringLiteral("N. Rif.")});
    pagina.append({kColonneElenco[2], y, elenco.intestazione3});
    y += altezzaRiga;
}

}  // namespace

QList<PaginaElenco> ImpaginaElenco(const ElencoOrfani& elenco, double altezzaPagina, double altezzaRiga)
{
    // Starting with one page means an empty list still prints its title and headings.
    QList<PaginaElenco> pagine(1);
    double y = 0;
    Testata(pagine.last(), elenco, y, altezzaRiga);
    for (const auto& riga : elenco.righe) {
        // Keeps one line free at the bottom. With a height of 100 and lines of 5, a row at 90
        // still fits, while the next, at 95, opens a new page.
        if (altezzaPagina < y + 2 * altezzaRiga) {
            pagine.append(PaginaElenco());
            y = 0;
            Testata(pagine.last(), elenco, y, altezzaRiga);
        }
        for (int c = 0; c < 3; ++c) pagine.last().append({kColonneElenco[c], y, riga[c]});
        y += altezzaRiga;
    }
    return pagine;
}

void StampaElenco(const ElencoOrfani& elenco, QPrinter& stampante)
{
    QPainter pittore;
    if (!pittore.begin(&stampante)) {
        throw ErroreRuntime(482, QStringLiteral("Impossibile stampare: la stampante non è disponibile"),
                            QStringLiteral("StampaElenco"));
    }
    QFont carattere = pittore.font();
    carattere.setPointSizeF(10);
    pittore.setFont(carattere);
    // At 254 dots per inch this gives 10 dots per millimetre.
    const double puntiPerMm = stampante.resolution() / kMmPerPollice;
    const QFontMetricsF misure(carattere, &stampante);
    const double altezzaRiga = misure.boundingRect(QStringLiteral("WW")).height() / puntiPerMm;
    const double altezzaPagina = stampante.pageLayout().paintRect(QPageLayout::Millimeter).height();
    const QList<PaginaElenco> pagine = ImpaginaElenco(elenco, altezzaPagina, altezzaRiga);
    for (qsizetype p = 0; p < pagine.size(); ++p) {
        // Starting the painter already opens the first page, so only later ones need a new sheet.
        if (p > 0) stampante.newPage();
        for (const TestoPagina& t : pagine[p]) {
            const QRectF riquadro(t.x * puntiPerMm, t.y * puntiPerMm, stampante.width(), altezzaRiga * puntiPerMm);
            pittore.drawText(riquadro, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.testo);
        }
    }
    if (!pittore.end()) {
        throw ErroreRuntime(482, QStringLiteral("Impossibile completare la stampa dell'elenco"),
                            QStringLiteral("StampaElenco"));
    }
}

void StampaSullaStampantePredefinita(const ElencoOrfani& elenco)
{
    QPrinter stampante(QPrinter::HighResolution);
    StampaElenco(elenco, stampante);
}
