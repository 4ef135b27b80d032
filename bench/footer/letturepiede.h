#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The reads the footer calculator makes for an invoice, as plain queries
// prepared once on a connection: the header with its masters, the stamp
// table, the rows with their VAT codes and the expense rows with their VAT
// codes and expense masters, every column read by index. For the benches
// that time the footer, or a run that computes it, against plain SQL.
class LetturePiede {
public:
    LetturePiede(const QSqlDatabase& db, int anno);
    // Reads the invoice `numero` of the year; returns the number of values read.
    qint64 Leggi(int numero);

private:
    // One query prepared once, run with the invoice's number bound where it takes one.
    class Lettura {
    public:
        Lettura(const QSqlDatabase& db, const QString& sql);
        qint64 Leggi(int numero);

    private:
        QSqlQuery m_q;
        bool m_perFattura;  // whether the query takes the invoice's number
        int m_colonne = -1;
    };

    Lettura m_testa, m_bolli, m_righe, m_spese;
};
