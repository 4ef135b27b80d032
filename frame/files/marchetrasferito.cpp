/*
 * Keeps the keys of exported rows in a temporary file and later turns them into grouped Update
 * statements. Aggiungi streams each key and description to the file, and Rileggi plays them back
 * for both Descrizioni and Esegui. A key must hold one value for each column, in column order, and
 * there must be at least one column.
 */
#include "frame/files/marchetrasferito.h"

#include "platform/data/dbazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QDataStream>
#include <QMap>

namespace {

// The most values put in one IN list; a group of 1200 rows runs as statements of 500, 500 and 200.
constexpr qsizetype chiaviPerIstruzione = 500;
// Rows gathered before their statements run: enough to group them well, few
// enough to keep the memory small.
constexpr qsizetype chiaviPerGruppo = 20000;

[[noreturn]] void ErroreFile(const QTemporaryFile& file)
{
    throw ErroreRuntime(75, QStringLiteral("Impossibile scrivere l'elenco dei movimenti da segnare come trasferiti: ")
                                + file.errorString());
}

}  // namespace

MarcheTrasferito::MarcheTrasferito(QString tabella, QStringList colonne, QList<int> tipi)
    : m_tabella(std::move(tabella)), m_colonne(std::move(colonne)), m_tipi(std::move(tipi))
{
}

void MarcheTrasferito::Aggiungi(const QVariantList& chiave, const QString& descrizione)
{
    // The file is created with the first row, so a table without rows never makes one.
    if (!m_righe.isOpen() && !m_righe.open()) ErroreFile(m_righe);
    QDataStream uscita(&m_righe);
    uscita << chiave << descrizione;
    if (uscita.status() != QDataStream::Ok) ErroreFile(m_righe);
    ++m_numero;
}

template <typename Azione>
void MarcheTrasferito::Rileggi(Azione azione) const
{
    // Without rows the file may never have been opened, and the flush below would fail.
    if (m_numero == 0) return;
    if (!m_righe.flush() || !m_righe.seek(0)) ErroreFile(m_righe);
    QDataStream ingresso(&m_righe);
    QVariantList chiave;
    QString descrizione;
    // The count, not the end of the file, ends the loop, so a file cut short is reported as an
    // error.
    for (qsizetype letti = 0; letti < m_numero; ++letti) {
        ingresso >> chiave >> descrizione;
        if (ingresso.status() != QDataStream::Ok) ErroreFile(m_righe);
        azione(chiave, descrizione);
    }
    // Back to the end, so that a later Aggiungi does not write over the rows.
    m_righe.seek(m_righe.size());
}

QStringList MarcheTrasferito::Descrizioni() const
{
    QStringList descrizioni;
    Rileggi([&](const QVariantList&, const QString& descrizione) { descrizioni.append(descrizione); });
    return descrizioni;
}

void MarcheTrasferito::Esegui(const ContestoAzienda& contesto) const
{
    const qsizetype ultima = m_colonne.size() - 1;
    const QString inizio = QStringLiteral("Update ") + SqlDialetto::NomeSql(contesto.dialetto, m_tabella)
                           + QStringLiteral(" Set Trasferito = 'S' Where ");
    const QString colonnaFinale = SqlDialetto::NomeSql(contesto.dialetto, m_colonne.at(ultima));
    // Condition on the leading key columns -> literals of the last column.
    QMap<QString, QStringList> gruppi;
    qsizetype raccolte = 0;
    const auto segna = [&] {
        for (auto g = gruppi.cbegin(); g != gruppi.cend(); ++g) {
            const QStringList& valori = g.value();
            for (qsizetype da = 0; da < valori.size(); da += chiaviPerIstruzione) {
                contesto.db->Execute(contesto.connessione,
                                     inizio + g.key() + colonnaFinale + QStringLiteral(" In (")
                                         + valori.mid(da, chiaviPerIstruzione).join(QStringLiteral(", "))
                                         + QStringLiteral(")"));
            }
        }
        gruppi.clear();
        raccolte = 0;
    };
    Rileggi([&](const QVariantList& chiave, const QString&) {
        QString condizione;
        // With a single key column the condition stays empty and the IN list follows "Where"
        // directly.
        for (qsizetype i = 0; i < ultima; ++i) {
            condizione += SqlDialetto::NomeSql(contesto.dialetto, m_colonne.at(i)) + QStringLiteral(" = ")
                          + contesto.Lit(chiave.at(i), m_tipi.at(i)) + QStringLiteral(" And ");
        }
        gruppi[condizione].append(contesto.Lit(chiave.at(ultima), m_tipi.at(ultima)));
        if (++raccolte == chiaviPerGruppo) segna();
    });
    // Runs what remains below a full batch; with nothing gathered it issues no statement.
    segna();
}
