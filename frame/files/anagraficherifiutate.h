#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The master records an export refused (a customer, a row of a master
// table), each with the reason under which the movements that need it are
// held back ("cliente 06 01 000001 non trasferito"): a package must never
// receive a movement whose master record it did not receive. A record is
// keyed by its table and its key columns; codes compare without regard to
// case, as they do in the database.
class AnagraficheRifiutate {
public:
    void Aggiungi(const QStringList& chiave, const QString& motivo);
    // The reason of the first of `chiavi` that was refused; nothing when none was.
    std::optional<QString> Motivo(const QList<QStringList>& chiavi) const;
    bool Vuoto() const { return m_motivi.isEmpty(); }

private:
    QHash<QString, QString> m_motivi;
};
