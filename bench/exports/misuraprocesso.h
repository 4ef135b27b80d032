#pragma once

#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The harness of the export benchmarks that time a run and the plain SQL
// doing the same work, each in a child process of the benchmark on a fresh
// copy of the company, so that each peak memory is its own.

struct MisuraProcesso {
    qint64 ms = 0;
    long kb = 0;  // peak resident memory
};

// The company a child process works on, opened on `base` with the program's
// globals set as the menu would set them (company "000001", currency "Euro")
// and every message answered with its first button; restored when it ends.
class AziendaMisurata {
public:
    explicit AziendaMisurata(const QString& base);
    ~AziendaMisurata();
    AziendaMisurata(const AziendaMisurata&) = delete;
    AziendaMisurata& operator=(const AziendaMisurata&) = delete;

    ContestoAzienda Contesto() { return {&m_db, m_conn, m_db.DialettoConn(m_conn), &m_menu}; }
    QSqlDatabase Sql() { return m_db.Database(m_conn); }
    DbAzienda& Db() { return m_db; }
    const QString& Connessione() const { return m_conn; }
    MenuProva& Menu() { return m_menu; }

private:
    DbAzienda m_db;
    QString m_conn;
    MenuProva m_menu;
    PrimoPulsante m_messaggi;
};

// In the child: prints the measure ("ms=... kb=...") for the parent.
void StampaMisura(qint64 ms);
// In the parent: runs this program with `argomenti` and reads the measure it
// prints; raises ErroreRuntime when the child fails.
MisuraProcesso EseguiMisura(const QStringList& argomenti);
// Prints one comparison line (both times and peaks, the ratio) and returns the ratio.
double StampaConfronto(const QString& nome, const MisuraProcesso& run, const MisuraProcesso& sql);

// Reads every value of every row of `sql` as text, as a reader that touches
// each column does; returns the characters read.
long LeggiRighe(QSqlDatabase& db, const QString& sql);
// Writes the bytes into `file` and syncs it, as an export puts a file on disk.
void ScriviFile(const QString& file, const QByteArray& byte);
// The bytes of a file (empty when it cannot be read).
QByteArray LeggiFile(const QString& file);
