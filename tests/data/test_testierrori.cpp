/*
 * Checks the error texts at three depths. The functions that compose a message are called directly
 * with fixed input, a real open through DbAzienda is made to fail on an absent folder, and a
 * driver diagnostic is turned into a runtime error. Each error is judged by its number and by its
 * wording, so a change to a sentence in the data layer has to be made here too. The tests share
 * only a constant text and need no server or existing company file.
 */
#include "platform/data/dbazienda.h"
#include "platform/data/diagnosticaodbc.h"
#include "platform/data/erroridb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The texts of two failures a user reads: a file that cannot be found, and a
// server error that the driver explains in English.

namespace {

// The advice that closes both not-found messages. One test compares it as part of the whole text
// and another as its ending, so a changed space or accent fails both.
const QString kControllo = QStringLiteral(
    "Controllare che la cartella esista e, se si trova su un'unità di rete o in una cartella condivisa, che questa "
    "sia collegata (montata) e raggiungibile da questo computer; poi ripetere l'operazione.");

// A file not found is named with its folder, and the user told to check the share.
TEST(TestiErrori, UnFileNonTrovatoNominaLaCartella)
{
    // The first path puts an apostrophe, spaces and an accent in the folder. A bare name has no
    // folder of its own, so the current directory is expected. A path ending in a slash has no
    // file part: the whole path stands as the name, slash included, and the folder is given
    // without it.
    const struct {
        QString file;
        QString nome;
        QString cartella;
    } casi[] = {
        {QStringLiteral("/mnt/uffici/Dell'Orto Società/azienda.db"), QStringLiteral("azienda.db"),
         QStringLiteral("/mnt/uffici/Dell'Orto Società")},
        {QStringLiteral("azienda 2025.db"), QStringLiteral("azienda 2025.db"), QDir::currentPath()},
        {QStringLiteral("/mnt/uffici/contabilità/"), QStringLiteral("/mnt/uffici/contabilità/"),
         QStringLiteral("/mnt/uffici/contabilità")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        const ErroreRuntime e = ErroreFileNonTrovato(c.file, QStringLiteral("Apertura"));
        EXPECT_EQ(e.numero(), ErroriDb::FileNonTrovato);
        EXPECT_EQ(e.descrizione(),
                  QStringLiteral("Impossibile trovare il file '%1' nella cartella '%2'. ").arg(c.nome, c.cartella)
                      + kControllo);
        EXPECT_EQ(e.fonte(), QStringLiteral("Apertura"));
    }
}

// Opening a company on a share that is not mounted, or through a file DSN
// that is not there, says so with the folder.
TEST(TestiErrori, UnAziendaSuUnaCartellaAssenteLaNomina)
{
    // Only the parent folder is created. filePath() just builds a name, so the folder below is
    // sure to be absent on whatever machine runs the test.
    QTemporaryDir radice;
    const QString cartella = radice.filePath(QStringLiteral("condivisa non montata"));
    const struct {
        QString nomeDb;
        QString nome;
    } casi[] = {
        {cartella + QStringLiteral("/D'Angelo & C.db"), QStringLiteral("D'Angelo & C.db")},
        {cartella + QStringLiteral("/azienda.dsn"), QStringLiteral("azienda.dsn")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nomeDb.toStdString());
        // Caught by hand because the description is needed as well as the number. ADD_FAILURE does
        // not stop the test, so the second name is still tried if the first one opens.
        try {
            DbAzienda db;
            db.ApriConnessione(c.nomeDb);
            ADD_FAILURE() << "l'apertura non e' fallita";
        } catch (const ErroreRuntime& e) {
            EXPECT_EQ(e.numero(), ErroriDb::FileNonTrovato);
            // Only the start and the end are fixed here, which leaves room for text between them;
            // the test above compares the whole message.
            EXPECT_TRUE(e.descrizione().startsWith(
                QStringLiteral("Impossibile trovare il file '%1' nella cartella '%2'. ").arg(c.nome, cartella)))
                << e.descrizione().toStdString();
            EXPECT_TRUE(e.descrizione().endsWith(kControllo)) << e.descrizione().toStdString();
        }
    }
    // The failed opens must not have created the missing folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(cartella));
}

// The Italian sentence comes first, what the caller adds to it next, the
// driver's lines last, each trimmed, the empty ones left out.
TEST(TestiErrori, LaFraseItalianaPrecedeLeRigheDelDriver)
{
    const QString frase = QStringLiteral("La connessione è stata chiusa.");
    const QString seguito = QStringLiteral(" Il programma si chiude.");
    // The first case loses its tabs and its final newline but keeps three lines. The last holds
    // only blanks, so even the "Messaggio del driver:" label must be absent and the sentence
    // stands alone.
    const struct {
        const char* caso;
        QString driver;
        QString testo;
        QString conSeguito;
    } casi[] = {
        {"piu' righe",
         QStringLiteral("server closed the connection unexpectedly\n\tThis probably means the server terminated "
                        "abnormally\n\tbefore or while processing the request.\n"),
         QStringLiteral("La connessione è stata chiusa.\nMessaggio del driver: server closed the connection "
                        "unexpectedly\nThis probably means the server terminated abnormally\nbefore or while "
                        "processing the request."),
         QStringLiteral("La connessione è stata chiusa. Il programma si chiude.\nMessaggio del driver: server closed "
                        "the connection unexpectedly\nThis probably means the server terminated abnormally\nbefore "
                        "or while processing the request.")},
        {"una riga", QStringLiteral("  FATAL: terminating connection due to administrator command "),
         QStringLiteral("La connessione è stata chiusa.\nMessaggio del driver: FATAL: terminating connection due to "
                        "administrator command"),
         QStringLiteral("La connessione è stata chiusa. Il programma si chiude.\nMessaggio del driver: FATAL: "
                        "terminating connection due to administrator command")},
        {"nessuna", QStringLiteral(" \n\t\n"), frase, frase + seguito},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // The composed text is the input of the second call, which must insert the addition, with
        // its own leading space, before the driver's part and not at the end.
        const QString testo = FraseETestoDriver(frase, c.driver);
        EXPECT_EQ(testo, c.testo);
        EXPECT_EQ(AggiungiAllaFrase(testo, seguito), c.conSeguito);
    }
}

// A statement that finds its server session ended says so in Italian before the driver's English.
TEST(TestiErrori, UnaSessioneChiusaDalServerInItalianoPrima)
{
    // PostgreSQL's states for a shutdown by the administrator and for a failed connection. Text
    // and native code are the same in both rounds, so only the state varies.
    for (const char* stato : {"57P01", "08006"}) {
        SCOPED_TRACE(stato);
        const DiagnosticaOdbc diagnostica{.statoSql = QString::fromLatin1(stato),
                                          .codiceNativo = 0,
                                          .testo = QStringLiteral("FATAL: terminating connection due to administrator "
                                                                  "command;\nError while executing the query")};
        const ErroreRuntime e = ErroreDiagnostica(diagnostica, Dialetto::Postgres, QStringLiteral("Recordset"));
        EXPECT_EQ(e.numero(), ErroriDb::ConnessioneFallita);
        EXPECT_EQ(e.descrizione(),
                  QStringLiteral("La connessione al server del database è stata chiusa (dal server o per "
                                 "un'interruzione della rete).\nMessaggio del driver: FATAL: terminating connection "
                                 "due to administrator command;\nError while executing the query"));
    }
}

}  // namespace
