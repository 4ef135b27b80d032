/*
 * Prepares a statement once in the constructor and rebinds and runs it at each Esegui, turning a
 * failure of either step into an exception.
 */
#include "bench/posting/istruzionesql.h"

#include "platform/util/errore.h"

#include <QSqlError>

IstruzioneSql::IstruzioneSql(QSqlDatabase& db, const QString& sql) : m_query(db), m_sql(sql)
{
    // Qt wants this set before the prepare; it spares the driver from caching rows already read.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw ErroreRuntime(0, QStringLiteral("Istruzione non preparata: %1: %2").arg(m_query.lastError().text(), sql));
}

QSqlQuery& IstruzioneSql::Esegui(const QVariantList& valori)
{
    for (qsizetype i = 0; i < valori.size(); ++i) m_query.bindValue(static_cast<int>(i), valori[i]);
    if (!m_query.exec())
        throw ErroreRuntime(0,
                            QStringLiteral("Istruzione non riuscita: %1: %2").arg(m_query.lastError().text(), m_sql));
    // This is the member itself, not a copy: the next Esegui replaces the rows a caller is still
    // reading.
    return m_query;
}

QVariant TestoNullo()
{
    return QVariant(QMetaType::fromType<QString>());
}
