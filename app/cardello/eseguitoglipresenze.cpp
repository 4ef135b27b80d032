#include "app/cardello/eseguitoglipresenze.h"

#include "app/cardello/processiconilfile.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/periodopresenze.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/processopresente.h"
#include "platform/data/viaalfile.h"
#include "platform/util/errore.h"
#include "platform/util/motivosistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const OpzioneTogliPresenze = "--togli-presenze";

// How many periods of the slowest entry it is watched before its program is
// told running or not.
constexpr int kPeriodiOsservati = 3;

void ScriviSu(FILE* flusso, const QString& testo)
{
    std::fputs((testo + u'\n').toUtf8().constData(), flusso);
    std::fflush(flusso);
}

QString UsoTogliPresenze()
{
    return QStringLiteral(
               "Uso: cardello %1 <file dell'azienda>\n"
               "Toglie le presenze dei programmi che non sono più in funzione accanto al file dell'azienda. Dove la "
               "cartella condivisa non porta i blocchi del database tra le vie dei programmi al file, i programmi non "
               "le tolgono da soli e non aprono l'azienda finché ci sono. Per ogni presenza che non si aggiorna chiede "
               "di confermare che il suo programma è chiuso, e la toglie solo con \"s\". Va eseguito sul computer "
               "che ha il file sui suoi dischi, come root: altrove (da una cartella di rete, o da un utente che non "
               "vede i processi degli altri) non si può verificare che nessun programma tenga ancora aperto il file, "
               "e ogni presenza si toglie solo confermando anche con \"togli\".")
        .arg(QLatin1String(OpzioneTogliPresenze));
}

// What stands under the name `nome` in the folder `cartella`, which is not a
// file, as lstat tells: it is never opened.
QString NonFile(const QString& cartella, const QString& nome)
{
    const QByteArray percorso = QFile::encodeName(cartella + u'/' + nome);
    struct stat info = {};
    if (::lstat(percorso.constData(), &info) != 0)
        return QStringLiteral("un oggetto che non si può esaminare (%1)").arg(MotivoSistema(errno));
    if (S_ISFIFO(info.st_mode)) return QStringLiteral("una pipe (FIFO)");
    if (S_ISDIR(info.st_mode)) return QStringLiteral("una cartella");
    if (S_ISCHR(info.st_mode)) return QStringLiteral("un dispositivo a caratteri");
    if (S_ISBLK(info.st_mode)) return QStringLiteral("un dispositivo a blocchi");
    if (S_ISSOCK(info.st_mode)) return QStringLiteral("un socket");
    if (!S_ISLNK(info.st_mode)) return QStringLiteral("un oggetto di tipo sconosciuto");
    char destinazione[4096] = {};
    const ssize_t n = ::readlink(percorso.constData(), destinazione, sizeof destinazione - 1);
    if (n <= 0) return QStringLiteral("un collegamento simbolico");
    return QStringLiteral("un collegamento simbolico a '%1'").arg(QFile::decodeName(QByteArray(destinazione, n)));
}

// Who and where, as the entry tells.
QString Descrizione(const AltraPresenza& altra)
{
    const ContenutoPresenza& c = altra.contenuto;
    if (!c.leggibile) return QStringLiteral("%1 (un programma di un'altra versione)").arg(altra.nome);
    QString testo =
        QStringLiteral("%1, computer %2, processo %3").arg(c.processo.Chi(), c.processo.host).arg(c.processo.pid);
    if (!c.nomeVia.isEmpty()) testo += QStringLiteral(", per %1").arg(c.nomeVia);
    return testo;
}

// The next answer on the standard input, trimmed and in lower case; empty at its end.
QString Risposta()
{
    char riga[256] = {};
    if (!std::fgets(riga, sizeof riga, stdin)) return QString();
    return QString::fromUtf8(riga).trimmed().toLower();
}

bool Conferma()
{
    const QString risposta = Risposta();
    return risposta == u"s" || risposta == u"si" || risposta == u"sì";
}

// Asks `domanda` on the standard output, without a line end.
void Chiedi(const QString& domanda)
{
    std::fputs(domanda.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The processes of this computer that still hold the company file open, one a line.
QString Elenco(const QList<ProcessoConIlFile>& processi)
{
    QStringList righe;
    for (const ProcessoConIlFile& p : processi)
        righe << QStringLiteral("  %1 (processo %2, utente %3)").arg(p.nome).arg(p.pid).arg(p.utente);
    return righe.join(u'\n');
}

// Why from here it cannot be checked that no process holds the company file
// open; empty where it can: on the computer that holds the file on its own
// disks, by a user who sees every process of it.
QString PercheNonSiVerifica(const ViaAlFile& via, const ProcessiDelFile& conIlFile)
{
    if (via.rete)
        return QStringLiteral(
                   "il file si raggiunge per %1: i processi che lo tengono aperto si vedono solo dal "
                   "computer che lo ha sui suoi dischi")
            .arg(via.nome);
    if (!ProcPropria())
        return QStringLiteral("questo programma non vede i processi del computer (/proc non mostra i suoi)");
    if (!conIlFile.tuttiVisti) return QStringLiteral("questo utente non vede i processi degli altri utenti");
    return QString();
}

// The confirmation asked once more where a process of this computer still
// holds the company file open (the share's server keeps it so while the
// program it serves runs or is suspended), or where nobody can tell from
// here (`senzaVerifica`, why): true when nothing more needs asking.
bool ConfermaScritta(const ProcessiDelFile& conIlFile, const QString& senzaVerifica)
{
    if (!conIlFile.processi.isEmpty()) {
        Chiedi(
            QStringLiteral("Il file è ancora aperto da un processo di questo computer: togliere comunque la "
                           "presenza? Scrivere \"togli\" per confermare: "));
    } else if (!senzaVerifica.isEmpty()) {
        Chiedi(
            QStringLiteral("Da qui non si sa se il file è ancora aperto: togliere comunque la presenza? Scrivere "
                           "\"togli\" per confermare: "));
    } else {
        return true;
    }
    return Risposta() == u"togli";
}

// What is said once, before the first entry of a program that is not seen
// running is offered.
void Avvertimenti(const ProcessiDelFile& conIlFile, const QString& senzaVerifica)
{
    ScriviSu(stdout, QStringLiteral("Un computer sospeso, in stop o in pausa (un portatile chiuso, una macchina "
                                    "virtuale in pausa) non è un computer chiuso: al risveglio il suo "
                                    "programma riprenderebbe a scrivere nell'azienda, e toglierne la presenza "
                                    "lascerebbe aprire l'azienda ad altri programmi accanto a lui, "
                                    "danneggiando il file. Rispondere \"s\" solo se quel programma è stato "
                                    "chiuso, o il suo computer spento o riavviato."));
    if (!conIlFile.processi.isEmpty()) {
        ScriviSu(stdout, QStringLiteral("Il file dell'azienda è ancora aperto su questo computer da:\n%1\n"
                                        "Può essere il server della cartella condivisa, che lo tiene aperto "
                                        "finché il programma che serve è in funzione o sospeso.")
                             .arg(Elenco(conIlFile.processi)));
    }
    if (!senzaVerifica.isEmpty()) {
        ScriviSu(stdout, QStringLiteral("Da qui non si può verificare che nessun programma tenga ancora aperto il "
                                        "file dell'azienda: %1. Per verificarlo, eseguire questo comando sul "
                                        "computer che ha il file sui suoi dischi, come root (o come un "
                                        "amministratore che vede i processi di tutti gli utenti). Da qui ogni "
                                        "presenza si toglie solo confermando anche con \"togli\".")
                             .arg(senzaVerifica));
    }
}

// Removes what stands under the name `nome`, saying so: false when it cannot.
bool Togli(const QString& cartella, const QString& nome, const QString& fatto)
{
    if (RimuoviPresenza(cartella, nome) || errno == ENOENT) {
        ScriviSu(stdout, fatto);
        return true;
    }
    ScriviSu(stderr,
             QStringLiteral("Impossibile togliere '%1': %2.").arg(cartella + u'/' + nome, MotivoSistema(errno)));
    return false;
}

// The entries read until each was watched for a few of its periods: the
// running ones say so by their counter.
QList<AltraPresenza> Osservate(OsservatorePresenze& osservatore)
{
    QList<AltraPresenza> altre = osservatore.Leggi();
    int periodo = 0;
    for (const AltraPresenza& altra : altre) {
        // An entry that cannot be read declares no period: it is watched for
        // as long as one of a program of this version. What is no file never runs.
        const int suo = altra.contenuto.leggibile ? altra.contenuto.periodo : altra.regolare ? kPeriodoPresenze : 0;
        periodo = std::max(periodo, suo);
    }
    const qint64 attesa = qint64(kPeriodiOsservati) * std::clamp(periodo, 100, 5000);
    QElapsedTimer tempo;
    tempo.start();
    while (!altre.isEmpty() && tempo.elapsed() < attesa) {
        QThread::msleep(50);
        altre = osservatore.Leggi();
    }
    return altre;
}

}  // namespace

bool ChiedeTogliPresenze(int argc, char** argv)
{
    return argc >= 2 && std::strcmp(argv[1], OpzioneTogliPresenze) == 0;
}

int EseguiTogliPresenze(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments().mid(2);
    if (argomenti == QStringList{QStringLiteral("--help")}) {
        ScriviSu(stdout, UsoTogliPresenze());
        return 0;
    }
    if (argomenti.size() != 1 || argomenti.first().trimmed().isEmpty()) {
        ScriviSu(stderr, UsoTogliPresenze());
        return 2;
    }
    const QString azienda = argomenti.first().trimmed();
    const QString cartella = PresenzaPropria::Cartella(azienda);
    ScriviSu(stdout,
             QStringLiteral("Presenze dei programmi accanto all'azienda %1").arg(QDir::toNativeSeparators(azienda)));
    QList<AltraPresenza> altre;
    ViaAlFile via;
    try {
        OsservatorePresenze osservatore(cartella);
        via = osservatore.Via();
        altre = Osservate(osservatore);
    } catch (const ErroreRuntime& e) {
        ScriviSu(stderr, e.descrizione());
        return 1;
    }
    if (altre.isEmpty()) {
        ScriviSu(stdout, QStringLiteral("Nessun programma ha l'azienda aperta."));
        return 0;
    }
    const ProcessiDelFile conIlFile = ProcessiConIlFile(azienda);
    const QString senzaVerifica = PercheNonSiVerifica(via, conIlFile);
    bool avvertito = false;
    int esito = 0;
    for (const AltraPresenza& altra : altre) {
        if (!altra.regolare) {
            // No program writes its entry so: removing it lets no way in beside a program.
            Chiedi(QStringLiteral("Nella cartella delle presenze c'è '%1', che non è un file ma %2: non è la presenza "
                                  "di un programma. Toglierlo? [s/N] ")
                       .arg(altra.nome, NonFile(cartella, altra.nome)));
            if (!Conferma())
                ScriviSu(stdout, QStringLiteral("Lasciato."));
            else if (!Togli(cartella, altra.nome, QStringLiteral("Tolto.")))
                esito = 1;
            continue;
        }
        if (altra.viva) {
            ScriviSu(stdout,
                     QStringLiteral("In funzione: %1. Si toglie chiudendo il programma.").arg(Descrizione(altra)));
            continue;
        }
        if (!avvertito) {
            avvertito = true;
            Avvertimenti(conIlFile, senzaVerifica);
        }
        Chiedi(QStringLiteral("Non si aggiorna: %1. Quel programma è chiuso? Se sì, la sua presenza si toglie [s/N] ")
                   .arg(Descrizione(altra)));
        if (!Conferma() || !ConfermaScritta(conIlFile, senzaVerifica))
            ScriviSu(stdout, QStringLiteral("Presenza lasciata."));
        else if (!Togli(cartella, altra.nome, QStringLiteral("Presenza tolta.")))
            esito = 1;
    }
    return esito;
}
