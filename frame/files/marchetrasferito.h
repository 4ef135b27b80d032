#pragma once

#include "frame/core/contestoazienda.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariantList>

// The rows a run exported, to be marked `Trasferito` = "S" by key: exactly
// what went into the file. Each row keeps the description under which a
// report names it ("Anno:2004 Num.Rif.17"). The rows wait in a temporary file
// until they are marked, so that a run's memory does not grow with the rows it
// exports.
class MarcheTrasferito {
public:
    // `colonne` are the key columns, `tipi` their literal type codes (TipoLungo, TipoTesto ...).
    MarcheTrasferito(QString tabella, QStringList colonne, QList<int> tipi);

    // Raises ErroreRuntime when the temporary file cannot be written.
    void Aggiungi(const QVariantList& chiave, const QString& descrizione);
    qsizetype Numero() const { return m_numero; }
    // The descriptions of every row, in the order they were added.
    QStringList Descrizioni() const;
    const QString& Tabella() const { return m_tabella; }

    // Runs the updates on the company, grouped so that one statement marks
    // many rows (rows sharing every key column but the last, the last in an
    // IN list). The caller owns the transaction. Raises ErroreRuntime.
    void Esegui(const ContestoAzienda& contesto) const;

private:
    // Reads the rows back in order, handing each key and description to `azione`.
    template <typename Azione>
    void Rileggi(Azione azione) const;

    QString m_tabella;
    QStringList m_colonne;
    QList<int> m_tipi;
    qsizetype m_numero = 0;
    mutable QTemporaryFile m_righe;
};
