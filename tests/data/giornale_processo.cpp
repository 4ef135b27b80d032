// A second program on a company file, for the tests of its journal: it opens
// the file as the program does, then adds rows one transaction each.
//
//   giornale_processo <company file> <first number> <rows>
//
// The setting "GiornaleSqlite" comes from CARDELLO_GIORNALE_PROVA; with
// CARDELLO_RETE_SIMULATA=1 the program sees the file as on a network file
// system (ProgrammaFiglio). Writes "giornale <journal_mode>" once the file is open, "fine" when
// every row is in, or "errore <number> <text>" and ends with 1.

#include "platform/util/errore.h"
#include "tests/support/programmafiglio.h"

#include <QSqlQuery>
#include <QThread>

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    if (programma.Argomenti().size() < 3) return 2;
    const long primo = programma.Argomento(1).toLong();
    const long righe = programma.Argomento(2).toLong();
    try {
        programma.ApriAzienda(programma.Argomento(0));
        DbAzienda& db = programma.Db();
        const QString conn = programma.Conn();
        QSqlQuery modo(db.Database(conn));
        if (!modo.exec(QStringLiteral("PRAGMA journal_mode")) || !modo.next()) return 3;
        ProgrammaFiglio::Scrivi(QStringLiteral("giornale ") + modo.value(0).toString().toLower());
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
        ProgrammaFiglio::ScriviErrore(errore);
        return 1;
    }
    ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return 0;
}
