#pragma once

#include "jobs/purge/run/filtro.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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

// What a purge run found out in its own transaction, other writers kept off
// its tables, for its statements to count on.
struct Verifiche {
    // The tables of the document none of whose rows lacks the row of the
    // table it hangs on (its orphan rows were looked for and found none, or
    // deleted in the same transaction).
    QStringList senzaOrfani;
    // The value of a SELECT COUNT(*) run in the transaction; empty: nothing
    // is counted.
    std::function<long long(const QString& sql)> conta;
};

// A table joined to the header so that the filter can test its columns.
struct Giunzione {
    QString tabella;
    QString colonnaTestata;
    QString colonna;
};

// The delete statements of a purge: one per table of the document, in the
// order given, then the header, deleted last by the filter itself; every
// statement belongs to the caller's one transaction. A table that hangs on
// the rows of the document is reached through a row in place when the purge
// starts, as a join through the rows would reach it: a level row whose row is
// gone stays. Document and row keys are whole numbers.
//
// What the caller verified (Verifiche) lets a table go the shortest way that
// deletes the same rows:
// - by the span of years, like the header's years, when none of its rows
//   nor of the tables between it and the header lacks its parent row, and
//   the filter leaves out no header of the span (counted): every row of the
//   table in the span then belongs to a selected document;
// - otherwise, for a table hanging on the rows that carries the key of the
//   document and has no row lacking its row, by that key like a table of the
//   header, without gathering or joining the rows' keys;
// - otherwise by the keys of its parent gathered once into a temporary table
//   (the selected headers, and the rows of those headers that other tables
//   hang on), dropped at the end.
// On SQLite a table is deleted by those keys looked up in its index, the
// temporary tables keyed in the order of the document's columns:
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

    QStringList Istruzioni(const FiltroCancellazione& filtro, const Verifiche& verifiche = {}) const;
    // The header and every table the purge deletes from.
    QStringList Tabelle() const;
    // The tables of the document other than the header, in the order given.
    const QList<TabellaDocumento>& TabelleDocumento() const { return m_tabelle; }

private:
    // A table that others hang on, with the columns their links name.
    struct Padre {
        QString tabella;
        QStringList colonne;
    };

    // The statements without the span of years: the tables of `senzaOrfani`
    // that hang on the rows by the document's key, the others by the keys.
    QStringList IstruzioniPerChiavi(const FiltroCancellazione& filtro, const QStringList& senzaOrfani) const;
    // This cascade with each table of `senzaOrfani` that hangs on the rows
    // and carries the key of the document hung on the header by that key.
    Cascata PerDocumento(const QStringList& senzaOrfani) const;
    // The column of `tabella` that holds the header's `colonna`, through the
    // links up to the header; empty when there is none.
    QString ColonnaDellaTestata(const TabellaDocumento& tabella, const QString& colonna) const;
    // Whether the table and those between it and the header are all in `senzaOrfani`.
    bool CatenaSenzaOrfani(const TabellaDocumento& tabella, const QStringList& senzaOrfani) const;
    // SELECT COUNT(*) of the headers in the span of years the filter leaves out.
    QString IstruzioneEscluse(const FiltroCancellazione& filtro) const;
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
