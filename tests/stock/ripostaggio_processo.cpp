// The re-posting of one stock movement as a process of its own, for the test
// that kills it halfway, on a company database. It takes the movement's
// lock (or finds the one an interrupted run left) and resumes from its phase
// as the recovery does: the removal reversing the old rows unless the phase
// is "B", the removal skipped when the phase is "3".
//
//   ripostaggio_processo <company file> <year> <number> [riprendi]
//
// With "riprendi" it only resumes: a movement without a lock row has no
// interrupted run to resume, and the process ends at once, as the recovery
// finds nothing to do. The company is a SQLite file or an ODBC connect string.
//
// Writes "avvio" when the run starts, "inizio <text>" and "passo <n>" as the
// runs progress, and "fine" when the movement has been posted and unlocked.

#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/finestremagazzino.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "frame/locks/giornale.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "tests/stock/impostazionimag.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggiconsole.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// The progress of the runs, one line per step on the standard output, and
// the error reports of their rows on the standard error.
class Progresso : public FinestreMagazzino, public Avanzamento {
public:
    void MostraErrAggMov(const DatiErrAggMov& dati) override { std::fprintf(stderr, "%s\n", qPrintable(dati.testo)); }
    void ApriCreaDiba() override {}
    void ArticoloCreaDiba(const QString&, const QString&) override {}
    void ChiudiCreaDiba() override {}
    void Inizia(long, const QString& testo) override { Scrivi("inizio " + testo); }
    void Avanza(long valore, const std::optional<QString>&) override { Scrivi("passo " + QString::number(valore)); }
    void Chiudi() override {}

private:
    static void Scrivi(const QString& riga)
    {
        std::puts(qPrintable(riga));
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    gsNomeConn = db.ApriConnessione(QString::fromLocal8Bit(argv[1]));
    ggDb = &db;
    UtilComuni::ImpostaDialetto(db.DialettoConn(gsNomeConn));
    MenuProva menu;
    menu.utente = QStringLiteral("prova");
    menu.parametri.insert(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
    ggMenuClient = &menu;
    ImpostaAziendaMagazzinoProva();
    MessaggiConsole messaggi(RispNo);
    ImpostaServizioMessaggi(&messaggi);
    Progresso progresso;
    ImpostaFinestreMagazzino(&progresso);

    const int anno = QString::fromLocal8Bit(argv[2]).toInt();
    const long numero = QString::fromLocal8Bit(argv[3]).toLong();
    Blocco blocco;
    blocco.stato = QStringLiteral("0");
    blocco.tipo = QStringLiteral("M");
    blocco.anno = anno;
    blocco.numReg = numero;
    blocco.nomeRs = QString();
    blocco.descrizione = QStringLiteral("Il movimento");
    blocco.gestione = QStringLiteral("M");
    blocco.accettaProprio = 1;
    const ContestoAzienda contesto{&db, gsNomeConn, db.DialettoConn(gsNomeConn), &menu};
    if (argc > 4 && qstrcmp(argv[4], "riprendi") == 0 && !LeggiVoceGiornale(contesto, blocco.tipo, anno, numero)) {
        std::puts("avvio");
        std::puts("fine");
        return 0;
    }
    const int esitoBlocco = BloccaDocumento(contesto, blocco);
    if (esitoBlocco != BloccoPreso && esitoBlocco != BloccoProprio) return 3;
    const QString fase = blocco.statoRiga;
    std::puts("avvio");
    std::fflush(stdout);
    const int esito = AggMovMagDaApp(contesto, progresso, anno, numero, true, fase != QLatin1String("B"), blocco.nomeRs,
                                     fase == QLatin1String("3"));
    if (esito == 0) {
        SbloccaDocumento(blocco.nomeRs, true);
        std::puts("fine");
    }
    std::fflush(stdout);
    ImpostaFinestreMagazzino(nullptr);
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    ggDb = nullptr;
    return esito == 0 ? 0 : 1;
}
