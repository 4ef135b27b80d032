#include "platform/data/erroridb.h"

#include "platform/data/diagnosticaodbc.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QString TestoErrore(const QSqlError& errore)
{
    QString testo = errore.databaseText().trimmed();
    if (testo.isEmpty()) testo = errore.text().trimmed();
    return testo;
}

// The failures a user can put right without the engine's words get an
// Italian text; the others keep the driver's text.
QString TestoPerUtente(long numero, Dialetto dialetto, const QString& testoDriver)
{
    const bool file = dialetto == Dialetto::Sqlite;
    switch (numero) {
    case ErroriDb::DiscoPieno:
        return file ? QStringLiteral(
                   "Spazio su disco esaurito: impossibile scrivere il file dell'azienda. Liberare "
                   "spazio sul disco e ripetere l'operazione")
                    : QStringLiteral(
                        "Spazio su disco esaurito sul server del database: impossibile scrivere i dati "
                        "dell'azienda. Liberare spazio sul server e ripetere l'operazione");
    case ErroriDb::ErroreDisco:
        return QStringLiteral(
            "Errore di lettura o scrittura sul disco del file dell'azienda (spazio esaurito o disco "
            "non raggiungibile): liberare spazio o controllare il disco e ripetere l'operazione");
    case ErroriDb::SolaLettura:
        return file ? QStringLiteral(
                   "Il file dell'azienda non può essere scritto (sola lettura): controllare i "
                   "permessi del file e della sua cartella e ripetere l'operazione")
                    : QStringLiteral(
                        "Il database dell'azienda non può essere scritto (sola lettura): controllare i "
                        "permessi dell'utente sul server e ripetere l'operazione");
    case ErroriDb::FileNonTrovato:
        // SQLite cannot open the file or a file beside it (its journals): a
        // network mount gone or refusing, a folder that cannot be reached.
        if (!file) return testoDriver;
        return QStringLiteral(
            "Impossibile aprire il file dell'azienda: controllare che la sua cartella (o l'unità di rete su cui si "
            "trova) sia raggiungibile e che si abbiano i permessi di lettura e scrittura sul file e sulla cartella, "
            "poi ripetere l'operazione");
    case ErroriDb::DatiBloccati:
        if (dialetto == Dialetto::Sqlite) return QStringLiteral("Database bloccato da un altro programma");
        return QStringLiteral("Dati bloccati da un altro utente");
    default: return testoDriver;
    }
}

// SQLite reports extended result codes; the primary code is the low byte.
long NumeroSqlite(int esteso, const QString& testo)
{
    constexpr int VincoloChiavePrimaria = 1555;
    constexpr int VincoloUnico = 2067;
    if (esteso == VincoloChiavePrimaria || esteso == VincoloUnico) return ErroriDb::ChiaveDuplicata;
    switch (esteso & 0xff) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        return ErroriDb::DatiBloccati;
    case 8:  // SQLITE_READONLY
        return ErroriDb::SolaLettura;
    case 13:  // SQLITE_FULL
        return ErroriDb::DiscoPieno;
    case 10:  // SQLITE_IOERR, with a full disk among its causes
        return ErroriDb::ErroreDisco;
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return ErroriDb::FormatoNonRiconosciuto;
    case 14:  // SQLITE_CANTOPEN
        return ErroriDb::FileNonTrovato;
    case 1:  // SQLITE_ERROR: the message tells a missing table apart
        if (testo.startsWith(QLatin1String("no such table"))) return ErroriDb::TabellaInesistente;
        return ErroriDb::Generico;
    default: return ErroriDb::Generico;
    }
}

long NumeroSqlite(const QSqlError& errore)
{
    bool ok = false;
    const int esteso = errore.nativeErrorCode().toInt(&ok);
    if (!ok) return ErroriDb::Generico;
    return NumeroSqlite(esteso, errore.databaseText());
}

long NumeroOdbc(const DiagnosticaOdbc& diagnostica, Dialetto dialetto)
{
    const QString& stato = diagnostica.statoSql;
    if (dialetto == Dialetto::SqlServer) {
        switch (diagnostica.codiceNativo) {
        case 2627:
        case 2601: return ErroriDb::ChiaveDuplicata;
        case 1205:
        case 1222: return ErroriDb::DatiBloccati;
        case 208: return ErroriDb::TabellaInesistente;
        default: break;
        }
    }
    if (stato == QLatin1String("23505")) return ErroriDb::ChiaveDuplicata;
    if (stato == QLatin1String("53100")) return ErroriDb::DiscoPieno;
    if (stato == QLatin1String("25006")) return ErroriDb::SolaLettura;
    if (stato == QLatin1String("40001")) return ErroriDb::DatiModificati;
    if (stato == QLatin1String("40P01") || stato == QLatin1String("55P03")) return ErroriDb::DatiBloccati;
    if (stato == QLatin1String("42P01") || stato == QLatin1String("42S02")) return ErroriDb::TabellaInesistente;
    if (stato.startsWith(QLatin1String("28"))) return ErroriDb::AccessoNegato;
    if (stato.startsWith(QLatin1String("08"))) return ErroriDb::ConnessioneFallita;
    return ErroriDb::Generico;
}

}  // namespace

ErroreRuntime ErroreIstruzione(const QSqlQuery& query, Dialetto dialetto, const QString& fonte)
{
    const QSqlError errore = query.lastError();
    const long numero =
        dialetto == Dialetto::Sqlite ? NumeroSqlite(errore) : NumeroOdbc(LeggiDiagnosticaOdbc(query), dialetto);
    return ErroreRuntime(numero, TestoPerUtente(numero, dialetto, TestoErrore(errore)), fonte);
}

ErroreRuntime ErroreDiagnostica(const DiagnosticaOdbc& diagnostica, Dialetto dialetto, const QString& fonte)
{
    const long numero = NumeroOdbc(diagnostica, dialetto);
    return ErroreRuntime(numero, TestoPerUtente(numero, dialetto, diagnostica.testo), fonte);
}

ErroreRuntime ErroreSqlite(int codice, const QString& testo, const QString& fonte)
{
    const long numero = NumeroSqlite(codice, testo);
    return ErroreRuntime(numero, TestoPerUtente(numero, Dialetto::Sqlite, testo.trimmed()), fonte);
}

ErroreRuntime ErroreConnessione(const QSqlError& errore, Dialetto dialetto, const QString& fonte)
{
    const long numero = dialetto == Dialetto::Sqlite ? NumeroSqlite(errore) : ErroriDb::Generico;
    return ErroreRuntime(numero, TestoPerUtente(numero, dialetto, TestoErrore(errore)), fonte);
}
