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
#include "frame/locks/comlock.h"
#include "frame/locks/giornale.h"
#include "platform/progress/avanzamento.h"
#include "tests/stock/impostazionimag.h"
#include "tests/support/programmafiglio.h"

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
    void Inizia(long, const QString& testo) override { ProgrammaFiglio::Scrivi("inizio " + testo); }
    void Avanza(long valore, const std::optional<QString>&) override
    {
        ProgrammaFiglio::Scrivi("passo " + QString::number(valore));
    }
    void Chiudi() override {}
};

}  // namespace

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    const QStringList& argomenti = programma.Argomenti();
    if (argomenti.size() < 3) return 2;
    programma.ApriAzienda(argomenti[0]);
    programma.Menu().utente = QStringLiteral("prova");
    programma.Parametro(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
    ImpostaAziendaMagazzinoProva();
    programma.Risposte(1, RispNo);
    Progresso progresso;
    ImpostaFinestreMagazzino(&progresso);

    const int anno = argomenti[1].toInt();
    const long numero = argomenti[2].toLong();
    Blocco blocco;
    blocco.stato = QStringLiteral("0");
    blocco.tipo = QStringLiteral("M");
    blocco.anno = anno;
    blocco.numReg = numero;
    blocco.nomeRs = QString();
    blocco.descrizione = QStringLiteral("Il movimento");
    blocco.gestione = QStringLiteral("M");
    blocco.accettaProprio = 1;
    const ContestoAzienda contesto = programma.Contesto();
    if (argomenti.value(3) == QLatin1String("riprendi") && !LeggiVoceGiornale(contesto, blocco.tipo, anno, numero)) {
        ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
        ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
        return 0;
    }
    const int esitoBlocco = BloccaDocumento(contesto, blocco);
    if (esitoBlocco != BloccoPreso && esitoBlocco != BloccoProprio) return 3;
    const QString fase = blocco.statoRiga;
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    const int esito = AggMovMagDaApp(contesto, progresso, anno, numero, true, fase != QLatin1String("B"), blocco.nomeRs,
                                     fase == QLatin1String("3"));
    if (esito == 0) {
        SbloccaDocumento(blocco.nomeRs, true);
        ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    }
    ImpostaFinestreMagazzino(nullptr);
    return esito == 0 ? 0 : 1;
}
