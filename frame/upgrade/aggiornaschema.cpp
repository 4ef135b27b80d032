/*
 * Builds the elements an open company lacks by picking their statements out of the program's own
 * schema and running them in one transaction. The work goes in two passes: the first turns the
 * missing elements into definitions, kept in the same order, and checks the tables they need; the
 * second runs them. A failure travels as an exception up to the entry function, which rolls back
 * and passes it on. The connection must come with no transaction under way, since this code begins
 * and ends its own.
 */
#include "frame/upgrade/aggiornaschema.h"

#include "frame/upgrade/pezziazienda.h"
#include "platform/data/erroridb.h"
#include "platform/util/errore.h"
#include "schema/schema.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

const QString FonteAggiornaSchema = QStringLiteral("AggiornaSchema");

// The statements of the schema that make one table, index or set of
// statistics, and for an index or statistics the table they go on.
struct Definizione {
    // In schema order, which is also the order they run in; a table may have both its CREATE TABLE
    // and its COMMENT ON TABLE.
    QStringList istruzioni;
    // Empty for a table and for the menu schema, which makes AggiornaSchema skip the check that
    // the table exists.
    QString tabella;
};

// The pattern that recognises an element's statements; for an index or statistics its first group
// captures the table. White space must follow a table's name, so a longer name that merely begins
// with it does not match. The menu schema must not be passed here: it would get the index pattern.
QString ModelloDefinizione(const PezzoAzienda& pezzo)
{
    const QString nome = QRegularExpression::escape(pezzo.nome);
    switch (pezzo.tipo) {
    case PezzoAzienda::Tipo::Tabella:
        return QStringLiteral("^(?:CREATE\\s+TABLE|COMMENT\\s+ON\\s+TABLE)\\s+\"?%1\"?\\s").arg(nome);
    case PezzoAzienda::Tipo::Statistiche:
        return QStringLiteral("^CREATE\\s+STATISTICS\\s+%1\\s.*\\sFROM\\s+\"?(\\w+)\"?$").arg(nome);
    case PezzoAzienda::Tipo::Indice:
    case PezzoAzienda::Tipo::SchemaMenu: break;
    }
    return QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+%1\\s+ON\\s+\"?(\\w+)\"?").arg(nome);
}

Definizione DefinizioneDi(const QStringList& schema, const PezzoAzienda& pezzo)
{
    const QRegularExpression crea(ModelloDefinizione(pezzo), QRegularExpression::CaseInsensitiveOption);
    Definizione d;
    for (const QString& istruzione : schema) {
        const auto m = crea.match(istruzione);
        if (!m.hasMatch()) continue;
        d.istruzioni << istruzione;
        // The pattern of a table has no group to capture.
        if (pezzo.tipo != PezzoAzienda::Tipo::Tabella) d.tabella = m.captured(1);
    }
    // An element listed in PezziAzienda that the schema does not define stops the upgrade here,
    // before the first write.
    if (d.istruzioni.isEmpty()) {
        throw ErroreRuntime(0, QStringLiteral("Lo schema del programma non definisce %1").arg(pezzo.nome),
                            FonteAggiornaSchema);
    }
    // Statistics are filled by the next ANALYZE: the autovacuum may be long in
    // coming to a large table that changes little, so the upgrade runs it.
    if (pezzo.tipo == PezzoAzienda::Tipo::Statistiche) d.istruzioni << QStringLiteral("ANALYZE ") + d.tabella;
    return d;
}

// The error keeps the number ErroreIstruzione gave it, so that a caller can still tell the kinds
// of failure apart; the text gains the name of the element.
void Esegui(QSqlDatabase& db, Dialetto dialetto, const QString& istruzione, const QString& pezzo)
{
    QSqlQuery q(db);
    if (q.exec(istruzione)) return;
    const ErroreRuntime e = ErroreIstruzione(q, dialetto, FonteAggiornaSchema);
    throw ErroreRuntime(e.numero(), QStringLiteral("Impossibile aggiungere %1: %2").arg(pezzo, e.descrizione()),
                        FonteAggiornaSchema);
}

// The transaction: on SQLite begun as a writer, so that the busy wait applies.
void Inizia(QSqlDatabase& db, Dialetto dialetto)
{
    if (dialetto == Dialetto::Sqlite) {
        Esegui(db, dialetto, QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("gli elementi mancanti"));
    } else if (!db.transaction()) {
        throw ErroreConnessione(db.lastError(), dialetto, FonteAggiornaSchema);
    }
}

// Called inside the try of AggiornaSchema: on SQLite a COMMIT refused because the file is busy
// leaves the transaction open, and the rollback there ends it.
void Conferma(QSqlDatabase& db, Dialetto dialetto)
{
    if (dialetto == Dialetto::Sqlite) {
        Esegui(db, dialetto, QStringLiteral("COMMIT"), QStringLiteral("gli elementi mancanti"));
    } else if (!db.commit()) {
        throw ErroreConnessione(db.lastError(), dialetto, FonteAggiornaSchema);
    }
}

// The outcome is ignored: after a failure, the error already on its way out is the one the user
// must see.
void Annulla(QSqlDatabase& db, Dialetto dialetto)
{
    if (dialetto == Dialetto::Sqlite) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    } else {
        db.rollback();
    }
}

// What is being done to an element and what it is for, and what was done, for the user.
QString InCorso(const PezzoAzienda& pezzo, const QString& tabella)
{
    switch (pezzo.tipo) {
    case PezzoAzienda::Tipo::Tabella:
        return QStringLiteral("Aggiunta della tabella %1 (%2)...").arg(pezzo.nome, pezzo.scopo);
    case PezzoAzienda::Tipo::Indice:
        return QStringLiteral("Aggiunta dell'indice %1 sulla tabella %2 (%3)...").arg(pezzo.nome, tabella, pezzo.scopo);
    case PezzoAzienda::Tipo::Statistiche:
        return QStringLiteral("Aggiunta delle statistiche %1 sulla tabella %2 (%3)...")
            .arg(pezzo.nome, tabella, pezzo.scopo);
    case PezzoAzienda::Tipo::SchemaMenu: break;
    }
    return QStringLiteral("Rinomina dello schema menu in %1 (%2)...").arg(pezzo.nome, pezzo.scopo);
}

QString Fatto(const PezzoAzienda& pezzo, const QString& tabella)
{
    switch (pezzo.tipo) {
    case PezzoAzienda::Tipo::Tabella: return QStringLiteral("Aggiunta la tabella %1 (%2)").arg(pezzo.nome, pezzo.scopo);
    case PezzoAzienda::Tipo::Indice:
        return QStringLiteral("Aggiunto l'indice %1 sulla tabella %2 (%3)").arg(pezzo.nome, tabella, pezzo.scopo);
    case PezzoAzienda::Tipo::Statistiche:
        return QStringLiteral("Aggiunte le statistiche %1 sulla tabella %2 (%3)").arg(pezzo.nome, tabella, pezzo.scopo);
    case PezzoAzienda::Tipo::SchemaMenu: break;
    }
    return QStringLiteral("Rinominato lo schema menu in %1 (%2)").arg(pezzo.nome, pezzo.scopo);
}

}  // namespace

QStringList AggiornaSchema(QSqlDatabase& db, Dialetto dialetto, const std::function<void(const QString&)>& avanza)
{
    // Outside the try: when the transaction does not start there is nothing to roll back.
    Inizia(db, dialetto);
    QStringList aggiunti;
    try {
        // Looked up inside the transaction: on SQLite the write lock is already held, so no other
        // program can add an element between this look and the statements below.
        const QList<PezzoAzienda> mancanti = PezziMancanti(db, dialetto);
        if (mancanti.isEmpty()) {
            Annulla(db, dialetto);
            return {};
        }
        // Every element's statements and table are found before anything is written.
        const QStringList schema = IstruzioniSchemaAzienda(dialetto);
        const QSet<QString> presenti = OggettiAzienda(db, dialetto);
        QList<Definizione> definizioni;
        for (const PezzoAzienda& p : mancanti) {
            if (p.tipo == PezzoAzienda::Tipo::SchemaMenu) {
                // The rename has no text in the schema to look up. Its entry still goes in the
                // list, because the loop that writes pairs `definizioni` and `mancanti` by index.
                definizioni << Definizione{{QStringLiteral("ALTER SCHEMA menu RENAME TO velmenu")}, {}};
                continue;
            }
            definizioni << DefinizioneDi(schema, p);
            const QString& tabella = definizioni.last().tabella;
            // A table that this same run creates counts as present, though `presenti` does not
            // have it yet. This relies on PezziAzienda listing a table before its indexes, as with
            // DdtCaricati and DdtCaricati_File.
            const bool creata = std::any_of(mancanti.begin(), mancanti.end(), [&](const PezzoAzienda& t) {
                return t.tipo == PezzoAzienda::Tipo::Tabella && t.nome.compare(tabella, Qt::CaseInsensitive) == 0;
            });
            if (!tabella.isEmpty() && !creata && !presenti.contains(tabella.toLower())) {
                throw ErroreRuntime(
                    ErroriDb::TabellaInesistente,
                    QStringLiteral("Impossibile aggiungere %1 %2: l'azienda non ha la tabella %3. "
                                   "L'azienda non è stata modificata.")
                        .arg(p.tipo == PezzoAzienda::Tipo::Statistiche ? QStringLiteral("le statistiche")
                                                                       : QStringLiteral("l'indice"),
                             p.nome, tabella),
                    FonteAggiornaSchema);
            }
        }
        const bool nuoveTabelle = std::any_of(mancanti.begin(), mancanti.end(), [](const PezzoAzienda& p) {
            return p.tipo == PezzoAzienda::Tipo::Tabella;
        });
        // Before the loop, so that the collation is in place when the new tables are created, and
        // in the same transaction, so that a later failure takes it back too.
        if (dialetto == Dialetto::Postgres && nuoveTabelle) {
            Esegui(db, dialetto, IstruzioneCollazione(), QStringLiteral("ci"));
        }
        for (qsizetype i = 0; i < mancanti.size(); ++i) {
            const PezzoAzienda& p = mancanti.at(i);
            const QString& tabella = definizioni.at(i).tabella;
            if (avanza) avanza(InCorso(p, tabella));
            for (const QString& istruzione : definizioni.at(i).istruzioni) Esegui(db, dialetto, istruzione, p.nome);
            // These lines reach the caller after the commit; on a failure they are lost with the
            // exception.
            aggiunti << Fatto(p, tabella);
        }
        Conferma(db, dialetto);
    } catch (...) {
        // Catches everything, so that an exception thrown by `avanza` also rolls back.
        Annulla(db, dialetto);
        throw;
    }
    return aggiunti;
}
