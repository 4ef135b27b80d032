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
// its table only, those whose key is in the temporary table of its parent.
// A table that hangs on the rows of the document is reached through a row
// in place when the purge starts, as a join through the rows would reach it:
// a level row whose row is gone stays. When the caller has made sure, in the
// purge's own transaction, that no row of such a table lacks its row (its
// orphan rows were looked for and found none, or deleted), and the table
// carries the key of the document, it is deleted by that key like a table of
// the header: the same rows, without gathering or joining the rows' keys.
// The header is deleted last, by the filter itself, and the temporary tables
// are dropped at the end: every statement belongs to the caller's one
// transaction. Document and row keys are whole numbers.
//
// On SQLite a table is deleted by the keys of its parent drawn from the
// temporary table, each looked up in the table's index, and the temporary
// tables are keyed in the order of the document's columns:
//     DELETE FROM t WHERE (a, b) IN (SELECT a, b FROM selected parents)
// On PostgreSQL by a semi-join the server hashes:
//     DELETE FROM t WHERE EXISTS (SELECT 1 FROM selected parents WHERE link)
// and a table hanging on the rows of the document is deleted by a join of
// the rows themselves with the selected headers, when no table after it in
// the order given hangs on those rows: the rows are then still all there.
// Where a temporary table of the rows' keys is still needed it has neither a
// primary key nor DISTINCT (the server joins it by hashing), and every
// temporary table is analysed once filled, so that the server plans the
// joins on its true size. The rows deleted are the same.
class Cascata {
public:
    Cascata(QString testata, QList<TabellaDocumento> tabelle, QList<Giunzione> giunzioni = {});

    // `senzaOrfani`: the tables hanging on the document rows that the caller
    // found, in the same transaction, without a row lacking its row.
    QStringList Istruzioni(const FiltroCancellazione& filtro, const QStringList& senzaOrfani = {}) const;
    // The header and every table the purge deletes from.
    QStringList Tabelle() const;
    // The tables that hang on a table of the document other than its header.
    QList<TabellaDocumento> SuRighe() const;

private:
    // A table that others hang on, with the columns their links name.
    struct Padre {
        QString tabella;
        QStringList colonne;
    };

    // This cascade with each table of `senzaOrfani` that hangs on the rows
    // and carries the key of the document hung on the header by that key.
    Cascata PerDocumento(const QStringList& senzaOrfani) const;
    QList<Padre> Padri() const;
    // The temporary table of the selected keys of a parent and its filling;
    // `senzaChiave`: without a primary key, nor DISTINCT, for a hash join.
    QStringList IstruzioniSelezione(const Padre& padre, const FiltroCancellazione& filtro,
                                    bool senzaChiave = false) const;
    QString IstruzioneFiglia(const TabellaDocumento& tabella) const;
    // DELETE ... WHERE (link columns) IN (SELECT keys FROM selected parents).
    QString IstruzioneFigliaPerChiavi(const TabellaDocumento& tabella) const;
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
