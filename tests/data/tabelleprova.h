#pragma once

#include "tests/support/erroredi.h"
#include "tests/support/sumotore.h"

#include <QSqlQuery>
#include <QVariant>

// A document header and its rows: the join repeats Anno, NumRif and Note,
// so that every test over it shows which table a column comes from.
inline const char* const DdlDocumenti =
    "CREATE TABLE Testa (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, Tipo VARCHAR(1) COLLATE NOCASE,"
    " Cliente VARCHAR(20) COLLATE NOCASE, Note VARCHAR(60) COLLATE NOCASE, DataDoc DATE, Ora TIMESTAMP,"
    " Totale NUMERIC(19,4), Stato VARCHAR(1) COLLATE NOCASE, PRIMARY KEY (Anno, NumRif));"
    "CREATE TABLE Righe (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, RigDet INTEGER NOT NULL,"
    " Articolo VARCHAR(20) COLLATE NOCASE, Note VARCHAR(60) COLLATE NOCASE, Qta DOUBLE PRECISION DEFAULT 0,"
    " Prezzo NUMERIC(19,4) DEFAULT 0, Nota TEXT COLLATE NOCASE, PRIMARY KEY (Anno, NumRif, RigDet));"
    "INSERT INTO Testa (Anno, NumRif, Tipo, Cliente, Note) VALUES (2024, 1, 'F', 'C1', 'testa uno');"
    "INSERT INTO Testa (Anno, NumRif, Tipo, Cliente, Note) VALUES (2024, 2, 'N', 'C2', 'testa due');"
    "INSERT INTO Righe (Anno, NumRif, RigDet, Articolo, Note, Qta, Prezzo) VALUES (2024, 1, 1, 'A1', 'riga 1', 2, "
    "10.5);"
    "INSERT INTO Righe (Anno, NumRif, RigDet, Articolo, Note, Qta, Prezzo) VALUES (2024, 1, 2, 'A2', 'riga 2', 3, "
    "1.25)";

// Base of the data tests: a fresh database with the documents above.
class SuDocumenti : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        if (IsSkipped()) return;
        Prova().Applica(QString::fromUtf8(DdlDocumenti));
    }

    // One value read with plain SQL, past the data layer.
    QVariant Leggi(const QString& sql)
    {
        QSqlQuery q(Db().Database(Conn()));
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(sql) || !q.next()) return QStringLiteral("<nessuna riga>");
        return q.value(0);
    }
};
