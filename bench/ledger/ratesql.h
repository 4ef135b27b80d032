#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class DbAzienda;

// What the plain SQL of the benchmark reads of a payment code, once per run.
struct TerminiSql {
    QString pagTipo;
    QString decorrenza;   // "F": the due dates count from the end of the document's month
    QString periodicita;  // "M" months, "G" days, "A" days per instalment (Periodo1...)
    int numScad = 0;
    int numGGMM = 0;
    QList<int> periodi;         // from index 0: instalment 1
    QList<double> percentuali;  // 0: an equal share
};

// The payment terms of the company by upper-case code.
QHash<QString, TerminiSql> LeggiTerminiSql(DbAzienda& db, const QString& conn);

struct RataSql {
    QDate data;
    double importo = 0;
};

// The customer's two excluded months (0: none) and the day of the next month
// a due date in each moves to (0: none), as its account gives them.
struct MesiEsclusiSql {
    int mese1 = 0;
    int mese2 = 0;
    int giorno1 = 0;
    int giorno2 = 0;
};

// The instalments of a document of `totale` under `termini` (terms without a
// fixed day), worked out plainly: at least one; amounts by percentage (equal
// shares where none is given), rounded to the cent, the rest on the last; due
// dates by the spacing, counted from the document date or the end of its
// month. A due date in one of the customer's excluded months moves once into
// the next month, to the customer's day of it when there is one (a day past
// the month's end running on into the month after); after a move to such a
// day the next due date is counted from the date before the move.
QList<RataSql> RateSql(const TerminiSql& termini, const QDate& dataDoc, double totale,
                       const MesiEsclusiSql& esclusi = {});
