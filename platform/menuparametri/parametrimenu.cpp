/*
 * Reads and writes the menu's parameters in a SQLite table through a private Qt connection held by
 * name. The constructor proves that the file, the connection and the table are there, so the two
 * query methods start from a checked database. SQL failures in those methods leave through Fallito
 * as ErroreRuntime.
 */
#include "platform/menuparametri/parametrimenu.h"

#include "platform/util/errore.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

[[noreturn]] void Fallito(const QSqlQuery& q, const QString& azione)
{
    throw ErroreRuntime(3146, QStringLiteral("%1: %2").arg(azione, q.lastError().text()),
                        QStringLiteral("ParametriMenu"));
}

}  // namespace

ParametriMenu::ParametriMenu(const QString& fileDb)
    : m_conn(QStringLiteral("parametrimenu-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // SQLite creates a missing file when it opens it, so without this test a wrong path would
    // yield a new empty database.
    if (!QFileInfo(fileDb).isFile())
        throw ErroreRuntime(3024, QStringLiteral("Database del menu non trovato: %1").arg(fileDb),
                            QStringLiteral("ParametriMenu"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conn);
    db.setDatabaseName(fileDb);
    if (!db.open())
        throw ErroreRuntime(
            3343, QStringLiteral("Impossibile aprire il database del menu %1: %2").arg(fileDb, db.lastError().text()),
            QStringLiteral("ParametriMenu"));
    if (!db.tables().contains(QStringLiteral("ParametriMenu"), Qt::CaseInsensitive))
        throw ErroreRuntime(3078,
                            QStringLiteral("Il database del menu %1 non contiene la tabella ParametriMenu").arg(fileDb),
                            QStringLiteral("ParametriMenu"));
}

ParametriMenu::~ParametriMenu()
{
    // The temporary handle ends with this statement; removeDatabase must find no handle still
    // using the connection.
    QSqlDatabase::database(m_conn, false).close();
    QSqlDatabase::removeDatabase(m_conn);
}

QVariant ParametriMenu::LeggiPar(const QString& chiave, const QVariant& predefinito) const
{
    QSqlQuery q(QSqlDatabase::database(m_conn));
    q.prepare(QStringLiteral("SELECT Valore FROM ParametriMenu WHERE Chiave = ? COLLATE NOCASE"));
    q.addBindValue(chiave);
    if (!q.exec()) Fallito(q, QStringLiteral("Lettura del parametro %1").arg(chiave));
    // A key stored with NULL counts as present: it answers empty text, not the marker or the
    // default.
    if (q.next()) return q.value(0).isNull() ? QString() : q.value(0).toString();
    if (chiave.startsWith(QStringLiteral("Personal."), Qt::CaseInsensitive)) return MarcaMancante;
    return predefinito;
}

void ParametriMenu::ImpostaPar(const QString& chiave, const QString& valore)
{
    QSqlQuery q(QSqlDatabase::database(m_conn));
    // The upsert needs a unique constraint on Chiave; with one, a second write replaces Valore and
    // adds no row.
    q.prepare(
        QStringLiteral("INSERT INTO ParametriMenu (Chiave, Valore) VALUES (?, ?) "
                       "ON CONFLICT (Chiave) DO UPDATE SET Valore = excluded.Valore"));
    q.addBindValue(chiave);
    q.addBindValue(valore);
    if (!q.exec()) Fallito(q, QStringLiteral("Scrittura del parametro %1").arg(chiave));
}
