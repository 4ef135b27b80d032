/*
 * Compares the wanted table with what PezziMancanti reports and returns quietly unless it is
 * listed there, ignoring case. Otherwise it throws, with the upgrade command ready to type in the
 * message.
 */
#include "frame/upgrade/richieditabella.h"

#include "frame/upgrade/pezziazienda.h"
#include "platform/data/erroridb.h"
#include "platform/util/errore.h"

void RichiediTabella(const QSqlDatabase& db, Dialetto dialetto, const QString& tabella)
{
    for (const PezzoAzienda& p : PezziMancanti(db, dialetto)) {
        // Indexes and statistics come in the same list, so the kind is tested as well as the name.
        if (p.tipo != PezzoAzienda::Tipo::Tabella || p.nome.compare(tabella, Qt::CaseInsensitive) != 0) continue;
        // The quotes keep a path with blanks a single argument of the command.
        const QString azienda = dialetto == Dialetto::Sqlite
                                    ? QLatin1Char('"') + db.databaseName() + QLatin1Char('"')
                                    : QStringLiteral("\"ODBC;<stringa di connessione dell'azienda>\"");
        throw ErroreRuntime(
            ErroriDb::TabellaInesistente,
            QStringLiteral("L'azienda è stata creata da una versione precedente del programma e non ha la tabella %1 "
                           "(%2). Aggiornarla, con nessun programma aperto sull'azienda, con il comando:\n%3 %4\n"
                           "e rieseguire il lavoro.")
                .arg(p.nome, p.scopo, ComandoAggiornamento(), azienda));
    }
}
