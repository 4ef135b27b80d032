/*
 * Builds a map from table name to row count, carries it through plain text and back, and renders
 * the difference between two such maps as an Italian report. LeggiConteggi parses what
 * TestoConteggi writes, so the tab and newline separators must change in both together. The
 * functions share no state and work from their arguments alone.
 */
#include "tools/riepilogo/conteggi.h"

#include <QLocale>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

ConteggiTabelle ContaRighe(const QSqlDatabase& db)
{
    ConteggiTabelle conteggi;
    // QSql::Tables leaves views and system tables out of the list.
    for (const QString& tabella : db.tables(QSql::Tables)) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabella)) && q.next())
            conteggi.insert(tabella, q.value(0).toLongLong());
    }
    return conteggi;
}

QString TestoConteggi(const ConteggiTabelle& conteggi)
{
    QString testo;
    for (auto it = conteggi.cbegin(); it != conteggi.cend(); ++it)
        testo += it.key() + u'\t' + QString::number(it.value()) + u'\n';
    return testo;
}

ConteggiTabelle LeggiConteggi(const QString& testo, bool& ok)
{
    ConteggiTabelle conteggi;
    ok = true;
    // Skipping empty parts absorbs the final newline of the written text; empty text gives an
    // empty map with ok true.
    for (const QString& riga : testo.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList campi = riga.split(u'\t');
        bool numero = false;
        // Unless there are exactly two fields the conversion never runs, so numero stays false and
        // the whole text is rejected. Trimming lets "12\r" read as 12.
        const qlonglong righe = campi.size() == 2 ? campi.at(1).trimmed().toLongLong(&numero) : 0;
        if (!numero || campi.at(0).isEmpty()) {
            ok = false;
            return {};
        }
        conteggi.insert(campi.at(0), righe);
    }
    return conteggi;
}

QString RiepilogoModifiche(const ConteggiTabelle& prima, const ConteggiTabelle& dopo)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const auto numero = [&italiano](qlonglong n) { return italiano.toString(n); };
    const auto differenza = [&numero](qlonglong d) { return d > 0 ? u'+' + numero(d) : numero(d); };

    QStringList tabelle =
        QSet<QString>(prima.keyBegin(), prima.keyEnd()).unite(QSet<QString>(dopo.keyBegin(), dopo.keyEnd())).values();
    // The set has no fixed order, so sorting keeps the report's lines alphabetical.
    std::sort(tabelle.begin(), tabelle.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList righe;
    qlonglong totalePrima = 0;
    qlonglong totaleDopo = 0;
    int invariate = 0;
    int larghezza = 7;
    for (const QString& t : tabelle) larghezza = std::max(larghezza, int(t.size()));
    const auto riga = [larghezza](const QString& a, const QString& b, const QString& c, const QString& d) {
        return QStringLiteral("  %1 %2 %3 %4").arg(a, -larghezza).arg(b, 10).arg(c, 10).arg(d, 11);
    };
    for (const QString& t : tabelle) {
        // A table absent on one side reads as 0: a new one with 4 rows shows 0, 4, +4, while a new
        // empty one counts as unchanged.
        const qlonglong p = prima.value(t);
        const qlonglong d = dopo.value(t);
        // Summed before the skip below, so the totals cover unchanged tables too.
        totalePrima += p;
        totaleDopo += d;
        if (p == d) {
            ++invariate;
            continue;
        }
        righe << riga(t, numero(p), numero(d), differenza(d - p));
    }
    if (righe.isEmpty())
        return QStringLiteral("Nessuna tabella è cambiata (%1 tabelle, %2 righe).\n")
            .arg(tabelle.size())
            .arg(numero(totaleDopo));
    QString testo = QStringLiteral("Righe per tabella prima e dopo il lavoro:\n");
    testo +=
        riga(QStringLiteral("Tabella"), QStringLiteral("Prima"), QStringLiteral("Dopo"), QStringLiteral("Differenza"))
        + u'\n';
    testo += righe.join(u'\n') + u'\n';
    testo +=
        riga(QStringLiteral("Totale"), numero(totalePrima), numero(totaleDopo), differenza(totaleDopo - totalePrima))
        + u'\n';
    testo += QStringLiteral("Tabelle invariate: %1.\n").arg(invariate);
    return testo;
}
