#include "platform/data/erroridb.h"

#include "platform/data/diagnosticaodbc.h"
#include "platform/data/handleodbc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace {

// What comes between the Italian sentence and the driver's own lines.
const QString kMessaggioDriver = QStringLiteral("\nMessaggio del driver: ");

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
    case ErroriDb::ConnessioneFallita:
        // A statement's: the connection was open.
        return FraseETestoDriver(QStringLiteral("La connessione al server del database è stata chiusa (dal server "
                                                "o per un'interruzione della rete)."),
                                 testoDriver);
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

// SQLite's extended result code of `errore`; none where the driver gave none.
std::optional<int> EstesoSqlite(const QSqlError& errore)
{
    bool ok = false;
    const int esteso = errore.nativeErrorCode().toInt(&ok);
    return ok ? std::optional<int>(esteso) : std::nullopt;
}

// A read that must first roll back or recover what another program left
// unfinished beside the file, on a connection that may not write it.
bool ScritturaNonFinita(int esteso)
{
    return esteso == SQLITE_READONLY_ROLLBACK || esteso == SQLITE_READONLY_RECOVERY;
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
    // 57P01 to 57P05: the server ended the session (an administrator, a
    // shutdown, a crash, an idle session's timeout); the link is closed.
    if (stato.startsWith(QLatin1String("08")) || stato.startsWith(QLatin1String("57P0")))
        return ErroriDb::ConnessioneFallita;
    return ErroriDb::Generico;
}

// Whether the driver finds the server connection of `driver` closed: a
// statement that failed on it may report no SQLSTATE of its own for that
// (a statement being prepared says "S1000").
bool ConnessioneChiusa(SQLHANDLE connessione)
{
    SQLUINTEGER chiusa = SQL_CD_FALSE;
    return SQL_SUCCEEDED(SQLGetConnectAttr(connessione, SQL_ATTR_CONNECTION_DEAD, &chiusa, 0, nullptr))
           && chiusa == SQL_CD_TRUE;
}

bool ConnessioneChiusa(const QSqlDriver* driver)
{
    void* connessione = driver ? HandleOdbc(driver->handle()) : nullptr;
    return connessione && ConnessioneChiusa(connessione);
}

std::function<void(const ErroreRuntime&)>& AllaConnessioneChiusa()
{
    static std::function<void(const ErroreRuntime&)> gestore;
    return gestore;
}

// The error of a statement on a server connection, handed first to the
// program's handler when it says that the connection is closed.
ErroreRuntime ErroreServer(long numero, Dialetto dialetto, const QString& testoDriver, const QString& fonte)
{
    ErroreRuntime errore(numero, TestoPerUtente(numero, dialetto, testoDriver), fonte);
    if (numero == ErroriDb::ConnessioneFallita && AllaConnessioneChiusa() && QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread())
        AllaConnessioneChiusa()(errore);
    return errore;
}

}  // namespace

ErroreRuntime ErroreIstruzione(const QSqlQuery& query, Dialetto dialetto, const QString& fonte)
{
    const QSqlError errore = query.lastError();
    if (dialetto == Dialetto::Sqlite) {
        if (const std::optional<int> esteso = EstesoSqlite(errore))
            return ErroreSqlite(*esteso, TestoErrore(errore), fonte);
        return ErroreRuntime(ErroriDb::Generico, TestoErrore(errore), fonte);
    }
    const long numero = ConnessioneChiusa(query.driver()) ? ErroriDb::ConnessioneFallita
                                                          : NumeroOdbc(LeggiDiagnosticaOdbc(query), dialetto);
    return ErroreServer(numero, dialetto, TestoErrore(errore), fonte);
}

ErroreRuntime ErroreIstruzioneOdbc(void* connessione, void* istruzione, Dialetto dialetto, const QString& fonte)
{
    const long numero = ConnessioneChiusa(connessione) ? ErroriDb::ConnessioneFallita
                                                       : NumeroOdbc(LeggiDiagnosticaOdbc(istruzione), dialetto);
    return ErroreServer(numero, dialetto, TestoDiagnosticheOdbc(connessione, istruzione), fonte);
}

ErroreRuntime ErroreDiagnostica(const DiagnosticaOdbc& diagnostica, Dialetto dialetto, const QString& fonte)
{
    return ErroreServer(NumeroOdbc(diagnostica, dialetto), dialetto, diagnostica.testo, fonte);
}

ErroreRuntime ErroreSqlite(int codice, const QString& testo, const QString& fonte)
{
    const long numero = NumeroSqlite(codice, testo);
    if (ScritturaNonFinita(codice)) return ErroreRuntime(numero, TestoScritturaNonFinita(), fonte);
    return ErroreRuntime(numero, TestoPerUtente(numero, Dialetto::Sqlite, testo.trimmed()), fonte);
}

ErroreRuntime ErroreConnessione(const QSqlError& errore, Dialetto dialetto, const QString& fonte)
{
    if (dialetto == Dialetto::Sqlite) {
        if (const std::optional<int> esteso = EstesoSqlite(errore))
            return ErroreSqlite(*esteso, TestoErrore(errore), fonte);
        return ErroreRuntime(ErroriDb::Generico, TestoErrore(errore), fonte);
    }
    return ErroreRuntime(ErroriDb::Generico, TestoPerUtente(ErroriDb::Generico, dialetto, TestoErrore(errore)), fonte);
}

QString TestoScritturaNonFinita()
{
    return QStringLiteral(
        "Il file dell'azienda non può essere letto: accanto al file c'è una scrittura non finita di un altro "
        "programma, che solo un programma che può modificare l'azienda annulla. Aprire l'azienda da un "
        "programma che può modificarla, poi ripetere l'operazione");
}

ErroreRuntime ErroreFileNonTrovato(const QString& file, const QString& fonte)
{
    const QFileInfo info(file);
    // A name that ends with a separator names no file of its own: it is shown whole.
    const QString nome = info.fileName().isEmpty() ? file : info.fileName();
    return ErroreRuntime(
        ErroriDb::FileNonTrovato,
        QStringLiteral("Impossibile trovare il file '%1' nella cartella '%2'. Controllare che la cartella esista e, se "
                       "si trova su un'unità di rete o in una cartella condivisa, che questa sia collegata (montata) "
                       "e raggiungibile da questo computer; poi ripetere l'operazione.")
            .arg(nome, QDir::toNativeSeparators(info.absolutePath())),
        fonte);
}

QString FraseETestoDriver(const QString& frase, const QString& testoDriver)
{
    QStringList righe;
    for (const QString& riga : testoDriver.split(u'\n')) {
        if (!riga.trimmed().isEmpty()) righe << riga.trimmed();
    }
    if (righe.isEmpty()) return frase;
    return frase + kMessaggioDriver + righe.join(u'\n');
}

QString AggiungiAllaFrase(const QString& testo, const QString& seguito)
{
    const qsizetype driver = testo.indexOf(kMessaggioDriver);
    if (driver < 0) return testo + seguito;
    return testo.left(driver) + seguito + testo.mid(driver);
}

void ImpostaAllaConnessioneChiusa(std::function<void(const ErroreRuntime& errore)> gestore)
{
    AllaConnessioneChiusa() = std::move(gestore);
}
