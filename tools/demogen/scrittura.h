#pragma once

#include "platform/util/dialetto.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <memory>
#include <vector>

// One column value of a row to insert. A null QVariant stores Null; dates,
// date-times and Currency values are converted to what the connection stores
// (ISO texts on SQLite).
struct Campo {
    const char* nome;
    QVariant valore;
};

// Inserts rows through one prepared statement per table, built on the first
// row of the table: every later row of that table must name the same columns
// in the same order. Failures raise ErroreRuntime with the statement and the
// driver's text.
class Scrittura {
public:
    Scrittura(QSqlDatabase db, Dialetto dialetto);
    ~Scrittura();
    Scrittura(const Scrittura&) = delete;
    Scrittura& operator=(const Scrittura&) = delete;

    void Inserisci(const char* tabella, const std::vector<Campo>& campi);
    Dialetto DialettoDb() const { return m_dialetto; }

private:
    struct Istruzione;
    Istruzione& Prepara(const char* tabella, const std::vector<Campo>& campi);
    QVariant Converti(const QVariant& valore) const;

    QSqlDatabase m_db;
    Dialetto m_dialetto;
    QHash<QString, std::shared_ptr<Istruzione>> m_istruzioni;
};
