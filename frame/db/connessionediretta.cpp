/*
 * Ties a named Qt SQL connection to the lifetime of its owner.
 */
#include "frame/db/connessionediretta.h"

#include "platform/data/fileaperto.h"

#include <QSqlDatabase>

ConnessioneDiretta::ConnessioneDiretta(QString nome, std::shared_ptr<FileAperto> file)
    : m_nome(std::move(nome)), m_file(std::move(file))
{
}

ConnessioneDiretta::~ConnessioneDiretta()
{
    // The unnamed handle is gone before removeDatabase, which warns about a connection still in
    // use.
    QSqlDatabase::database(m_nome, false).close();
    QSqlDatabase::removeDatabase(m_nome);
}
