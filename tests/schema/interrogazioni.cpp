#include "tests/schema/interrogazioni.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

bool Prova(QSqlDatabase& db, const QString& sql, QString* errore)
{
    QSqlQuery q(db);
    const bool ok = q.exec(sql);
    if (!ok && errore) *errore = q.lastError().text();
    return ok;
}

void Esegui(QSqlDatabase& db, const QString& sql)
{
    QString errore;
    if (!Prova(db, sql, &errore)) ADD_FAILURE() << sql.toStdString() << "\n" << errore.toStdString();
}

QVariant Scalare(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << "\n" << q.lastError().text().toStdString();
        return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
}
