#pragma once

#include "platform/data/catalogo.h"
#include "platform/util/dialetto.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

// One open company database: the Qt SQL connection, its dialect, its
// catalogue, its transaction level and the statements it keeps prepared.
// Recordsets, statements and transactions of the connection all go through
// it, so that one transaction covers them all.
class Connessione {
public:
    Connessione(QSqlDatabase db, Dialetto dialetto);
    ~Connessione();
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;

    const QString& Nome() const { return m_nome; }
    Dialetto DialettoConn() const { return m_dialetto; }
    const QSqlDatabase& Database() const { return m_db; }
    Catalogo& CatalogoConn() { return m_catalogo; }

    // Runs a SELECT, forward only, numbers read exactly.
    QSqlQuery Seleziona(const QString& sql);
    // Runs a statement as written; returns the records it affected.
    long Esegui(const QString& sql);
    // Runs a statement with placeholders, kept prepared for the next call with the same text.
    long EseguiConValori(const QString& sql, const QList<QVariant>& valori);
    // The first row of a SELECT with placeholders, as the driver gives it; empty when there is none.
    QList<QVariant> LeggiRiga(const QString& sql, const QList<QVariant>& valori);

    // Attaches another SQLite database file (once) and returns its alias.
    QString Allega(const QString& file);

    void Inizia();
    void Conferma();
    void Annulla();
    int Livello() const { return m_livello; }

private:
    template <typename Azione> auto Protetta(Azione azione);
    QSqlQuery& Preparata(const QString& sql);
    void Comando(const QString& sql);
    bool TransazioneGiaAnnullata();

    QString m_nome;
    QSqlDatabase m_db;
    Dialetto m_dialetto;
    Catalogo m_catalogo;
    int m_livello = 0;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_preparate;
    QHash<QString, QString> m_allegati;  // file -> alias
};
