// A second program on a company file, for the tests of its journal: it opens
// the file as the program does, then adds rows one transaction each.
//
//   giornale_processo <company file> <first number> <rows>
//
// The setting "GiornaleSqlite" comes from CARDELLO_GIORNALE_PROVA; with
// CARDELLO_RETE_SIMULATA=1 the program sees the file as on a network file
// system. Writes "giornale <journal_mode>" once the file is open, "fine" when
// every row is in, or "errore <number> <text>" and ends with 1.

#include "platform/data/dbazienda.h"
#include "platform/data/giornalesqlite.h"
#include "platform/util/errore.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <optional>

namespace {

void Scrivi(const QString& riga)
{
    std::puts(riga.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    std::optional<FileSystemDiReteSimulato> rete;
    if (qEnvironmentVariableIntValue("CARDELLO_RETE_SIMULATA") == 1) rete.emplace(true);
    const long primo = QString::fromLocal8Bit(argv[2]).toLong();
    const long righe = QString::fromLocal8Bit(argv[3]).toLong();
    try {
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, qEnvironmentVariable("CARDELLO_GIORNALE_PROVA"));
        const QString conn = db.ApriConnessione(QString::fromLocal8Bit(argv[1]));
        QSqlQuery modo(db.Database(conn));
        if (!modo.exec(QStringLiteral("PRAGMA journal_mode")) || !modo.next()) return 3;
        Scrivi(QStringLiteral("giornale ") + modo.value(0).toString().toLower());
        modo = QSqlQuery();
        for (long i = 0; i < righe; ++i) {
            db.BeginTrans(conn);
            db.EseguiConValori(conn, QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (?, ?)"),
                               {qlonglong(primo + i), QString(300, u'p')});
            db.CommitTrans(conn);
            QThread::msleep(2);
        }
        db.ChiudiConnessione(conn);
    } catch (const ErroreRuntime& errore) {
        Scrivi(QStringLiteral("errore %1 %2").arg(errore.numero()).arg(errore.descrizione()));
        return 1;
    }
    Scrivi(QStringLiteral("fine"));
    return 0;
}
