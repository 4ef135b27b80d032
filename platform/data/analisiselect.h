#pragma once

#include <QList>
#include <QString>

// What a SELECT text says about the origin of its result columns: the items
// of its select list and the tables of its FROM clause, with their aliases.
// The recordset uses it to qualify columns by alias ("PianoConti1.RagSoc")
// and to know which table owns a column it must write back.
struct VoceSelect {
    enum Tipo { Tutte, TutteDellaTabella, Colonna, Espressione };
    Tipo tipo = Espressione;
    QString qualificatore;    // table or alias before the dot, when written
    QString colonna;          // column name of a plain column item
    bool rinominata = false;  // "... AS other name"
};

struct TabellaFrom {
    QString nome;   // empty for a subquery
    QString alias;  // the name the query uses for it (the table name when no alias)
};

struct AnalisiSelect {
    bool riuscita = false;  // false when the text is not a SELECT this analysis understands
    bool composta = false;  // DISTINCT, GROUP BY or UNION: its rows are not rows of its tables
    QList<VoceSelect> voci;
    QList<TabellaFrom> tabelle;
};

AnalisiSelect AnalizzaSelect(const QString& sql);
