#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// One row of a lookup list: the code, its description and the values of the
// extra columns asked for.
struct RigaAiuto {
    QString codice;
    QString descrizione;
    QStringList altre;
};

// The lookup window "Aiuto": the codes of a table with their descriptions,
// narrowed by the text typed in txtCerca (codes that begin with it, or
// descriptions that contain it). "&Ok" or a double click chooses the current
// row; "&Anagrafica" asks for the master-data program of the current code.
class FrmAiuto : public QDialog {
    Q_OBJECT
public:
    enum class Ricerca { PerCodice, PerDescrizione };

    explicit FrmAiuto(QWidget* parent = nullptr);

    void Carica(const QStringList& intestazioni, const QList<RigaAiuto>& righe);
    // Narrows the list; returns the number of rows left.
    int Cerca(Ricerca modo, const QString& testo);
    // The row chosen by the last "&Ok"; empty code when none.
    RigaAiuto Scelta() const { return m_scelta; }
    QString CodiceCorrente() const;
    // The background of the search box (suite colour notation; a system
    // colour leaves the window's own).
    void ImpostaColoreCerca(long colore);

    QPointer<QWidget> formAttiva;

public slots:
    // Closes the window for good (the program's close).
    void ChiudiAiuto();

signals:
    void AnagraficaRichiesta(const QString& codice);

private:
    void Conferma();

    QStandardItemModel* m_modello;
    QSortFilterProxyModel* m_filtro;
    QTableView* m_griglia;
    QLineEdit* m_cerca;
    Ricerca m_modo = Ricerca::PerCodice;
    RigaAiuto m_scelta;
};
