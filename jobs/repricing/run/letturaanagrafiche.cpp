#include "jobs/repricing/run/letturaanagrafiche.h"

#include "platform/data/recdat.h"

#include <QCryptographicHash>

namespace {

// Enough for the distinct lookups of a large run; past it the memory starts again.
constexpr qsizetype kMassimo = 500000;

}  // namespace

std::optional<QVariantList> LetturaAnagrafiche::Prima(const QString& sql, const QStringList& colonne)
{
    const QByteArray chiave = QCryptographicHash::hash(sql.toUtf8(), QCryptographicHash::Sha1);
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
    if (m_memoria.size() >= kMassimo) m_memoria.clear();
    m_memoria.insert(chiave, riga);
    return riga;
}
