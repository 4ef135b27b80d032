/*
 * Shows a lookup list in a dialog, narrows it as the user types and keeps the row that was
 * confirmed. The rows sit in an item model, a proxy filters them and the grid shows the proxy, so
 * a row number in the grid is not one in the model. Carica comes before Cerca: loading resets the
 * model and leaves no current row, and Cerca makes the first match current. Conferma copies the
 * current row into m_scelta and ends the dialog.
 */
#include "platform/decoder/frmaiuto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

FrmAiuto::FrmAiuto(QWidget* parent)
    : QDialog(parent),
      m_modello(new QStandardItemModel(this)),
      m_filtro(new QSortFilterProxyModel(this)),
      m_griglia(new QTableView),
      m_cerca(new QLineEdit)
{
    setObjectName(QStringLiteral("frmAiuto"));
    setWindowTitle(QStringLiteral("Aiuto"));
    m_filtro->setSourceModel(m_modello);
    m_filtro->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_griglia->setObjectName(QStringLiteral("griAiuto"));
    m_griglia->setModel(m_filtro);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click confirms the row, so it must not open a cell for editing, as it would by
    // default.
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->horizontalHeader()->setStretchLastSection(true);
    m_griglia->verticalHeader()->hide();
    m_cerca->setObjectName(QStringLiteral("txtCerca"));

    auto* ok = new QPushButton(QStringLiteral("&Ok"));
    ok->setObjectName(QStringLiteral("comOk"));
    ok->setDefault(true);
    auto* annulla = new QPushButton(QStringLiteral("&Annulla"));
    annulla->setObjectName(QStringLiteral("comAnnulla"));
    auto* anagrafica = new QPushButton(QStringLiteral("A&nagrafica"));
    anagrafica->setObjectName(QStringLiteral("comAnagrafica"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(anagrafica);
    pulsanti->addStretch();
    pulsanti->addWidget(ok);
    pulsanti->addWidget(annulla);
    // The grid and the search box are created without a parent; this layout makes the dialog their
    // owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_cerca);
    layout->addWidget(m_griglia);
    layout->addLayout(pulsanti);
    resize(560, 420);

    connect(ok, &QPushButton::clicked, this, &FrmAiuto::Conferma);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_griglia, &QTableView::doubleClicked, this, &FrmAiuto::Conferma);
    connect(anagrafica, &QPushButton::clicked, this, [this] { emit AnagraficaRichiesta(CodiceCorrente()); });
    // textEdited fires for typing but not for setText, so Cerca can write into the box without
    // calling itself.
    connect(m_cerca, &QLineEdit::textEdited, this, [this](const QString& testo) { Cerca(m_modo, testo); });
}

void FrmAiuto::Carica(const QStringList& intestazioni, const QList<RigaAiuto>& righe)
{
    m_modello->clear();
    m_modello->setHorizontalHeaderLabels(intestazioni);
    for (const RigaAiuto& r : righe) {
        QList<QStandardItem*> celle{new QStandardItem(r.codice), new QStandardItem(r.descrizione)};
        for (const QString& altra : r.altre) celle.append(new QStandardItem(altra));
        m_modello->appendRow(celle);
    }
    // A choice left from an earlier list must not pass for one made in this list.
    m_scelta = {};
}

int FrmAiuto::Cerca(Ricerca modo, const QString& testo)
{
    m_modo = modo;
    if (m_cerca->text() != testo) m_cerca->setText(testo);
    // Escaped so that the text is matched literally: by code, "A.1" keeps A.10 but not AB1. An
    // empty text keeps every row.
    const QString escluso = QRegularExpression::escape(testo);
    m_filtro->setFilterKeyColumn(modo == Ricerca::PerCodice ? 0 : 1);
    m_filtro->setFilterRegularExpression(QRegularExpression(
        modo == Ricerca::PerCodice ? QLatin1Char('^') + escluso : escluso, QRegularExpression::CaseInsensitiveOption));
    if (m_filtro->rowCount() > 0) m_griglia->selectRow(0);
    return m_filtro->rowCount();
}

QString FrmAiuto::CodiceCorrente() const
{
    const QModelIndex corrente = m_griglia->currentIndex();
    return corrente.isValid() ? m_filtro->index(corrente.row(), 0).data().toString() : QString();
}

void FrmAiuto::ImpostaColoreCerca(long colore)
{
    // The top bit marks a system colour, which has no RGB value to apply; the default palette
    // comes back.
    if ((colore & 0x80000000L) != 0) {
        m_cerca->setPalette(QPalette());
        return;
    }
    QPalette tavolozza = m_cerca->palette();
    // The lowest byte is red: 0xFF8040 gives red 64, green 128, blue 255.
    tavolozza.setColor(QPalette::Base, QColor(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF));
    m_cerca->setPalette(tavolozza);
}

void FrmAiuto::Conferma()
{
    const QModelIndex corrente = m_griglia->currentIndex();
    if (!corrente.isValid()) return;
    // The current row counts filtered rows, while item() below needs the row in the full list.
    const int riga = m_filtro->mapToSource(corrente).row();
    m_scelta.codice = m_modello->item(riga, 0)->text();
    m_scelta.descrizione = m_modello->item(riga, 1)->text();
    accept();
}

void FrmAiuto::ChiudiAiuto()
{
    // Rejecting ends a running exec(), so the caller waiting on it sees a refusal.
    if (isVisible()) reject();
    close();
}
