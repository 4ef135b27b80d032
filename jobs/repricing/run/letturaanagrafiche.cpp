#include "jobs/repricing/run/letturaanagrafiche.h"

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

#include <QCryptographicHash>

namespace {

// Enough for the distinct lookups of a large run; past it the memory starts again.
constexpr qsizetype kMassimo = 500000;

}  // namespace

std::optional<QVariantList> LetturaAnagrafiche::Prima(const QString& sql, const QStringList& colonne)
{
    const QByteArray chiave = Chiave(sql, colonne);
    const auto trovata = m_memoria.constFind(chiave);
    if (trovata != m_memoria.constEnd()) return *trovata;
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

void LetturaAnagrafiche::Tieni(const QByteArray& chiave, std::optional<QVariantList> riga)
{
    if (m_memoria.size() >= kMassimo) m_memoria.clear();
    m_memoria.insert(chiave, std::move(riga));
}

std::optional<QVariantList> LetturaAnagrafiche::PrimaConValori(const QString& sql, const QList<QVariant>& valori)
{
    const QByteArray chiave = Chiave(sql, valori);
    const auto trovata = m_memoria.constFind(chiave);
    if (trovata != m_memoria.constEnd()) return *trovata;
    QList<QVariant> letta = m_db.LeggiRigaConValori(m_connessione, sql, valori);
    std::optional<QVariantList> riga;
    if (!letta.isEmpty()) riga = std::move(letta);
    Tieni(chiave, riga);
    return riga;
}
