/*
 * Answers a query's first row from memory when its key is known, and otherwise asks the database
 * and keeps what came back. Both reading methods take the same path: build the key, look it up,
 * read, store. A query without rows is kept too, as an empty optional, so it is not asked again
 * while it stays in memory.
 */
#include "jobs/repricing/run/letturaanagrafiche.h"

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

#include <QCryptographicHash>

std::optional<QVariantList> LetturaAnagrafiche::Prima(const QString& sql, const QStringList& colonne)
{
    const QByteArray chiave = Chiave(sql, colonne);
    // The outer optional tells whether an answer is kept, the inner one whether the query had a
    // row.
    if (auto trovata = Trova(chiave)) return std::move(*trovata);
    RecDat rec;
    const QString rs = rec.Open(m_db, m_connessione, QString(), sql, false, RsSolaLettura);
    std::optional<QVariantList> riga;
    if (!rec.NoRecords(rs)) {
        riga.emplace();
        for (const QString& colonna : colonne) riga->append(rec.Value(rs, colonna));
    }
    rec.Close(rs);
    Tieni(chiave, riga);
    return riga;
}

QByteArray LetturaAnagrafiche::Chiave(const QString& sql, const QStringList& colonne)
{
    // The columns read are part of the answer: the same query read for other columns is another lookup.
    return QCryptographicHash::hash((sql + u'\x1e' + colonne.join(u'\x1f')).toUtf8(), QCryptographicHash::Sha1);
}

QByteArray LetturaAnagrafiche::Chiave(const QString& sql, const QList<QVariant>& valori)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    digest.addData(sql.toUtf8());
    for (const QVariant& valore : valori) {
        // The type and nullness beside the text, so that 0 and "0", or null and "", stay apart.
        digest.addData(QByteArrayView("\x1f"));
        digest.addData(QByteArray::number(valore.typeId()) + (valore.isNull() ? "n" : "v"));
        digest.addData(valore.toString().toUtf8());
    }
    return digest.result();
}

std::optional<std::optional<QVariantList>> LetturaAnagrafiche::Trova(const QByteArray& chiave)
{
    const auto recente = m_recenti.constFind(chiave);
    if (recente != m_recenti.constEnd()) return *recente;
    const auto precedente = m_precedenti.find(chiave);
    if (precedente == m_precedenti.end()) return std::nullopt;
    // Taken out and erased before Tieni runs, since Tieni may replace `m_precedenti` and leave the
    // iterator dangling.
    std::optional<QVariantList> riga = std::move(*precedente);
    m_precedenti.erase(precedente);
    Tieni(chiave, riga);
    return riga;
}

void LetturaAnagrafiche::Tieni(const QByteArray& chiave, std::optional<QVariantList> riga)
{
    // Overwriting a key already here adds no entry, so it turns nothing over. With a limit of 2,
    // keeping A, B, C leaves A and B older; keeping D, then E drops both.
    if (m_recenti.size() >= m_perGenerazione && !m_recenti.contains(chiave)) {
        m_precedenti = std::move(m_recenti);
        m_recenti = Memoria();
    }
    m_precedenti.remove(chiave);
    m_recenti.insert(chiave, std::move(riga));
}

std::optional<QVariantList> LetturaAnagrafiche::PrimaConValori(const QString& sql, const QList<QVariant>& valori)
{
    const QByteArray chiave = Chiave(sql, valori);
    if (auto trovata = Trova(chiave)) return std::move(*trovata);
    QList<QVariant> letta = m_db.LeggiRigaConValori(m_connessione, sql, valori);
    std::optional<QVariantList> riga;
    // An empty list means no row and leaves `riga` empty.
    if (!letta.isEmpty()) riga = std::move(letta);
    Tieni(chiave, riga);
    return riga;
}
