#pragma once

#include "jobs/purge/run/filtro.h"

#include <QList>
#include <QString>
#include <QStringList>

// A column of a table equal to a column of the table it hangs on.
struct Legame {
    QString colonna;
    QString colonnaPadre;
};

// Columns of the same name in a table and in the one it hangs on.
QList<Legame> StesseColonne(const QStringList& colonne);
// The key of a document (its number and year), and of one of its rows.
const QStringList& ChiaveDocumento();
const QStringList& ChiaveRiga();

// A table of a document and the table it hangs on: the header, or the rows
// of the document (level rows hang on a row through its RigLiv).
struct TabellaDocumento {
    QString tabella;
    QString padre;
    QList<Legame> legame;
};

// A table joined to the header so that the filter can test its columns.
struct Giunzione {
    QString tabella;
    QString colonnaTestata;
    QString colonna;
};

// The delete statements of a purge: one per table of the document, in the
// order given, then the header. The keys of the selected headers are
// gathered once into a temporary table, and so are the keys of the rows of
// those headers that other tables hang on; a statement deletes the rows of
// its table only, those whose key is in the temporary table of its parent:
//     DELETE FROM t WHERE EXISTS (SELECT 1 FROM selected parents WHERE link)
// A table that hangs on the rows of the document is reached through an
// existing row, as a join through the rows would reach it: a level row whose
// row is gone stays. The header is deleted last, by the filter itself, and
// the temporary tables are dropped at the end: every statement belongs to
// the caller's one transaction. Document and row keys are whole numbers.
//
// On PostgreSQL the temporary tables of the rows' keys have neither a
// primary key nor DISTINCT (the server joins them by hashing, and filling an
// index of every row's key cost as much as the deletes), and every temporary
// table is analysed once filled, so that the server plans the joins on its
// true size. The rows deleted are the same.
class Cascata {
public:
    Cascata(QString testata, QList<TabellaDocumento> tabelle, QList<Giunzione> giunzioni = {});

    QStringList Istruzioni(const FiltroCancellazione& filtro) const;

private:
    // A table that others hang on, with the columns their links name.
    struct Padre {
        QString tabella;
        QStringList colonne;
    };

    QList<Padre> Padri() const;
    // The temporary table of the selected keys of a parent and its filling;
    // `senzaChiave`: without a primary key, nor DISTINCT, for a hash join.
    QStringList IstruzioniSelezione(const Padre& padre, const FiltroCancellazione& filtro,
                                    bool senzaChiave = false) const;
    QString IstruzioneFiglia(const TabellaDocumento& tabella) const;
    QStringList IstruzioniServer(const QList<Padre>& padri, const FiltroCancellazione& filtro) const;
    // The selection of the headers, after WHERE (empty: every header).
    QString DoveTestata(const FiltroCancellazione& filtro) const;
    QString IstruzioneTestata(const FiltroCancellazione& filtro) const;
    // The chain from the table's parent up to the header.
    QList<const TabellaDocumento*> Antenati(const TabellaDocumento& tabella) const;
    const TabellaDocumento* Tabella(const QString& nome) const;
    bool Giunta(const QString& tabella) const;

    QString m_testata;
    QList<TabellaDocumento> m_tabelle;
    QList<Giunzione> m_giunzioni;
};
