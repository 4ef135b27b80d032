#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// A statement of the plain SQL, prepared once and run with its values bound,
// its rows read forward. A statement that cannot be prepared or run throws
// ErroreRuntime with the database's text and the statement: the plain side
// of a benchmark does not go on after a failed write.
class IstruzioneSql {
public:
    IstruzioneSql(QSqlDatabase& db, const QString& sql);
    IstruzioneSql(const IstruzioneSql&) = delete;
    IstruzioneSql& operator=(const IstruzioneSql&) = delete;

    // Runs the statement with `valori` in the order of its placeholders;
    // returns the query, on its rows for a SELECT.
    QSqlQuery& Esegui(const QVariantList& valori);

private:
    QSqlQuery m_query;
    QString m_sql;
};

// A Null of text, for a column that takes a text: a driver that binds by
// type needs one.
QVariant TestoNullo();
