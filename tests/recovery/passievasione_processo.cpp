// Runs on a company database (a SQLite file or an ODBC connect string), for
// the tests that kill it halfway, either
// the suite's deletion of an invoice ("cancella <numero>": its sources given
// back at phase "D", phase "6", its tables emptied, its lock removed) or one
// run of the recovery without window ("recupera <F|D dialog> <tipo> <numero>
// [<answer>]", the journal row of 2024 read when it starts; a row no longer
// there is taken as a DDT row of the DDT-to-invoice run with its movement
// child, as a list not read again shows it). Questions get `answer` (1 when
// not given), notices their one button. With the environment variable
// CARDELLO_UCCIDI_A=N the process kills itself right after the N-th
// committed phase write. With --pausa=<phase>@<k> (anywhere among the
// arguments) the k-th committed write of <phase> prints "pausa <phase>" and
// waits there for a line on the standard input before the run goes on.
// Prints "avvio" when it starts, then "fine" and the phases written when it
// ended.
#include "engines/docupdate/disaggiornamentoprovenienza.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "jobs/recovery/run/completacancellazione.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/recovery/corsapasso.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kAnno = 2024;

// Questions get the given button.
class Risposta : public PrimoPulsante {
public:
    explicit Risposta(int pulsante) : m_pulsante(pulsante) {}
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override
    {
        PrimoPulsante::MostraMsgCom(richiesta);
        return richiesta.pvCom2 ? m_pulsante : 1;
    }

private:
    int m_pulsante;
};

void CancellazioneSuite(const ContestoAzienda& contesto, int32_t numero)
{
    QString nomeRs;
    QString messaggio;
    DisaggiornamentoProvenienza(contesto, FamigliaDocumento::Fatture())
        .DisaggDocProvenienza(QStringLiteral("N"), QStringLiteral("O"), kAnno, numero, nomeRs, QStringLiteral("F"),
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
    QCoreApplication app(argc, argv);
    QStringList argomenti = app.arguments();
    QString fasePausa;
    int scrittaPausa = 0;
    for (qsizetype i = argomenti.size() - 1; i > 0; --i) {
        if (!argomenti[i].startsWith(QLatin1String("--pausa="))) continue;
        const QStringList parti = argomenti.takeAt(i).mid(8).split(u'@');
        if (parti.size() != 2 || parti[0].isEmpty() || parti[1].toInt() < 1) return 2;
        fasePausa = parti[0];
        scrittaPausa = parti[1].toInt();
    }
    if (argomenti.size() < 4) return 2;
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    MenuProva menu;
    menu.utente = QLatin1String(UtenteAggiornamento);
    ggDb = &db;
    gsNomeConn = db.ApriConnessione(argomenti[1]);
    ggMenuClient = &menu;
    const Dialetto dialetto = db.DialettoConn(gsNomeConn);
    UtilComuni::ImpostaDialetto(dialetto);
    const ContestoAzienda contesto{&db, gsNomeConn, dialetto, &menu};
    const bool recupera = argomenti[2] == QLatin1String("recupera");
    Risposta risposta(recupera ? argomenti.value(6, QStringLiteral("1")).toInt() : 1);
    ImpostaServizioMessaggi(&risposta);
    const int uccidiA = qEnvironmentVariableIntValue("CARDELLO_UCCIDI_A");
    int fasi = 0;
    int scritteDellaPausa = 0;
    OsservatoreFasi = [&](const QString&, int, long, const QString& fase) {
        if (++fasi == uccidiA) std::raise(SIGKILL);
        if (fase != fasePausa || ++scritteDellaPausa != scrittaPausa) return;
        std::printf("pausa %s\n", qPrintable(fase));
        std::fflush(stdout);
        QFile entrata;
        entrata.open(stdin, QIODevice::ReadOnly);
        entrata.readLine();
    };
    std::puts("avvio");
    std::fflush(stdout);
    try {
        if (recupera) {
            const auto dialogo =
                argomenti[3] == QLatin1String("D") ? DialogoRipristino::Ddt : DialogoRipristino::Fatture;
            const long numero = argomenti.value(5).toLong();
            const std::optional<RigaGiornale> riga = LeggiRigaGiornale(contesto, argomenti.value(4), kAnno, numero);
            CorsaPasso(dialogo, contesto, riga ? *riga : RigaStantia(argomenti.value(4), numero));
        } else {
            CancellazioneSuite(contesto, argomenti[3].toInt());
        }
    } catch (const ErroreRuntime& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        return 1;
    }
    OsservatoreFasi = nullptr;
    ImpostaServizioMessaggi(nullptr);
    std::printf("fine %d\n", fasi);
    std::fflush(stdout);
    return 0;
}
