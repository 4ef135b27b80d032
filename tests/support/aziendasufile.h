#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <functional>

class DbAzienda;

// The company of a test that runs a program on a SQLite file of its own (the
// kill tests): the files live in a temporary folder that goes with the value;
// Crea makes a company file there with the program's schema, the suite writes
// its rows into it, and every run works on a fresh copy.
//
//     AziendaSuFile azienda(AziendaSuFile::Cartella::Memoria);
//     azienda.Crea().Scrivi([](QSqlDatabase& sql) { GeneraAziendaDemo(sql, Dialetto::Sqlite, opzioni); })
//         .Esegui("DELETE FROM LockGest");
//     const QString file = azienda.Copia("interrotta.db");
class AziendaSuFile {
public:
    // Memoria: under /dev/shm where the system has it: a kill is a kill there
    // too, and the commits of a run do not wait for the disk.
    enum class Cartella { Disco, Memoria };
    enum class Schemi { Azienda, AziendaEMenu };

    explicit AziendaSuFile(Cartella cartella = Cartella::Disco);
    AziendaSuFile(const AziendaSuFile&) = delete;
    AziendaSuFile& operator=(const AziendaSuFile&) = delete;

    // Makes the file `nome` of the folder anew, an empty company with the
    // schema of the company (and of the menu), and turns the calls below to it.
    AziendaSuFile& Crea(const QString& nome = QStringLiteral("azienda.db"), Schemi schemi = Schemi::Azienda);
    // Writes into the company file, on a connection opened for the call.
    AziendaSuFile& Scrivi(const std::function<void(DbAzienda& db, const QString& conn)>& scrivi);
    AziendaSuFile& Scrivi(const std::function<void(QSqlDatabase& sql)>& scrivi);
    AziendaSuFile& Esegui(const QString& sql);

    // The company file, and the file `nome` of the folder.
    const QString& File() const { return m_file; }
    QString Percorso(const QString& nome) const { return m_cartella.filePath(nome); }
    // A fresh copy of the company file (or of the file `da`, with the
    // write-ahead log a killed program left beside it) as the file `nome` of
    // the folder, in place of one there and its journals; its path.
    QString Copia(const QString& nome, const QString& da = QString()) const;

private:
    QTemporaryDir m_cartella;
    QString m_file;
};

// Copies the company file `da`, which no program has open, to `a` (replacing
// it and its journals): with the write-ahead log a killed program left beside
// it, which holds its last commits.
bool CopiaAzienda(const QString& da, const QString& a);

// Removes a company file and the journals SQLite keeps beside it: a log left
// beside a new file of the same name would be read as that file's.
void RimuoviAzienda(const QString& file);

// SQLite's own check of the whole company file ("ok" when sound,
// "illeggibile" when it does not open), once every program has closed it.
QString IntegritaAzienda(const QString& file);
