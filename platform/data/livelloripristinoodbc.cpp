#include "platform/data/livelloripristinoodbc.h"

#include "platform/data/attributiodbc.h"
#include "platform/data/erroridb.h"

#include <QSqlDatabase>
#include <QSqlQuery>

QString ConLivelloRipristinoOdbc(const QString& stringa)
{
    bool postgres = false;
    for (const AttributoOdbc& a : AttributiOdbc(stringa)) {
        // The protocol and its level, under its name or the driver's short one.
        if (a.nome == QLatin1String("PROTOCOL") || a.nome == QLatin1String("A1")) return stringa;
        if (a.nome == QLatin1String("DRIVER")) postgres = DriverPostgres(a.valore);
    }
    if (!postgres) return stringa;
    return ConAttributoOdbc(stringa, QStringLiteral("Protocol=7.4-0"));
}

// A driver set to roll the whole transaction back on an error goes on after
// a failed statement as if nothing had happened, with the transaction's
// earlier work silently gone: the mark set before the failure tells it apart
// from one that undoes the statement only. Such an opening is refused, since
// no code of the program could trust a transaction on it.
bool DriverRipristinaIstruzione(QSqlDatabase& db)
{
    if (!db.transaction()) return false;
    bool prosegue = false;
    bool transazioneIntatta = false;
    {
        QSqlQuery prova(db);
        prova.exec(QStringLiteral("SELECT set_config('cardello.prova_ripristino', 'si', true)"));
        // A statement that fails on purpose, saying so in the server's log.
        prosegue =
            !prova.exec(QStringLiteral("SELECT CAST('cardello: prova del ripristino di un''istruzione' AS INTEGER)"))
            && prova.exec(QStringLiteral("SELECT 1")) && prova.next();
        transazioneIntatta = prosegue
                             && prova.exec(QStringLiteral("SELECT current_setting('cardello.prova_ripristino', true)"))
                             && prova.next() && prova.value(0).toString() == QLatin1String("si");
    }
    db.rollback();
    if (prosegue && !transazioneIntatta) {
        db.close();
        throw ErroreRuntime(ErroriDb::ConnessioneFallita,
                            QStringLiteral("Il driver ODBC di PostgreSQL è impostato per annullare l'intera "
                                           "transazione a ogni errore (Protocol=7.4-1): così il lavoro già fatto "
                                           "andrebbe perso senza avviso. Togliere l'impostazione dalla stringa di "
                                           "connessione o dall'origine dati, oppure impostare Protocol=7.4-0 o "
                                           "7.4-2."),
                            QStringLiteral("DbAzienda"));
    }
    return prosegue;
}
