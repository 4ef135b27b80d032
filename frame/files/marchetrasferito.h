#pragma once

#include "platform/util/dialetto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class DbAzienda;

// The rows a run exported, to be marked `Trasferito` = "S" by key: exactly
// what went into the file. Each row keeps the description under which a
// report names it ("Anno:2004 Num.Rif.17").
class MarcheTrasferito {
public:
    // `colonne` are the key columns, `tipi` their literal type codes (TipoLungo, TipoTesto ...).
    MarcheTrasferito(QString tabella, QStringList colonne, QList<int> tipi);

    void Aggiungi(const QVariantList& chiave, const QString& descrizione);
    qsizetype Numero() const { return m_chiavi.size(); }
    const QStringList& Descrizioni() const { return m_descrizioni; }
    const QString& Tabella() const { return m_tabella; }

    // Runs the updates on the connection, grouped so that one statement marks
    // many rows (rows sharing every key column but the last, the last in an
    // IN list). The caller owns the transaction. Raises ErroreRuntime.
    void Esegui(DbAzienda& db, const QString& connessione, Dialetto dialetto) const;

private:
    QString m_tabella;
    QStringList m_colonne;
    QList<int> m_tipi;
    QList<QVariantList> m_chiavi;
    QStringList m_descrizioni;
};
