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
// `righe` rows of the same columns in one statement, their values one row after the other.
QString Inserisci(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne, qsizetype righe = 1);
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
