#pragma once

#include "platform/data/catalogo.h"
#include "platform/util/dialetto.h"

#include <QList>
#include <QString>
#include <vector>

// The statements that write one row of a table back, with "?" placeholders:
// values first, key values last. Columns are indexes into the table's columns.
namespace IstruzioniRiga {

QString Aggiorna(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne);
QString Inserisci(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne);
// Rows of `colonne` in one statement, one for each list of the columns it
// writes, their values one row after the other in the order of `colonne`: a
// column a row does not write is DEFAULT in it, which PostgreSQL takes and
// SQLite does not.
QString InserisciRighe(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne,
                       const QList<QList<int>>& scritte);
QString Elimina(Dialetto dialetto, const Tabella& tabella);
QString Rileggi(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne);

// The UPDATE and INSERT statements of the tables of one query, each built
// the first time a row is written with its set of columns and kept for the
// next rows: a run writes many rows with the same columns.
class Note {
public:
    const QString& Aggiorna(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne);
    const QString& Inserisci(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne);

private:
    struct Voce {
        const Tabella* tabella;
        bool inserimento;
        QList<int> colonne;
        QString sql;
    };
    const QString& Trova(bool inserimento, Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne);

    std::vector<Voce> m_voci;
};

}  // namespace IstruzioniRiga
