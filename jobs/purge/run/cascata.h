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

    bool operator==(const TabellaDocumento& altra) const { return tabella == altra.tabella && padre == altra.padre; }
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
// On PostgreSQL a table hanging on the rows of the document is deleted by a
// join of the rows themselves with the selected headers, when no table after
// it in the order given hangs on those rows: the rows are then still all
// there, and gathering every row's key first cost more than the deletes.
// Where a temporary table of the rows' keys is still needed it has neither a
// primary key nor DISTINCT (the server joins it by hashing), and every
// temporary table is analysed once filled, so that the server plans the
// joins on its true size. The rows deleted are the same.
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
    // Whether the tables hanging on `padre` can be reached through its rows
    // still in place: it hangs on the header, is deleted after them all, and
    // nothing hangs on them.
    bool RaggiuntoDalVivo(const QString& padre) const;
    // DELETE ... USING its parent's rows and the selected headers.
    QString IstruzioneFigliaDalVivo(const TabellaDocumento& tabella) const;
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
