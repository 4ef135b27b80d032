/*
 * Builds the SQL text that updates, inserts, deletes or rereads rows of a table, leaving a "?" for
 * each value and never seeing the values. Table and column names go through SqlDialetto so they
 * are quoted for the dialect, and the statements aimed at one row end with the same key condition,
 * so their key values are bound last. Inserting one row is the case of one list in the function
 * that inserts many. Note sits on top and keeps UPDATE and INSERT texts, calling the free
 * functions only for a set of columns it has not met.
 */
#include "platform/data/istruzioniriga.h"

#include "platform/data/sqldialetto.h"

#include <QString>

namespace IstruzioniRiga {

namespace {

// Each statement is built in one text, without a list of parts to join: a
// loop writing rows builds one per row.
void Nome(QString& testo, Dialetto dialetto, const Tabella& tabella, int colonna)
{
    SqlDialetto::AggiungiIdentificatore(testo, dialetto, tabella.colonne[colonna].nome);
}

// The key columns come in the order of tabella.chiave, and the key values must be bound in that
// order. A key of columns 0 and 3 gives two comparisons joined by AND. The table needs at least
// one key column, or the text would end at WHERE.
void CondizioneChiave(QString& testo, Dialetto dialetto, const Tabella& tabella)
{
    testo += QLatin1String(" WHERE ");
    for (qsizetype i = 0; i < tabella.chiave.size(); ++i) {
        if (i > 0) testo += QLatin1String(" AND ");
        Nome(testo, dialetto, tabella, tabella.chiave[i]);
        testo += QLatin1String(" = ?");
    }
}

}  // namespace

QString Aggiorna(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    QString testo;
    // Only an estimate to spare reallocations: a longer text still fits, because QString grows.
    // Two columns and one key column reserve 64 + 24 * 3 = 136 characters.
    testo.reserve(64 + 24 * (colonne.size() + tabella.chiave.size()));
    testo += QLatin1String("UPDATE ") + SqlDialetto::Identificatore(dialetto, tabella.nome) + QLatin1String(" SET ");
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        if (i > 0) testo += QLatin1String(", ");
        Nome(testo, dialetto, tabella, colonne[i]);
        testo += QLatin1String(" = ?");
    }
    CondizioneChiave(testo, dialetto, tabella);
    return testo;
}

QString Inserisci(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    // The one row writes every column, so it takes the ready-made group of placeholders and never
    // holds DEFAULT.
    return InserisciRighe(dialetto, tabella, colonne, {colonne});
}

QString InserisciRighe(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne,
                       const QList<QList<int>>& scritte)
{
    const QString nomeTabella = SqlDialetto::Identificatore(dialetto, tabella.nome);
    // With no columns a list of names would be empty, so this form is used instead; it inserts a
    // single row however many lists `scritte` holds.
    if (colonne.isEmpty()) return QStringLiteral("INSERT INTO ") + nomeTabella + QStringLiteral(" DEFAULT VALUES");
    QString tutte = QStringLiteral("(");
    // The group for a row that writes every column, "(?, ?, ?)" for three, is made once and
    // appended for each such row.
    for (qsizetype i = 0; i < colonne.size(); ++i) tutte += i > 0 ? QLatin1String(", ?") : QLatin1String("?");
    tutte += u')';
    QString testo;
    testo.reserve(64 + 24 * colonne.size() + scritte.size() * (tutte.size() + 2));
    testo += QLatin1String("INSERT INTO ") + nomeTabella + QLatin1String(" (");
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        if (i > 0) testo += QLatin1String(", ");
        Nome(testo, dialetto, tabella, colonne[i]);
    }
    testo += QLatin1String(") VALUES ");
    for (qsizetype r = 0; r < scritte.size(); ++r) {
        if (r > 0) testo += QLatin1String(", ");
        // The comparison also looks at the order; a row listing the same columns in another order
        // goes the longer way below and gets the same text.
        if (scritte[r] == colonne) {
            testo += tutte;
            continue;
        }
        testo += u'(';
        for (qsizetype i = 0; i < colonne.size(); ++i) {
            if (i > 0) testo += QLatin1String(", ");
            // With columns 0, 2, 5 and a row that writes 0 and 5, this gives "(?, DEFAULT, ?)":
            // that row binds two values, not three.
            testo += scritte[r].contains(colonne[i]) ? QLatin1String("?") : QLatin1String("DEFAULT");
        }
        testo += u')';
    }
    return testo;
}

QString Elimina(Dialetto dialetto, const Tabella& tabella)
{
    QString testo = QStringLiteral("DELETE FROM ") + SqlDialetto::Identificatore(dialetto, tabella.nome);
    CondizioneChiave(testo, dialetto, tabella);
    return testo;
}

QString Rileggi(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    QString testo = QStringLiteral("SELECT ");
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        if (i > 0) testo += QLatin1String(", ");
        Nome(testo, dialetto, tabella, colonne[i]);
    }
    testo += QLatin1String(" FROM ") + SqlDialetto::Identificatore(dialetto, tabella.nome);
    CondizioneChiave(testo, dialetto, tabella);
    return testo;
}

const QString& Note::Aggiorna(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    return Trova(false, dialetto, tabella, colonne);
}

const QString& Note::Inserisci(Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    return Trova(true, dialetto, tabella, colonne);
}

// The table is recognised by its address, so it must stay in place while the entry is kept. The
// dialect is not compared: one Note must be used with one dialect. The returned reference holds
// only until the next call that adds an entry, which may move or clear the vector.
const QString& Note::Trova(bool inserimento, Dialetto dialetto, const Tabella& tabella, const QList<int>& colonne)
{
    for (const Voce& voce : m_voci) {
        if (voce.tabella == &tabella && voce.inserimento == inserimento && voce.colonne == colonne) return voce.sql;
    }
    // A query writes few sets of columns; one that keeps changing them starts over.
    constexpr size_t Massimo = 32;
    if (m_voci.size() >= Massimo) m_voci.clear();
    QString sql = inserimento ? IstruzioniRiga::Inserisci(dialetto, tabella, colonne)
                              : IstruzioniRiga::Aggiorna(dialetto, tabella, colonne);
    m_voci.push_back({&tabella, inserimento, colonne, std::move(sql)});
    return m_voci.back().sql;
}

}  // namespace IstruzioniRiga
