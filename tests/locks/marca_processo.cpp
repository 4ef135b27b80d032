// Another program on the same company, for the tests of the live marks: opens
// the company given (a SQLite file or an ODBC connect string) as the menu's
// user and workstation given after it, if any,
//   marca_processo <company> [<user> [<workstation>]]
// writes "pronto" (or, when the company cannot be opened, "rifiutata <error
// number> <description>" and ends with 1), then answers each line of its
// input with one line:
// the row being the one written at 10:00 of 1 March 2024:
//   lavoro <tipo> <anno> <numero>   marks the row as a job of this program: "si" or "no"
//   presa <tipo> <anno> <numero>    claims the row, kept until "lascia": "si", "no" or "incerta"
//   adesso <tipo> <anno> <numero>   marks the row written now: its time, yyyyMMddhhmmss
//   lascia                          gives up every claim held: "ok"
//   vita <tipo> <anno> <numero>     how this program sees the row: "ferma", "incorso" or "incerta"
//   fase <tipo> <anno> <numero> <f> writes phase <f> on the row: "scritta", "senzariga", or
//                                   "fallita <error number>"
//   scrivi <tipo> <anno> <numero>   begins a transaction and writes the row in it, holding the
//                                   company's write lock until "conferma": "scrive", or
//                                   "fallita <error number>"
//   conferma                        commits it: "confermata", or "fallita <error number>"
//   fermati                         answers "fermo" and stops itself (SIGSTOP), as a program
//                                   whose machine was suspended, until it is sent SIGCONT
// and ends at the end of its input.
#include "frame/locks/fasi.h"
#include "frame/locks/giornale.h"
#include "frame/locks/lavorivivi.h"
#include "platform/util/errore.h"
#include "tests/locks/altroprogramma.h"
#include "tests/support/programmafiglio.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <csignal>
#include <list>

namespace {

const char* Testo(VitaLavoro vita)
{
    switch (vita) {
    case VitaLavoro::InCorso: return "incorso";
    case VitaLavoro::Incerta: return "incerta";
    case VitaLavoro::Ferma: break;
    }
    return "ferma";
}

void Rispondi(const char* testo)
{
    ProgrammaFiglio::Scrivi(QLatin1String(testo));
}

}  // namespace

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    if (programma.Argomenti().isEmpty()) return 2;
    programma.Menu().utente = programma.Argomento(1);
    programma.Menu().idPostazione = programma.Argomento(2);
    programma.ApriAziendaORifiuta(programma.Argomento(0));
    const ContestoAzienda contesto = programma.Contesto();
    std::list<PresaLavoro> prese;
    Rispondi("pronto");
    QFile entrata;
    entrata.open(stdin, QIODevice::ReadOnly);
    while (true) {
        const QByteArray linea = entrata.readLine();
        if (linea.isEmpty()) break;
        const QStringList parti = QString::fromUtf8(linea).trimmed().split(u' ');
        const QString comando = parti.value(0);
        VoceGiornale voce;
        voce.tipo = parti.value(1);
        voce.anno = parti.value(2).toInt();
        voce.numReg = parti.value(3).toLong();
        voce.ora = kOraProva;
        if (comando == u"lavoro") {
            Rispondi(MarcaLavoro(contesto, voce.tipo, voce.anno, voce.numReg, voce.ora) ? "si" : "no");
        } else if (comando == u"adesso") {
            const std::optional<QDateTime> ora = MarcaNuovoLavoro(contesto, voce.tipo, voce.anno, voce.numReg);
            Rispondi(ora ? qPrintable(ora->toString(QStringLiteral("yyyyMMddhhmmss"))) : "no");
        } else if (comando == u"presa") {
            const VitaLavoro esito = prese.emplace_back(contesto, voce).Esito();
            if (esito != VitaLavoro::Ferma) prese.pop_back();
            Rispondi(esito == VitaLavoro::Ferma ? "si" : esito == VitaLavoro::InCorso ? "no" : "incerta");
        } else if (comando == u"lascia") {
            prese.clear();
            Rispondi("ok");
        } else if (comando == u"vita") {
            Rispondi(Testo(VitaLavori(contesto).Di(voce)));
        } else if (comando == u"fase") {
            const RisultatoFase fase = AvanzaFase(contesto, voce.tipo, voce.anno, voce.numReg, parti.value(4));
            Rispondi(fase.Scritta()                       ? "scritta"
                     : fase.esito == EsitoFase::SenzaRiga ? "senzariga"
                                                          : qPrintable(QStringLiteral("fallita %1").arg(fase.numero)));
        } else if (comando == u"scrivi" || comando == u"conferma") {
            try {
                if (comando == u"conferma") {
                    contesto.db->CommitTrans(contesto.connessione);
                    Rispondi("confermata");
                    continue;
                }
                contesto.db->BeginTrans(contesto.connessione);
                contesto.db->EseguiConValori(contesto.connessione,
                                             QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Ora) "
                                                            "VALUES (?, ?, ?, ?)"),
                                             {voce.tipo, voce.anno, qlonglong(voce.numReg), voce.ora});
                Rispondi("scrive");
            } catch (const ErroreRuntime& errore) {
                Rispondi(qPrintable(QStringLiteral("fallita %1").arg(errore.numero())));
            }
        } else if (comando == u"fermati") {
            Rispondi("fermo");
            std::raise(SIGSTOP);
        } else {
            return 2;
        }
    }
    return 0;
}
