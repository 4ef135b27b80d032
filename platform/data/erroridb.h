#pragma once

#include "platform/util/dialetto.h"
#include "platform/util/errore.h"

#include <QString>
#include <functional>

struct DiagnosticaOdbc;
class QSqlError;
class QSqlQuery;

// Error numbers the data layer raises; the program compares several of them.
namespace ErroriDb {
constexpr long DiscoPieno = 61;             // the disk (or the database's size limit) is full
constexpr long Generico = 3000;             // any other database failure, with the driver's text
constexpr long UpdateSenzaModifica = 3020;  // Update without Edit or AddNew
constexpr long NessunRecordCorrente = 3021;
constexpr long ChiaveDuplicata = 3022;
constexpr long FileNonTrovato = 3024;
constexpr long ErroreDisco = 3043;
constexpr long GiornaleIncompatibile = 3051;  // the file runs with a journal this program cannot use where it is  //
                                              // the disk could not be read or written (I/O error)
constexpr long SolaLettura = 3027;
constexpr long AccessoNegato = 3059;  // login refused by the server
constexpr long TabellaInesistente = 3078;
constexpr long ConnessioneFallita = 3151;
constexpr long RecordEliminato = 3167;
constexpr long NonAmmessa = 3251;          // the operation is not supported by this kind of recordset
constexpr long DatiModificati = 3197;      // changed by another user meanwhile
constexpr long DatiBloccati = 3260;        // locked by another user
constexpr long ElementoNonTrovato = 3265;  // no such column in the recordset
constexpr long FormatoNonRiconosciuto = 3343;
constexpr long OggettoNonValido = 3420;  // recordset or connection not open
constexpr long ConversioneTipo = 3421;
// The program was taken for ended by the others (it stalled past the time its
// presence entry allows): it writes nothing more to the company.
constexpr long ProgrammaTerminato = 3295;
}  // namespace ErroriDb

// The error of a failed statement, numbered as the program compares it.
ErroreRuntime ErroreIstruzione(const QSqlQuery& query, Dialetto dialetto, const QString& fonte);
// The error of a failed statement the data layer ran itself on the ODBC
// statement handle `istruzione` of the connection handle `connessione`:
// numbered and worded as ErroreIstruzione words the same failure of Qt's query.
ErroreRuntime ErroreIstruzioneOdbc(void* connessione, void* istruzione, Dialetto dialetto, const QString& fonte);
// The error of an ODBC statement the data layer called itself, from its diagnostic.
ErroreRuntime ErroreDiagnostica(const DiagnosticaOdbc& diagnostica, Dialetto dialetto, const QString& fonte);
// The error of a statement SQLite failed with that (extended) result code and message.
ErroreRuntime ErroreSqlite(int codice, const QString& testo, const QString& fonte);
// The text of SolaLettura when a read meets what another program left
// unfinished beside the file (a hot rollback journal, a log to recover) on a
// connection that may not write the file, and so cannot roll it back.
QString TestoScritturaNonFinita();
// The error of a failed connection-level call (open, begin, commit).
ErroreRuntime ErroreConnessione(const QSqlError& errore, Dialetto dialetto, const QString& fonte);
// The error of a file the data layer was asked to open and cannot find (a
// company file, a file DSN, a file to attach): 3024, naming the file and its
// folder and saying to check that the folder, or the share it is on, is
// mounted and reachable from this computer.
ErroreRuntime ErroreFileNonTrovato(const QString& file, const QString& fonte = QString());

// The text of an error that the driver explains in its own words (in
// English, from the server): `frase`, the Italian sentence that says what
// happened and what to do, first; then, on lines of their own under
// "Messaggio del driver:", the driver's lines `testoDriver`, each trimmed,
// the empty ones left out. `frase` alone where the driver said nothing.
QString FraseETestoDriver(const QString& frase, const QString& testoDriver);
// A text made by FraseETestoDriver with `seguito` added to its Italian
// sentence, before the driver's lines.
QString AggiungiAllaFrase(const QString& testo, const QString& seguito);

// Called on the program's main thread with the error of a statement that
// found its connection to the database server closed (the server ended its
// session, or the link broke): nothing more can be done on it. Empty by
// default: the error is only raised. A program that cannot go on without its
// company ends there.
void ImpostaAllaConnessioneChiusa(std::function<void(const ErroreRuntime& errore)> gestore);
