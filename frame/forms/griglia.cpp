/*
 * Shows a table with one selected row, addressed by grid rows in which row 0 is the column
 * captions, over a model that holds the data rows. Each column has a requested width in twips, 0
 * meaning hidden, and a measured room for its texts in pixels; the drawn width comes from both,
 * and wrapped row heights follow from the drawn widths. Changes made by code run with m_silenzio
 * raised, so the view's own notifications are ignored and the method itself decides whether to
 * emit SelezioneCambiata. The lists of widths and rooms must stay as long as the column count.
 */
#include "frame/forms/griglia.h"

#include "frame/forms/twip.h"
#include "platform/util/errore.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// ErroreIndice goes with a row or column that does not exist or cannot be removed, ErroreValore
// with a count or width out of range.
constexpr long ErroreIndice = 9;
constexpr long ErroreValore = 5;

}  // namespace

// The texts of the grid: the column captions, and the data rows, each as
// long as the column count. Model row r is grid row r + 1.
class Griglia::Modello : public QAbstractTableModel {
public:
    explicit Modello(QObject* padre) : QAbstractTableModel(padre) {}

    int rowCount(const QModelIndex& padre = {}) const override
    {
        // A table has no child items, so Qt's convention is to answer 0 for a valid parent.
        return padre.isValid() ? 0 : static_cast<int>(m_righe.size());
    }

    int columnCount(const QModelIndex& padre = {}) const override
    {
        return padre.isValid() ? 0 : static_cast<int>(m_intestazioni.size());
    }

    QVariant data(const QModelIndex& indice, int ruolo) const override
    {
        if (ruolo != Qt::DisplayRole || !indice.isValid()) return {};
        return m_righe.at(indice.row()).at(indice.column());
    }

    QVariant headerData(int sezione, Qt::Orientation verso, int ruolo) const override
    {
        if (verso != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 || sezione >= m_intestazioni.size()) {
            return {};
        }
        return m_intestazioni.at(sezione);
    }

    Qt::ItemFlags flags(const QModelIndex& indice) const override
    {
        return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void ImpostaColonne(int colonne)
    {
        const int prima = columnCount();
        if (colonne > prima) {
            // Qt wants the first and last index, both included, announced before the data changes:
            // going from 2 to 5 columns announces 2 to 4.
            beginInsertColumns({}, prima, colonne - 1);
            Ridimensiona(colonne);
            endInsertColumns();
        } else if (colonne < prima) {
            beginRemoveColumns({}, colonne, prima - 1);
            Ridimensiona(colonne);
            endRemoveColumns();
        }
    }

    void ImpostaRighe(int righe)
    {
        const int prima = rowCount();
        if (righe > prima) {
            beginInsertRows({}, prima, righe - 1);
            // New rows start with one empty text for each column, which keeps the row length that
            // data() and Testo rely on when they index without a check.
            m_righe.insert(prima, righe - prima, QStringList(m_intestazioni.size()));
            endInsertRows();
        } else if (righe < prima) {
            beginRemoveRows({}, righe, prima - 1);
            m_righe.resize(righe);
            endRemoveRows();
        }
    }

    void RimuoviRiga(int riga)
    {
        beginRemoveRows({}, riga, riga);
        m_righe.removeAt(riga);
        endRemoveRows();
    }

    QString Intestazione(int colonna) const { return m_intestazioni.at(colonna); }

    void ImpostaIntestazione(int colonna, const QString& testo)
    {
        m_intestazioni[colonna] = testo;
        emit headerDataChanged(Qt::Horizontal, colonna, colonna);
    }

    QString Testo(int riga, int colonna) const { return m_righe.at(riga).at(colonna); }

    void ImpostaTesto(int riga, int colonna, const QString& testo)
    {
        m_righe[riga][colonna] = testo;
        const QModelIndex cella = index(riga, colonna);
        emit dataChanged(cella, cella, {Qt::DisplayRole});
    }

private:
    // Must run between the begin and end calls of ImpostaColonne. Texts in removed columns are
    // lost: widening the grid again brings back empty cells.
    void Ridimensiona(int colonne)
    {
        m_intestazioni.resize(colonne);
        for (QStringList& riga : m_righe) riga.resize(colonne);
    }

    QStringList m_intestazioni;
    QList<QStringList> m_righe;
};

// Runs a change while currentChanged and selectionChanged leave the grid's state alone. A counter
// instead of a flag lets calls nest without the inner one ending the outer one's silence.
template <class Operazione>
void Griglia::InSilenzio(Operazione operazione)
{
    ++m_silenzio;
    operazione();
    --m_silenzio;
}

// Runs a change of rows or columns and emits SelezioneCambiata at most once, at its end. The row
// number alone is not enough: when current row 2 is removed and the next one moves up, the number
// is still 2, but the persistent index has become invalid and shows the change. Column 0 is used
// for both indices so that a move between columns does not count.
template <class Operazione>
void Griglia::Modifica(Operazione operazione)
{
    const int riga = Riga();
    const QPersistentModelIndex prima(m_intestazione ? QModelIndex() : currentIndex().siblingAtColumn(0));
    InSilenzio(operazione);
    const QModelIndex dopo = m_intestazione ? QModelIndex() : currentIndex().siblingAtColumn(0);
    if (Riga() != riga || QModelIndex(prima) != dopo) emit SelezioneCambiata(Riga());
}

Griglia::Griglia(QWidget* parent) : QTableView(parent), m_modello(new Modello(this))
{
    setModel(m_modello);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // Tab moves on to the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    QHeaderView* intestazione = horizontalHeader();
    // The user cannot drag the widths; they are set by ApplicaLarghezza and Adatta.
    intestazione->setSectionResizeMode(QHeaderView::Fixed);
    intestazione->setSectionsClickable(false);
    intestazione->setHighlightSections(false);
    intestazione->setMinimumSectionSize(1);
    intestazione->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AdattaAltezzaRighe();
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& cella) { emit DoppioClic(cella.row() + 1); });

    // Starts with two columns and two grid rows, that is the captions and one empty data row.
    ImpostaColonne(2);
    ImpostaRighe(2);
    // Through the view, so that taking the focus never picks a current cell
    // of its own.
    InSilenzio([this] {
        // Set by hand because Segui, which would clear the flag when the current cell changes,
        // does not run in silence.
        m_intestazione = false;
        setCurrentIndex(m_modello->index(0, 0));
    });
}

int Griglia::Colonne() const
{
    return m_modello->columnCount();
}

void Griglia::ImpostaColonne(int colonne)
{
    if (colonne < 1) {
        throw ErroreRuntime(ErroreValore, QStringLiteral("Numero di colonne non valido: %1").arg(colonne),
                            objectName());
    }
    Modifica([this, colonne] {
        m_modello->ImpostaColonne(colonne);
        // The default size is in pixels while m_larghezze holds twips, hence the conversion. New
        // columns start at this width, with no room measured for texts yet; existing ones keep
        // both values.
        const int predefinita = static_cast<int>(std::lround(TwipDaPixel(horizontalHeader()->defaultSectionSize())));
        while (m_larghezze.size() < colonne) m_larghezze.append(predefinita);
        m_larghezze.resize(colonne);
        m_spazi.resize(colonne);
        // The selection of the current row takes in the new columns.
        Vai(Riga(), std::min(m_colonna, colonne - 1));
    });
}

int Griglia::Righe() const
{
    return m_modello->rowCount() + 1;
}

// The count includes the caption row, so 1 leaves the captions alone and 3 gives two data rows.
void Griglia::ImpostaRighe(int righe)
{
    if (righe < 1) {
        throw ErroreRuntime(ErroreValore, QStringLiteral("Numero di righe non valido: %1").arg(righe), objectName());
    }
    Modifica([this, righe] {
        // Read before the rows go, because Qt moves the current cell by itself when its row is
        // removed.
        const int riga = Riga();
        m_modello->ImpostaRighe(righe - 1);
        if (riga >= righe) Riallinea(riga);
    });
}

// Switching it off needs Adatta too: without a limit it gives the columns back their full widths.
void Griglia::AdattaAllaLarghezza(bool adatta)
{
    m_adatta = adatta;
    setHorizontalScrollBarPolicy(adatta ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    Adatta();
}

void Griglia::TestiACapo(bool aCapo)
{
    setWordWrap(aCapo);
    if (aCapo) {
        AdattaAltezze();
        return;
    }
    // The heights set one by one while the texts wrapped would otherwise remain.
    for (int r = 0; r < m_modello->rowCount(); ++r) setRowHeight(r, verticalHeader()->defaultSectionSize());
}

int Griglia::LarghezzaColonna(int colonna) const
{
    ControllaColonna(colonna);
    return m_larghezze.at(colonna);
}

// Sets the least width of a column, which longer texts can still exceed; 0 hides it. A factor of 0
// or less counts as 1: 1000 twips become 1500 with 1.5, and stay 1000 with -2.
void Griglia::ImpostaLarghezzaColonna(int colonna, int twip, double fattore)
{
    ControllaColonna(colonna);
    if (twip < 0) {
        throw ErroreRuntime(ErroreValore, QStringLiteral("Larghezza di colonna non valida: %1").arg(twip),
                            objectName());
    }
    const bool nascosta = m_larghezze.at(colonna) == 0;
    m_larghezze[colonna] = static_cast<int>(std::lround(twip * (fattore > 0 ? fattore : 1)));
    // A hidden column's texts were not measured.
    if (nascosta) MisuraColonna(colonna);
    ApplicaLarghezza(colonna);
}

// The flag is tested first because the caption row has no model index; a missing current cell also
// reads as row 0.
int Griglia::Riga() const
{
    const QModelIndex corrente = currentIndex();
    return m_intestazione || !corrente.isValid() ? 0 : corrente.row() + 1;
}

void Griglia::ImpostaRiga(int riga)
{
    ControllaRiga(riga);
    // Choosing the row that is already current emits nothing.
    if (riga == Riga()) return;
    InSilenzio([this, riga] { Vai(riga, m_colonna); });
    emit SelezioneCambiata(riga);
}

int Griglia::Colonna() const
{
    return m_colonna;
}

// Moves the current column without emitting SelezioneCambiata, as the row stays the same. On the
// caption row m_colonna alone records it, since there is no cell to make current.
void Griglia::ImpostaColonna(int colonna)
{
    ControllaColonna(colonna);
    m_colonna = colonna;
    const int riga = Riga();
    if (riga == 0) return;
    // The whole row is selected already.
    InSilenzio([this, riga, colonna] {
        selectionModel()->setCurrentIndex(m_modello->index(riga - 1, colonna), QItemSelectionModel::NoUpdate);
    });
}

QString Griglia::Testo() const
{
    return Testo(Riga(), m_colonna);
}

void Griglia::ImpostaTesto(const QString& testo)
{
    ImpostaTesto(Riga(), m_colonna, testo);
}

QString Griglia::Testo(int riga, int colonna) const
{
    ControllaRiga(riga);
    ControllaColonna(colonna);
    return riga == 0 ? m_modello->Intestazione(colonna) : m_modello->Testo(riga - 1, colonna);
}

// Writes the text first and then sees whether the column must grow. A column does not shrink here:
// with a room of 80 pixels, a text needing 60 changes at most its row's height, while one needing
// 95 raises the room to 95 and the widths are applied again.
void Griglia::ImpostaTesto(int riga, int colonna, const QString& testo)
{
    ControllaRiga(riga);
    ControllaColonna(colonna);
    if (riga == 0) {
        m_modello->ImpostaIntestazione(colonna, testo);
    } else {
        m_modello->ImpostaTesto(riga - 1, colonna, testo);
    }
    // Hidden columns are not measured; ImpostaLarghezzaColonna measures them when they are shown
    // again.
    if (m_larghezze.at(colonna) == 0) return;
    const int spazio = Spazio(riga, testo);
    if (spazio <= m_spazi.at(colonna)) {
        if (riga > 0) AdattaAltezza(riga - 1);
        return;
    }
    m_spazi[colonna] = spazio;
    ApplicaLarghezza(colonna);
}

void Griglia::RimuoviRiga(int riga)
{
    // Tested apart because ControllaRiga accepts row 0 as an existing row.
    if (riga == 0) {
        throw ErroreRuntime(ErroreIndice, QStringLiteral("La riga d'intestazione non si può rimuovere"), objectName());
    }
    ControllaRiga(riga);
    Modifica([this, riga] {
        // Must be known before the removal, after which Riga() may already name another row.
        const bool corrente = riga == Riga();
        m_modello->RimuoviRiga(riga - 1);
        if (corrente) Riallinea(riga);
    });
}

// Qt calls this when the current cell changes. For a change made by code the grid scrolls
// vertically as far as needed and keeps its horizontal position; for the user's moves Qt's own
// scrolling applies.
void Griglia::scrollTo(const QModelIndex& indice, ScrollHint modo)
{
    if (m_silenzio == 0) {
        QTableView::scrollTo(indice, modo);
    } else if (indice.isValid()) {
        MostraRiga(indice.row());
    }
}

void Griglia::currentChanged(const QModelIndex& corrente, const QModelIndex& precedente)
{
    QTableView::currentChanged(corrente, precedente);
    if (m_silenzio == 0) Segui();
}

void Griglia::selectionChanged(const QItemSelection& selezionati, const QItemSelection& deselezionati)
{
    QTableView::selectionChanged(selezionati, deselezionati);
    // In silence the method that made the change emits the signal, if one is due.
    if (m_silenzio > 0) return;
    // The view tells the selection before the current cell.
    Segui();
    const QModelIndex corrente = currentIndex();
    // This happens, for example, with Ctrl and a click on the selected row.
    if (Riga() > 0 && !selectionModel()->isRowSelected(corrente.row())) {
        // The user took the selection off the current row: it goes back.
        InSilenzio([this] { Vai(Riga(), m_colonna); });
        // No signal goes out, as the current row has not changed.
        return;
    }
    emit SelezioneCambiata(Riga());
}

// A new font or style makes the measured rooms wrong, so the visible columns are measured afresh
// and may also become narrower. Hidden ones wait until they are shown.
void Griglia::changeEvent(QEvent* evento)
{
    QTableView::changeEvent(evento);
    if (evento->type() != QEvent::FontChange && evento->type() != QEvent::StyleChange) return;
    AdattaAltezzaRighe();
    for (int c = 0; c < Colonne(); ++c) {
        if (m_larghezze.at(c) == 0) continue;
        MisuraColonna(c);
        ApplicaLarghezza(c);
    }
}

// Makes a grid row and column current without checking them or emitting a signal: callers pass
// values in range and wrap the call in InSilenzio.
void Griglia::Vai(int riga, int colonna)
{
    m_colonna = colonna;
    m_intestazione = riga == 0;
    if (m_intestazione) {
        // Clears the current cell as well as the selection; the flag and m_colonna then hold the
        // position.
        selectionModel()->clear();
    } else {
        selectionModel()->setCurrentIndex(m_modello->index(riga - 1, colonna),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void Griglia::Segui()
{
    const QModelIndex corrente = currentIndex();
    // With no current cell, the last known column and the caption flag are kept.
    if (!corrente.isValid()) return;
    m_intestazione = false;
    m_colonna = corrente.column();
}

// Picks a row after the current one was removed: the row now in its place, or the last one. With 3
// grid rows left, old row 5 gives min(5, 2) = 2; with the captions alone it gives 0.
void Griglia::Riallinea(int riga)
{
    Vai(std::min(riga, Righe() - 1), m_colonna);
}

// Scrolls by the least amount that shows the row, counting on the scroll bar working in pixels. In
// a view 200 pixels high, a row from 190 to 210 moves the bar by 10.
void Griglia::MostraRiga(int rigaDati)
{
    const int alto = rowViewportPosition(rigaDati);
    const int basso = alto + rowHeight(rigaDati);
    QScrollBar* barra = verticalScrollBar();
    if (alto < 0) {
        barra->setValue(barra->value() + alto);
    } else if (basso > viewport()->height()) {
        barra->setValue(barra->value() + basso - viewport()->height());
    }
}

void Griglia::ApplicaLarghezza(int colonna)
{
    const int twip = m_larghezze.at(colonna);
    setColumnHidden(colonna, twip == 0);
    // When the columns must fit the view, one new width can change the share of the others, so
    // they are all worked out again.
    if (m_adatta) {
        Adatta();
    } else if (twip > 0) {
        setColumnWidth(colonna, LarghezzaPiena(colonna));
        AdattaAltezze();
    }
}

// The larger of the requested width and the room for the texts, at least 1: 60 pixels requested
// and texts needing 75 give 75.
int Griglia::LarghezzaPiena(int colonna) const
{
    return std::max({1, PixelDaTwip(m_larghezze.at(colonna)), m_spazi.at(colonna)});
}

void Griglia::Adatta()
{
    QList<int> piene;
    for (int c = 0; c < Colonne(); ++c) piene << (m_larghezze.at(c) > 0 ? LarghezzaPiena(c) : 0);
    // The widest columns give up room first: each is drawn at most `tetto`
    // wide, the highest limit at which all fit (then Ridistribuisci).
    int tetto = std::numeric_limits<int>::max();
    const int spazio = viewport()->width();
    long long totale = std::accumulate(piene.begin(), piene.end(), 0LL);
    // While the view has no width yet, or when the columns fit already, no limit is set and they
    // get their full widths.
    if (m_adatta && totale > spazio && spazio > 0) {
        QList<int> ordinate = piene;
        std::sort(ordinate.begin(), ordinate.end());
        long long sotto = 0;  // the columns narrower than the limit, drawn whole
        // Goes from the narrowest column up, sharing what is left among the remaining ones. Widths
        // 50, 120 and 200 in 300 pixels: the shares are 100, then 250 / 2 = 125, both enough, then
        // 300 - 170 = 130, less than 200, so the limit is 130.
        for (qsizetype i = 0; i < ordinate.size(); ++i) {
            const qsizetype restanti = ordinate.size() - i;
            const long long limite = (spazio - sotto) / restanti;
            if (limite <= ordinate.at(i)) {
                tetto = static_cast<int>(std::max(1LL, limite));
                break;
            }
            sotto += ordinate.at(i);
        }
    }
    QList<int> larghezze;
    for (int c = 0; c < Colonne(); ++c) larghezze << std::min(piene.at(c), tetto);
    if (tetto < std::numeric_limits<int>::max()) Ridistribuisci(piene, tetto, larghezze);
    for (int c = 0; c < Colonne(); ++c)
        if (piene.at(c) > 0) setColumnWidth(c, larghezze.at(c));
    AdattaAltezze();
}

void Griglia::Ridistribuisci(const QList<int>& piene, int tetto, QList<int>& larghezze) const
{
    // A column held to the limit whose texts need less gives what they do
    // not use to the held columns whose texts are cut, evenly, none beyond
    // what its texts need; what is left goes back to the columns that gave it.
    int avanzo = 0;
    QList<int> donatrici;
    QList<int> tagliate;
    for (int c = 0; c < Colonne(); ++c) {
        // Columns within the limit are drawn whole already and neither give nor take.
        if (piene.at(c) <= tetto) continue;
        const int testi = std::max(1, m_spazi.at(c));
        if (testi < tetto) {
            avanzo += tetto - testi;
            larghezze[c] = testi;
            donatrici << c;
        } else {
            tagliate << c;
        }
    }
    while (avanzo > 0 && !tagliate.isEmpty()) {
        // At least one pixel each, so that a remainder smaller than the number of columns is still
        // handed out: 3 pixels for 5 columns go to the first three.
        const int quota = std::max(1, avanzo / static_cast<int>(tagliate.size()));
        QList<int> ancora;
        for (const int c : std::as_const(tagliate)) {
            // With a limit of 100, a column whose texts need 60 gives 40; one whose texts need 120
            // takes 20 and leaves the list, and 20 pixels are left over.
            const int dato = std::min({quota, avanzo, m_spazi.at(c) - larghezze.at(c)});
            larghezze[c] += dato;
            avanzo -= dato;
            if (larghezze.at(c) < m_spazi.at(c)) ancora << c;
        }
        tagliate = ancora;
    }
    // In that example the giving column goes from 60 back to 80, so the two together still take
    // 200 pixels.
    for (const int c : std::as_const(donatrici)) {
        const int reso = std::min(avanzo, tetto - larghezze.at(c));
        larghezze[c] += reso;
        avanzo -= reso;
    }
}

// Draws a dashed frame around the current row while the grid has the focus. It comes after the
// base painting so that the cells do not cover it.
void Griglia::paintEvent(QPaintEvent* evento)
{
    QTableView::paintEvent(evento);
    const int riga = Riga();
    if (!hasFocus() || riga == 0) return;
    QRect area;
    for (int c = 0; c < Colonne(); ++c)
        if (!isColumnHidden(c)) area = area.united(visualRect(m_modello->index(riga - 1, c)));
    if (area.isEmpty()) return;
    QPainter pittore(viewport());
    QPen penna(palette().color(QPalette::Active, QPalette::WindowText));
    penna.setWidth(2);
    penna.setStyle(Qt::DashLine);
    pittore.setPen(penna);
    // Pulled in by one pixel because a pen two pixels wide is centred on the line and would spill
    // over the row's edge.
    pittore.drawRect(area.adjusted(1, 1, -1, -1));
}

// The frame of paintEvent depends on the focus, so the view is repainted on gaining it and, below,
// on losing it.
void Griglia::focusInEvent(QFocusEvent* evento)
{
    QTableView::focusInEvent(evento);
    viewport()->update();
}

void Griglia::focusOutEvent(QFocusEvent* evento)
{
    QTableView::focusOutEvent(evento);
    viewport()->update();
}

void Griglia::resizeEvent(QResizeEvent* evento)
{
    QTableView::resizeEvent(evento);
    // The shares depend on the view's width, which also changes when the vertical scroll bar comes
    // or goes.
    if (m_adatta) Adatta();
}

bool Griglia::viewportEvent(QEvent* evento)
{
    if (evento->type() != QEvent::ToolTip) return QTableView::viewportEvent(evento);
    // A cell's text cut to fit the grid is shown whole in its tooltip.
    const auto* aiuto = static_cast<QHelpEvent*>(evento);
    const QModelIndex cella = indexAt(aiuto->pos());
    const QString testo = cella.isValid() ? m_modello->Testo(cella.row(), cella.column()) : QString();
    // Compares the room the text needs with the width drawn now, which Adatta may have reduced.
    // Wrapped texts get no tooltip.
    if (!testo.isEmpty() && !wordWrap() && Spazio(cella.row() + 1, testo) > columnWidth(cella.column())) {
        QToolTip::showText(aiuto->globalPos(), testo, viewport(), visualRect(cella));
    } else {
        QToolTip::hideText();
    }
    return true;
}

// Gives the pixels a text needs on one line, margins included; of `riga` it matters just whether
// it is 0, as the captions have their own font and margin.
int Griglia::Spazio(int riga, const QString& testo) const
{
    // Text is laid out in fractions of a pixel: a cell that rounds its
    // width down cuts the last letter.
    if (riga == 0) {
        const QHeaderView* intestazione = horizontalHeader();
        const int margine = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, intestazione);
        return static_cast<int>(std::ceil(QFontMetricsF(intestazione->font()).horizontalAdvance(testo))) + 2 * margine;
    }
    // The cell's text margins, as the item delegate draws them, and the grid line.
    const int margine = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // A text 52.3 pixels long, with a margin of 3 and the grid lines shown, needs 53 + 6 + 1 = 60.
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(testo))) + 2 * margine
           + (showGrid() ? 1 : 0);
}

// Measures the caption and all the rows and replaces the stored room, so unlike ImpostaTesto it
// can also lower it.
void Griglia::MisuraColonna(int colonna)
{
    int spazio = Spazio(0, m_modello->Intestazione(colonna));
    for (int r = 0; r < m_modello->rowCount(); ++r)
        spazio = std::max(spazio, Spazio(r + 1, m_modello->Testo(r, colonna)));
    m_spazi[colonna] = spazio;
}

void Griglia::AdattaAltezzaRighe()
{
    const int testo = fontMetrics().height();
    // One and a half lines of text, in whole pixels: a font 17 high gives 17 + 8 = 25.
    verticalHeader()->setDefaultSectionSize(testo + testo / 2);
}

void Griglia::AdattaAltezza(int rigaDati)
{
    if (!wordWrap()) return;
    // The item view measures a cell's wrapped text at its column's drawn
    // width, as it draws it; the lines get a part of the room a row of one
    // line has around its text, so that they do not touch the grid lines.
    const int predefinita = verticalHeader()->defaultSectionSize();
    const int aria = (predefinita - fontMetrics().height()) / 2;
    // With a default of 24 and a line height of 16 the extra is 4: a size hint of 50 gives 54,
    // while a hint of 18 gives 22 and the row stays at 24.
    setRowHeight(rigaDati, std::max(predefinita, sizeHintForRow(rigaDati) + aria));
}

// Must follow the setting of the column widths, as the wrapped heights are measured at the drawn
// widths.
void Griglia::AdattaAltezze()
{
    if (!wordWrap()) return;
    for (int r = 0; r < m_modello->rowCount(); ++r) AdattaAltezza(r);
}

// Rows count from the captions: a grid of 3 rows accepts 0 to 2.
void Griglia::ControllaRiga(int riga) const
{
    if (riga < 0 || riga >= Righe()) {
        throw ErroreRuntime(ErroreIndice,
                            QStringLiteral("La riga %1 non esiste: la griglia ha %2 righe").arg(riga).arg(Righe()),
                            objectName());
    }
}

void Griglia::ControllaColonna(int colonna) const
{
    if (colonna < 0 || colonna >= Colonne()) {
        throw ErroreRuntime(
            ErroreIndice,
            QStringLiteral("La colonna %1 non esiste: la griglia ha %2 colonne").arg(colonna).arg(Colonne()),
            objectName());
    }
}
