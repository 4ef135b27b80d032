#pragma once

#include <QString>
#include <memory>

class FileAperto;

// A connection of its own on the company database, outside the program's
// company object (ApriOdbc): the name of its Qt SQL connection and, on a
// company file, its opening (fileaperto.h), which keeps the program present
// on the file while the connection is open. Closing it closes the connection,
// then ends the opening.
class ConnessioneDiretta {
public:
    ConnessioneDiretta(QString nome, std::shared_ptr<FileAperto> file);
    ~ConnessioneDiretta();
    ConnessioneDiretta(const ConnessioneDiretta&) = delete;
    ConnessioneDiretta& operator=(const ConnessioneDiretta&) = delete;

    // The name of the Qt SQL connection (QSqlDatabase::database).
    const QString& Nome() const { return m_nome; }

private:
    QString m_nome;
    std::shared_ptr<FileAperto> m_file;
};
