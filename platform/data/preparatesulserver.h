#pragma once

#include <QHash>
#include <QString>
#include <optional>

// `sql` with its placeholders "?" numbered as PostgreSQL's "$1", "$2"...,
// the texts, quoted names and comments left as they are; with the count of
// placeholders. None for a text this cannot number surely (a dollar sign
// anywhere, a text or comment left open).
struct SegnapostiNumerati {
    QString sql;
    int quanti = 0;
};
std::optional<SegnapostiNumerati> NumeraSegnaposti(const QString& sql);

// The statements a PostgreSQL session keeps prepared on the server under a
// name of its own (PREPARE), by their text with "?": those that go in a
// text with other commands, which the ODBC driver sends with their values
// written in and the server would otherwise parse and plan at every run.
// A text the server refused to prepare is remembered as such. It holds 512
// texts at most, emptied when full (the server keeps the statements of the
// texts forgotten, unused, until the session ends).
class PreparateSulServer {
public:
    // The EXECUTE of the statement prepared for `sql`, its values as "?";
    // an empty text when it cannot be prepared; none when it was not tried yet.
    std::optional<QString> Esecuzione(const QString& sql) const;
    // A name never given before in the session: a statement whose PREPARE
    // failed may still hold one.
    QString NuovoNome();
    // `sql`, with `valori` placeholders, prepared under `nome`.
    void Preparata(const QString& sql, const QString& nome, int valori);
    void Rifiutata(const QString& sql);
    // Forgets every text: the schema changed (the server keeps the old
    // statements, unused, until the session ends).
    void Svuota();

private:
    void Ricorda(const QString& sql, const QString& esecuzione);

    static constexpr qsizetype MassimoTesti = 512;
    QHash<QString, QString> m_esecuzioni;
    int m_numero = 0;
};
