#pragma once

#include <QList>
#include <QString>
#include <QTableView>

// A read-only list laid out as a grid. Row 0 is the one fixed row: it holds
// the column captions and stays in place while the data rows (1 and on)
// scroll under it; there is no fixed column. Rows and columns are counted
// from 0 and the row count includes the header row, so a grid of n rows shows
// n - 1 data rows.
//
// The grid has a current row and a current column; the cell text without
// coordinates is the current cell's. The selection is always the whole
// current row, whichever cell the user clicked (making a row current is all
// it takes to select it to the last column); with the header row current
// nothing is selected. A new grid has two columns and two rows: the header
// and one empty data row.
//
// While the grid has the keyboard focus a frame marks its current row,
// whatever the style draws.
//
// Column widths are in twips; a width of 0 hides the column entirely. A
// shown column is drawn wider than its width where its caption or a cell
// needs more room, so that no text is cut; its width stays as set. Fonts
// follow the window's: the grid sets none of its own.
//
// A row or column outside the grid raises error 9, a count below 1 or a
// negative width error 5.
class Griglia : public QTableView {
    Q_OBJECT
public:
    explicit Griglia(QWidget* parent = nullptr);

    int Colonne() const;
    // New columns are empty and have the default width; the current column
    // moves to the last one when its own goes.
    void ImpostaColonne(int colonne);
    int Righe() const;
    // New rows are empty; the rows kept keep their text. When the current row
    // goes, the last row left becomes current (the header when none is left).
    void ImpostaRighe(int righe);
    int RigheFisse() const { return 1; }

    // With `adatta`, shown columns that together would not fit the grid's
    // visible width are drawn narrower to fit it, the widest first, so that
    // none lies out of sight; a text then longer than its cell is cut with an
    // ellipsis and shown whole in the cell's tooltip. The widths set stay as
    // set. Off by default.
    void AdattaAllaLarghezza(bool adatta);
    // With `aCapo`, a text longer than its cell's drawn width goes on over
    // more lines, broken between words (within a word longer than the cell),
    // and its row grows tall enough to show it whole, with no tooltip; the
    // other rows keep their height. Off by default.
    void TestiACapo(bool aCapo);

    int LarghezzaColonna(int colonna) const;
    // Sets the width of the column to `twip` times `fattore` (the window's
    // screen factor), rounded to the nearest twip; a factor not above 0
    // counts as 1.
    void ImpostaLarghezzaColonna(int colonna, int twip, double fattore = 1);

    int Riga() const;
    // Makes `riga` the current row, selected whole; with the header row
    // nothing is selected.
    void ImpostaRiga(int riga);
    int Colonna() const;
    // Moves within the current row: the selection stays as it is.
    void ImpostaColonna(int colonna);

    QString Testo() const;
    void ImpostaTesto(const QString& testo);
    QString Testo(int riga, int colonna) const;
    void ImpostaTesto(int riga, int colonna, const QString& testo);

    // Removes a data row. When it was the current row, the row that takes its
    // place becomes current, or the new last row, or the header when no data
    // row is left.
    void RimuoviRiga(int riga);

    // The user's moves scroll as in any list; the calls above scroll up or
    // down to show the current row, never sideways.
    void scrollTo(const QModelIndex& indice, ScrollHint modo = EnsureVisible) override;

signals:
    // The selected row changed (another row, or the same row number now
    // holding another row), by the user or by a call above; sent at once,
    // once the change is complete, with the current row.
    void SelezioneCambiata(int riga);
    // The user double-clicked a data row (never sent for the header).
    void DoppioClic(int riga);

protected:
    void currentChanged(const QModelIndex& corrente, const QModelIndex& precedente) override;
    void selectionChanged(const QItemSelection& selezionati, const QItemSelection& deselezionati) override;
    void changeEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

private:
    class Modello;

    // Runs a change of the grid's own without telling it as the user's.
    template <class Operazione>
    void InSilenzio(Operazione operazione);
    // Runs a change that may add or take rows or columns, and tells the
    // selection change it made, once.
    template <class Operazione>
    void Modifica(Operazione operazione);
    // Makes the cell current and selects its row.
    void Vai(int riga, int colonna);
    // Takes the current cell the user chose.
    void Segui();
    // After rows went: the row now numbered `riga`, else the last one.
    void Riallinea(int riga);
    void MostraRiga(int rigaDati);
    void ApplicaLarghezza(int colonna);
    // The drawn width of a shown column: its width, or the room its texts need.
    int LarghezzaPiena(int colonna) const;
    // Draws every shown column at its full width, or narrower to fit the grid.
    void Adatta();
    // The widths of the columns held to `tetto` in `larghezze` shared out by their texts.
    void Ridistribuisci(const QList<int>& piene, int tetto, QList<int>& larghezze) const;
    // The pixels a text needs in a cell of the row, margins included.
    int Spazio(int riga, const QString& testo) const;
    void MisuraColonna(int colonna);
    void AdattaAltezzaRighe();
    // With texts on more lines, the height of a data row (of every one): the
    // default, or the height its texts need at the drawn widths.
    void AdattaAltezza(int rigaDati);
    void AdattaAltezze();
    void ControllaRiga(int riga) const;
    void ControllaColonna(int colonna) const;

    Modello* m_modello;
    QList<int> m_larghezze;
    // The widest text of each shown column, in pixels.
    QList<int> m_spazi;
    bool m_adatta = false;
    bool m_intestazione = false;
    int m_colonna = 0;
    int m_silenzio = 0;
};
