// Runs on a company database (a SQLite file or an ODBC connect string), for
// the tests that kill it halfway, either
// the suite's deletion of an invoice ("cancella <numero>": its sources given
// back at phase "D" as its header names them, phase "6", its tables emptied
// one statement each, its lock removed) or one
// run of the recovery without window ("recupera <F|D dialog> <tipo> <numero>
// [<answer>]", the journal row of 2024 read when it starts; a row no longer
// there is taken as a DDT row of the DDT-to-invoice run with its movement
// child, as a list not read again shows it). Questions get `answer` (1 when
// not given), notices their one button. With the environment variable
// CARDELLO_UCCIDI_A=N the process kills itself right after the N-th
// committed phase write (ProgrammaFiglio). With --pausa=<phase>@<k> (anywhere among the
// arguments) the k-th committed write of <phase> prints "pausa <phase>" and
// waits there for a line on the standard input before the run goes on; with
// the environment variable CARDELLO_SCRIVI_FASI=1 it writes each committed
// phase write as "fase <tipo>/<numero>@<phase>".
// Prints "avvio" when it starts, then "fine" and the phases written when it
// ended.
#include "engines/docupdate/disaggiornamentoprovenienza.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "jobs/recovery/run/completacancellazione.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/recovery/corsapasso.h"
#include "tests/support/programmafiglio.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <cstdio>

namespace {

constexpr int kAnno = 2024;

void CancellazioneSuite(const ContestoAzienda& contesto, int32_t numero)
{
    const QList<QVariant> testata = contesto.db->LeggiRigaConValori(
        contesto.connessione, QStringLiteral("SELECT RagDDT, Provenienza FROM FatTest WHERE Anno = ? AND NumRif = ?"),
        {kAnno, numero});
    if (testata.isEmpty()) throw ErroreRuntime(1, QStringLiteral("fattura %1 non trovata").arg(numero));
    QString nomeRs;
    QString messaggio;
    DisaggiornamentoProvenienza(contesto, FamigliaDocumento::Fatture())
        .DisaggDocProvenienza(testata[0].toString(), testata[1].toString(), kAnno, numero, nomeRs, QStringLiteral("F"),
                              QStringLiteral("F"), true, messaggio, true, false);
    AvanzaFase(contesto, QStringLiteral("F"), kAnno, numero, QStringLiteral("6")).RichiediScritta();
    if (!CompletaCancellazione(contesto, FamigliaDocumento::Fatture(), kAnno, numero))
        throw ErroreRuntime(1, QStringLiteral("cancellazione fermata"));
    SbloccaDocumento(contesto, QStringLiteral("F"), kAnno, numero);
}

RigaGiornale RigaStantia(const QString& tipo, long numero)
{
    RigaGiornale riga;
    riga.padre.tipo = tipo;
    riga.padre.anno = kAnno;
    riga.padre.numReg = numero;
    riga.padre.utente = QLatin1String(UtenteAggiornamento);
    riga.padre.gestione = QStringLiteral("0");
    riga.padre.stato = QStringLiteral("5");
    VoceGiornale figlio = riga.padre;
    figlio.tipo = QStringLiteral("M");
    figlio.gestione = QStringLiteral("E");
    figlio.stato = QStringLiteral("0");
    figlio.padreTipo = tipo;
    figlio.padreAnno = kAnno;
    figlio.padreNumReg = numero;
    riga.figlio = figlio;
    return riga;
}

}  // namespace

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    QStringList a = programma.Argomenti();
    QString fasePausa;
    int scrittaPausa = 0;
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        if (!a[i].startsWith(QLatin1String("--pausa="))) continue;
        const QStringList parti = a.takeAt(i).mid(8).split(u'@');
        if (parti.size() != 2 || parti[0].isEmpty() || parti[1].toInt() < 1) return 2;
        fasePausa = parti[0];
        scrittaPausa = parti[1].toInt();
    }
    if (a.size() < 3) return 2;
    programma.ApriAzienda(a[0]);
    programma.Menu().utente = QLatin1String(UtenteAggiornamento);
    const ContestoAzienda contesto = programma.Contesto();
    const bool recupera = a[1] == QLatin1String("recupera");
    programma.Risposte(recupera ? a.value(5, QStringLiteral("1")).toInt() : 1);
    int scritteDellaPausa = 0;
    const bool scriviFasi = qEnvironmentVariableIntValue("CARDELLO_SCRIVI_FASI") == 1;
    programma.AllaFase([&](const QString& tipo, int, long numReg, const QString& fase) {
        if (scriviFasi) ProgrammaFiglio::Scrivi(QStringLiteral("fase %1/%2@%3").arg(tipo).arg(numReg).arg(fase));
        if (fase != fasePausa || ++scritteDellaPausa != scrittaPausa) return;
        ProgrammaFiglio::Pausa(QStringLiteral("pausa ") + fase);
    });
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    try {
        if (recupera) {
            const auto dialogo = a[2] == QLatin1String("D") ? DialogoRipristino::Ddt : DialogoRipristino::Fatture;
            const long numero = a.value(4).toLong();
            const std::optional<RigaGiornale> riga = LeggiRigaGiornale(contesto, a.value(3), kAnno, numero);
            CorsaPasso(dialogo, contesto, riga ? *riga : RigaStantia(a.value(3), numero));
        } else {
            CancellazioneSuite(contesto, a[2].toInt());
        }
    } catch (const ErroreRuntime& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        return 1;
    }
    ProgrammaFiglio::Scrivi(QStringLiteral("fine %1").arg(programma.FasiScritte()));
    return 0;
}
