/*
 * Makes chosen writes fail by creating a trigger in the constructor and dropping it in the
 * destructor. The name comes from table and event, as guasto_conti_insert for INSERT on conti, so
 * two faults on the same pair cannot live together on one database.
 */
#include "tests/support/guastoiniettato.h"

#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

#include <gtest/gtest.h>

GuastoIniettato::GuastoIniettato(DbAzienda& db, const QString& connessione, const QString& tabella,
                                 const QString& evento, const QString& condizione)
    : m_db(db),
      m_connessione(connessione),
      m_tabella(tabella),
      m_nome(QStringLiteral("guasto_%1_%2").arg(tabella, evento.toLower()))
{
    if (m_db.DialettoConn(m_connessione) == Dialetto::Sqlite) {
        m_db.Execute(m_connessione,
                     QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, "
                                    "'guasto iniettato'); END")
                         .arg(m_nome, evento, tabella, condizione));
        return;
    }
    // A delete has no NEW, so COALESCE returns OLD; a null from a BEFORE trigger would silently
    // skip the row.
    m_db.Execute(
        m_connessione,
        QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE "
                       "EXCEPTION 'guasto iniettato'; END IF; RETURN COALESCE(NEW, OLD); END $$ LANGUAGE plpgsql")
            .arg(m_nome, condizione));
    m_db.Execute(m_connessione, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                                    .arg(m_nome, evento, tabella));
}

GuastoIniettato::~GuastoIniettato()
{
    try {
        const bool sqlite = m_db.DialettoConn(m_connessione) == Dialetto::Sqlite;
        // PostgreSQL names a trigger within its table and needs ON. The function stays behind, and
        // CREATE OR REPLACE takes it over next time.
        m_db.Execute(m_connessione, QStringLiteral("DROP TRIGGER %1").arg(m_nome)
                                        + (sqlite ? QString() : QStringLiteral(" ON ") + m_tabella));
    } catch (const ErroreRuntime& errore) {
        ADD_FAILURE() << "guasto non tolto: " << errore.descrizione().toStdString();
    }
}
