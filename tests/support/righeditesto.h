#pragma once

#include <QStyle>
#include <QTableView>
#include <QTextLayout>
#include <QTextOption>

// The lines the text of a cell of `vista` takes at its column's drawn width,
// wrapped as the item view wraps it (between words, within a word longer
// than the line), inside the cell's text margins and grid line.
inline int RigheDiTesto(const QTableView& vista, const QModelIndex& cella)
{
    const int margine = vista.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &vista) + 1;
    QTextLayout impaginato(cella.data().toString(), vista.font());
    QTextOption opzione;
    opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    impaginato.setTextOption(opzione);
    impaginato.beginLayout();
    int righe = 0;
    for (QTextLine linea = impaginato.createLine(); linea.isValid(); linea = impaginato.createLine()) {
        linea.setLineWidth(vista.columnWidth(cella.column()) - 2 * margine - (vista.showGrid() ? 1 : 0));
        ++righe;
    }
    impaginato.endLayout();
    return righe;
}
