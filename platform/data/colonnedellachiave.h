#pragma once

#include <QList>
#include <QVariant>

// The columns of a row that its first `chiave` columns decide: a header's
// columns, joined to each of its rows. Where a row's key equals the previous
// row's, no part of it Null, its columns from `chiave` up to `fino` are that
// row's values instead of being asked of the driver again, which on a server
// costs as much per value as the row's own columns.
struct ColonneDellaChiave {
    int chiave = 0;
    int fino = 0;

    // The values of a row of `n` columns: each read by `leggi(i)`, in order,
    // but those above when `precedente` (the row before, or null) has the key.
    template <typename Leggi>
    QList<QVariant> Riga(qsizetype n, const QList<QVariant>* precedente, Leggi&& leggi) const
    {
        QList<QVariant> riga;
        riga.reserve(n);
        bool stessa = false;
        for (qsizetype i = 0; i < n; ++i) {
            if (stessa && i < fino) {
                riga.append(precedente->at(i));
                continue;
            }
            riga.append(leggi(int(i)));
            if (i + 1 == chiave && precedente) stessa = StessaChiave(riga, *precedente);
        }
        return riga;
    }

private:
    bool StessaChiave(const QList<QVariant>& riga, const QList<QVariant>& precedente) const
    {
        for (int i = 0; i < chiave; ++i) {
            const QVariant& a = riga.at(i);
            const QVariant& b = precedente.at(i);
            if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull() || a != b) return false;
        }
        return true;
    }
};
