// A program that opens a company file as the program does, for the tests of
// the openings beside other programs: it opens the file, writes a row when
// told to, and closes when told to.
//
//   apertura_processo <company file> <number>
//
// It works as user "UTENTE <number>" at workstation "POSTAZIONE-<number>".
// The setting "GiornaleSqlite" comes from CARDELLO_GIORNALE_PROVA; with
// CARDELLO_RETE_SIMULATA=1 the program sees the file as on a network file
// system (ProgrammaFiglio). It writes, each on a line:
//   "aperta <sessions>"  once the file is open, then waits for a line;
//   "attesa"             when its opening or its write begins to wait for
//                        another program's write, "attesa finita" when it ends;
//   "scritto <sessions>" once the row numbered <number> is committed, after a
//                        line "scrivi", then waits for a line;
//   "fine"               once the file is closed;
//   "errore <number> <text>" instead, and ends with 1.
// <sessions> is "<user>|<workstation>" for each live session row of this
// program's entry in the company, joined by ";": none before its first write
// when it did not record its session at the opening.

#include "platform/data/attesaoccupato.h"
#include "platform/data/connessione.h"
#include "platform/data/fileaperto.h"
#include "platform/data/presenzafile.h"
#include "platform/data/presenzapropria.h"
#include "platform/util/errore.h"
#include "tests/support/programmafiglio.h"

#include <QElapsedTimer>

namespace {

QString Sessioni(DbAzienda& db, const QString& conn)
{
    const std::shared_ptr<const FileAperto> file = db.FileDi(conn);
    const std::shared_ptr<PresenzaPropria> voce = file ? file->Presenza().VocePropria() : nullptr;
    QStringList sessioni;
    for (const QList<QVariant>& riga :
         db.LeggiRigheLette(conn,
                            QStringLiteral("SELECT Utente, Postazione FROM SessioniAzienda WHERE Voce = ? AND "
                                           "Terminata IS NULL"),
                            {voce ? voce->Nome() : QString()}))
        sessioni << riga.value(0).toString() + u'|' + riga.value(1).toString();
    return sessioni.join(u';');
}

}  // namespace

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    if (programma.Argomenti().size() < 2) return 2;
    const long numero = programma.Argomento(1).toLong();
    programma.Menu().utente = QStringLiteral("UTENTE %1").arg(numero);
    programma.Menu().idPostazione = QStringLiteral("POSTAZIONE-%1").arg(numero);
    bool inAttesa = false;
    ImpostaAvvisoAttesaScrittura([&inAttesa](bool attesa) {
        if (attesa == inAttesa) return;
        inAttesa = attesa;
        ProgrammaFiglio::Scrivi(attesa ? QStringLiteral("attesa") : QStringLiteral("attesa finita"));
    });
    try {
        QElapsedTimer tempo;
        tempo.start();
        programma.ApriAzienda(programma.Argomento(0));
        DbAzienda& db = programma.Db();
        const QString conn = programma.Conn();
        std::fprintf(stderr, "aperta in %lld ms\n", tempo.elapsed());
        if (ProgrammaFiglio::Pausa(QStringLiteral("aperta ") + Sessioni(db, conn)).trimmed() == "scrivi") {
            tempo.restart();
            db.BeginTrans(conn);
            db.EseguiConValori(conn, QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (?, ?)"),
                               {qlonglong(numero), QStringLiteral("riga dell'apertura %1").arg(numero)});
            db.CommitTrans(conn);
            std::fprintf(stderr, "scritto in %lld ms\n", tempo.elapsed());
            ProgrammaFiglio::Pausa(QStringLiteral("scritto ") + Sessioni(db, conn));
        }
        db.ChiudiConnessione(conn);
    } catch (const ErroreRuntime& errore) {
        ProgrammaFiglio::ScriviErrore(errore);
        return 1;
    }
    ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return 0;
}
