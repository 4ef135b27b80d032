/*
 * Runs one count of a database and either saves it to a file or compares it with one saved
 * earlier, so a full use takes two runs around the job. Arguments are checked first, then the
 * database is counted and closed, and only then is the counts file touched. The exit code is 0 on
 * success or help, 1 when an operation fails and 2 for wrong usage.
 */
#include "platform/data/aperturadb.h"
#include "platform/data/impostaprocessodati.h"
#include "platform/util/errore.h"
#include "tools/riepilogo/conteggi.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <cstdio>

// Counts the rows of a demo company's tables before a job and tells, after
// it, what the job changed.

namespace {

const char* const kUso =
    "Uso: cardello-riepilogo --azienda <file.db> --salva <conteggi>\n"
    "     cardello-riepilogo --azienda <file.db> --confronta <conteggi>\n"
    "Con --salva scrive le righe di ogni tabella dell'azienda nel file dei conteggi;\n"
    "con --confronta stampa quali tabelle sono cambiate rispetto a quel file.";

void Scrivi(FILE* flusso, const QString& testo)
{
    std::fputs(testo.toLocal8Bit().constData(), flusso);
    std::fflush(flusso);
}

int Errore(const QString& testo)
{
    Scrivi(stderr, QStringLiteral("cardello-riepilogo: ") + testo + u'\n');
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.contains(QStringLiteral("--help")) || a.contains(QStringLiteral("-h"))) {
        Scrivi(stdout, QString::fromUtf8(kUso) + u'\n');
        return 0;
    }
    // The options are positional: the mode must be the third argument. Testing the size first
    // keeps at() within range.
    const bool salva = a.size() == 4 && a.at(2) == QLatin1String("--salva");
    const bool confronta = a.size() == 4 && a.at(2) == QLatin1String("--confronta");
    if (a.size() != 4 || a.at(0) != QLatin1String("--azienda") || (!salva && !confronta)) {
        Scrivi(stderr, QString::fromUtf8(kUso) + u'\n');
        return 2;
    }
    const QString azienda = a.at(1);
    const QString fileConteggi = a.at(3);
    if (!QFile::exists(azienda)) return Errore(QStringLiteral("il database %1 non esiste").arg(azienda));

    try {
        ImpostaProcessoDati();
    } catch (const ErroreRuntime& errore) {
        return Errore(errore.descrizione());
    }

    // Opened as every program of the project opens a company file, refusing
    // writes: nothing is created beside a file that cannot be written, and
    // the last program to close it removes the log's companions.
    ConteggiTabelle conteggi;
    const QString nome = QStringLiteral("azienda");
    try {
        // The connection is registered under nome, the same name that removeDatabase needs below.
        FileDatabaseAperto aperto = ApriFileDatabase(nome, azienda, true);
        conteggi = ContaRighe(aperto.db);
        aperto.db.close();
        // Dropping this handle before removeDatabase matters, because Qt warns that a connection
        // is still in use while a QSqlDatabase copy refers to it.
        aperto.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    } catch (const ErroreRuntime& errore) {
        return Errore(QStringLiteral("impossibile aprire %1: %2").arg(azienda, errore.descrizione()));
    }

    QFile file(fileConteggi);
    if (salva) {
        // Truncation comes after the count has succeeded, so a database that fails to open leaves
        // an earlier counts file intact.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(TestoConteggi(conteggi).toUtf8()) < 0)
            return Errore(QStringLiteral("impossibile scrivere %1").arg(fileConteggi));
        return 0;
    }
    if (!file.open(QIODevice::ReadOnly)) return Errore(QStringLiteral("impossibile leggere %1").arg(fileConteggi));
    bool ok = false;
    // Decoded as UTF-8 to match the saving branch, so accented table names compare equal between
    // the two runs.
    const ConteggiTabelle prima = LeggiConteggi(QString::fromUtf8(file.readAll()), ok);
    if (!ok) return Errore(QStringLiteral("%1 non è un file di conteggi").arg(fileConteggi));
    Scrivi(stdout, RiepilogoModifiche(prima, conteggi));
    return 0;
}
