// The ways programs reach a company file, where SQLite's locks do not reach
// from one way to another (a FUSE mount, SMB with nobrl, NFS without its lock
// service): there nothing orders two programs' writes, so a program opens the
// company only while no program of another way has it open, and an entry of
// such a way is never taken for ended by its staleness. The other program is
// simulated (ProgrammaFiglio on another machine, its share with or without
// the locks) and, where the machine allows, real: programs through bindfs
// mounts of the folder, beside this test program on the local path.
#include "platform/data/erroridb.h"
#include "platform/data/giornalesqlite.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzafile.h"
#include "platform/data/presenzapropria.h"
#include "platform/util/errore.h"
#include "tests/locks/altroprogramma.h"
#include "tests/locks/cartellacondivisa.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/erroredi.h"
#include "tests/support/montaggiofuse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// How the other program reaches the file, simulated: its machine, and
// whether its share carries the locks; none: this test program on the local path.
struct Lato {
    const char* utente;
    const char* macchina = nullptr;
    bool blocchi = false;
};

OpzioniAltro Opzioni(const Lato& lato)
{
    return {.utente = QString::fromUtf8(lato.utente),
            .postazione = QString::fromUtf8(lato.utente) + QStringLiteral("-PC"),
            .diRete = true,
            .macchina = QString::fromUtf8(lato.macchina),
            .senzaBlocchi = !lato.blocchi,
            .rifiutabile = true};
}

// Two programs on the file, the first open when the second opens: the
// second is refused, naming the first, exactly where the two reach it by
// different ways and one of them does not carry the locks. The local side
// is this test program (user BIANCHI, workstation SERVER).
TEST_F(CartellaCondivisa, UnaViaSenzaBlocchiNonSiApreAccantoAUnAltraVia)
{
    const struct Caso {
        const char* nome;
        std::optional<Lato> primo;  // none: this program on the local path
        std::optional<Lato> secondo;
        bool rifiutato;
        const char* nominato;  // who the refusal names
    } casi[] = {
        {"locale, poi senza blocchi", std::nullopt, Lato{"VERDI", "uff-2"}, true, "utente BIANCHI, postazione SERVER"},
        {"senza blocchi, poi locale", Lato{"VERDI", "uff-2"}, std::nullopt, true, "utente VERDI, postazione VERDI-PC"},
        {"due macchine senza blocchi", Lato{"VERDI", "uff-2"}, Lato{"Niccolò D'Amico", "uff-3"}, true,
         "utente VERDI, postazione VERDI-PC"},
        {"con i blocchi, poi senza", Lato{"VERDI", "uff-2", true}, Lato{"ROSSI", "uff-3"}, true,
         "utente VERDI, postazione VERDI-PC"},
        {"senza blocchi, poi con", Lato{"VERDI", "uff-2"}, Lato{"ROSSI", "uff-3", true}, true,
         "utente VERDI, postazione VERDI-PC"},
        {"stesso montaggio senza blocchi", Lato{"VERDI", "uff-2"}, Lato{"ROSSI", "uff-2"}, false, ""},
        {"locale, poi con i blocchi", std::nullopt, Lato{"ROSSI", "uff-3", true}, false, ""},
        {"con i blocchi, poi locale", Lato{"ROSSI", "uff-3", true}, std::nullopt, false, ""},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Chiudi();
        std::optional<AltroProgramma> primo;
        if (caso.primo) {
            primo.emplace(File(), Opzioni(*caso.primo));
            ASSERT_EQ(primo->Avvio(), QStringLiteral("pronto"));
        } else {
            Riapri();
        }
        QString esito;
        std::optional<AltroProgramma> secondo;
        if (caso.secondo) {
            secondo.emplace(File(), Opzioni(*caso.secondo));
            esito = secondo->Avvio() == u"pronto" ? QString() : secondo->Avvio();
        } else {
            esito = RifiutoDi([&] { Riapri(); });
        }
        if (caso.rifiutato) {
            EXPECT_TRUE(esito.startsWith(QStringLiteral("rifiutata 3260 "))
                        || esito.startsWith(QStringLiteral("3260 ")))
                << esito.toStdString();
            EXPECT_TRUE(esito.contains(QString::fromUtf8(caso.nominato))) << esito.toStdString();
            EXPECT_TRUE(esito.contains(QStringLiteral("cardello --togli-presenze"))) << esito.toStdString();
            // The refused program left nothing of its own beside the file.
            EXPECT_EQ(QDir(File() + QStringLiteral("-presenze")).entryList(QDir::Files).size(), 1);
        } else {
            EXPECT_TRUE(esito.isEmpty()) << esito.toStdString();
        }
        for (std::optional<AltroProgramma>* altro : {&secondo, &primo})
            if (*altro) (*altro)->Termina();
    }
    Chiudi();
    EXPECT_EQ(IntegritaAzienda(File()), QStringLiteral("ok"));
}

// An entry of a way without the locks, left by a program that died on
// another machine, is never taken for ended by its staleness: the company
// stays closed to the other ways, the journal switch and the upgrade's
// taking of the file refused, until the administrator removes it.
TEST_F(CartellaCondivisa, UnaVoceFermaSenzaBlocchiNonSiPrendePerFinita)
{
    Chiudi();
    AltroProgramma rete(File(), Opzioni(Lato{"VERDI", "uff-2"}));
    ASSERT_EQ(rete.Avvio(), QStringLiteral("pronto"));
    rete.Uccidi();
    // Five of its periods and more: any other entry would be stale by now.
    QThread::msleep(2500);
    for (int volta = 0; volta < 2; ++volta) {
        const QString esito = RifiutoDi([&] { Riapri(); });
        EXPECT_TRUE(esito.startsWith(QStringLiteral("3260 "))) << esito.toStdString();
        EXPECT_TRUE(esito.contains(QStringLiteral("utente VERDI, postazione VERDI-PC"))) << esito.toStdString();
    }
    EXPECT_EQ(ErroreDi([&] { ImpostaWalSenzaAltriProgrammi(File(), true); }), ErroriDb::DatiBloccati);
    {
        PresenzaFile presenza(File());
        EXPECT_FALSE(presenza.Esclusiva());
        ASSERT_EQ(presenza.Ostacoli().size(), 1);
        EXPECT_TRUE(presenza.Ostacoli().first().senzaBlocchiComuni);
    }
    const QString cartella = PresenzaPropria::Cartella(File());
    const QStringList voci = QDir(cartella).entryList(QDir::Files);
    ASSERT_EQ(voci.size(), 1);
    ASSERT_TRUE(RimuoviPresenza(cartella, voci.first()));
    EXPECT_FALSE(QFileInfo::exists(cartella));
    EXPECT_TRUE(RifiutoDi([&] { Riapri(); }).isEmpty());
}

// The same with real mounts: a program through a bindfs mount beside this
// program on the local path, in both orders, and beside a program through
// another mount of the same folder, is refused; programs through one mount
// work together, and of two claims of one row at once never both go on.
TEST_F(CartellaCondivisa, SuUnMontaggioFuseSiLavoraDaUnaViaAllaVolta)
{
    const MontaggioFuse montaggio(Cartella());
    if (!montaggio.Motivo().empty()) GTEST_SKIP() << montaggio.Motivo();
    const MontaggioFuse altroMontaggio(Cartella());
    ASSERT_TRUE(altroMontaggio.Motivo().empty()) << altroMontaggio.Motivo();
    const QString nome = QFileInfo(File()).fileName();
    const QString suMontaggio = montaggio.Percorso(nome);
    const OpzioniAltro verdi{
        .utente = QStringLiteral("VERDI"), .postazione = QStringLiteral("UFF-2"), .rifiutabile = true};
    {
        AltroProgramma rete(suMontaggio, verdi);
        EXPECT_TRUE(rete.Avvio().startsWith(QStringLiteral("rifiutata 3260 "))) << rete.Avvio().toStdString();
        EXPECT_TRUE(rete.Avvio().contains(QStringLiteral("utente BIANCHI, postazione SERVER")))
            << rete.Avvio().toStdString();
        EXPECT_TRUE(rete.Avvio().contains(QStringLiteral("il montaggio FUSE"))) << rete.Avvio().toStdString();
    }
    Chiudi();
    AltroProgramma rete(suMontaggio, verdi);
    ASSERT_EQ(rete.Avvio(), QStringLiteral("pronto"));
    const QString esito = RifiutoDi([&] { Riapri(); });
    EXPECT_TRUE(esito.startsWith(QStringLiteral("3260 "))) << esito.toStdString();
    EXPECT_TRUE(esito.contains(QStringLiteral("utente VERDI, postazione UFF-2"))) << esito.toStdString();
    {
        AltroProgramma altrove(altroMontaggio.Percorso(nome), {.utente = QStringLiteral("ROSSI"), .rifiutabile = true});
        EXPECT_TRUE(altrove.Avvio().startsWith(QStringLiteral("rifiutata 3260 "))) << altrove.Avvio().toStdString();
    }

    AltroProgramma accanto(suMontaggio, {.utente = QStringLiteral("ROSSI")});
    ASSERT_EQ(rete.Chiedi(Comando("lavoro", 45)), QStringLiteral("si"));
    EXPECT_EQ(accanto.Chiedi(Comando("vita", 45)), QStringLiteral("incorso"));
    for (int numero = 1; numero <= 3; ++numero) {
        SCOPED_TRACE(numero);
        rete.Manda(Comando("presa", numero));
        accanto.Manda(Comando("presa", numero));
        const QString primo = rete.Risposta();
        const QString secondo = accanto.Risposta();
        EXPECT_FALSE(primo == u"si" && secondo == u"si");
        EXPECT_TRUE(primo == u"si" || primo == u"no") << primo.toStdString();
        EXPECT_TRUE(secondo == u"si" || secondo == u"no") << secondo.toStdString();
        ASSERT_EQ(rete.Chiedi(QStringLiteral("lascia")), QStringLiteral("ok"));
        ASSERT_EQ(accanto.Chiedi(QStringLiteral("lascia")), QStringLiteral("ok"));
    }
    EXPECT_EQ(ErroreDi([&] { ImpostaWalSenzaAltriProgrammi(File(), true); }), ErroriDb::DatiBloccati);
    rete.Uccidi();
    accanto.Uccidi();
    // Killed on this machine: their entries go at once, as any program's.
    EXPECT_TRUE(RifiutoDi([&] { Riapri(); }).isEmpty());
    Chiudi();
    EXPECT_EQ(IntegritaAzienda(File()), QStringLiteral("ok"));
}

// A mount that says it carries the locks (here bindfs, taken for a share with
// the locks by the simulation) and does not: each program holds a lock on a
// byte of the file and says so in its entry, so the program that opens
// second finds the other's lock missing while its entry runs, and is refused,
// in both orders.
TEST_F(CartellaCondivisa, UnBloccoCheNonArrivaSiScopreDalByteDellaPresenza)
{
    const MontaggioFuse montaggio(Cartella());
    if (!montaggio.Motivo().empty()) GTEST_SKIP() << montaggio.Motivo();
    const QString suMontaggio = montaggio.Percorso(QFileInfo(File()).fileName());
    OpzioniAltro opzioni = Opzioni(Lato{"VERDI", "uff-2", true});
    {
        AltroProgramma rete(suMontaggio, opzioni);
        EXPECT_TRUE(rete.Avvio().startsWith(QStringLiteral("rifiutata 3260 "))) << rete.Avvio().toStdString();
        EXPECT_TRUE(rete.Avvio().contains(QStringLiteral("non arrivano fin qui"))) << rete.Avvio().toStdString();
    }
    Chiudi();
    AltroProgramma rete(suMontaggio, opzioni);
    ASSERT_EQ(rete.Avvio(), QStringLiteral("pronto"));
    const QString esito = RifiutoDi([&] { Riapri(); });
    EXPECT_TRUE(esito.startsWith(QStringLiteral("3260 "))) << esito.toStdString();
    EXPECT_TRUE(esito.contains(QStringLiteral("utente VERDI, postazione VERDI-PC"))) << esito.toStdString();
    EXPECT_TRUE(esito.contains(QStringLiteral("non arrivano fin qui"))) << esito.toStdString();
}

// The administrator's command, with `risposte` on its input, run as the Unix
// user `utente` (empty: the test's own): its exit code and what it printed,
// or -1 when it has not ended within `millisecondi`.
std::pair<int, QString> TogliPresenze(const QString& file, const QByteArray& risposte, const QString& utente = {},
                                      int millisecondi = 60000)
{
    QStringList argomenti = {QStringLiteral(CARDELLO_PROGRAMMA), QStringLiteral("--togli-presenze"), file};
    if (!utente.isEmpty()) argomenti = QStringList{QStringLiteral("-u"), utente, QStringLiteral("--")} + argomenti;
    QProcess comando;
    comando.setProcessChannelMode(QProcess::MergedChannels);
    comando.start(utente.isEmpty() ? argomenti.takeFirst() : QStringLiteral("runuser"), argomenti);
    comando.write(risposte);
    comando.closeWriteChannel();
    if (!comando.waitForFinished(millisecondi)) {
        comando.kill();
        comando.waitForFinished();
        return {-1, QStringLiteral("<non termina>")};
    }
    return {comando.exitCode(), QString::fromUtf8(comando.readAll())};
}

// The administrator removes the entry of a program that no longer runs, once
// told who it is and after confirming it is closed; the entry of a program
// that runs is named but never offered.
TEST_F(CartellaCondivisa, LAmministratoreTogliePresenzaDiUnProgrammaChiuso)
{
    Chiudi();
    AltroProgramma rete(File(), Opzioni(Lato{"VERDI", "uff-2"}));
    ASSERT_EQ(rete.Avvio(), QStringLiteral("pronto"));
    const QString cartella = PresenzaPropria::Cartella(File());
    auto [codice, testo] = TogliPresenze(File(), "s\n");
    EXPECT_EQ(codice, 0);
    EXPECT_TRUE(testo.contains(QStringLiteral("In funzione: utente VERDI, postazione VERDI-PC, computer uff-2")))
        << testo.toStdString();
    EXPECT_FALSE(testo.contains(QStringLiteral("tolta"))) << testo.toStdString();
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files).size(), 1);

    rete.Uccidi();
    std::tie(codice, testo) = TogliPresenze(File(), "n\n");
    EXPECT_EQ(codice, 0);
    EXPECT_TRUE(testo.contains(QStringLiteral("Non si aggiorna: utente VERDI, postazione VERDI-PC, computer uff-2")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Presenza lasciata."))) << testo.toStdString();
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(RifiutoDi([&] { Riapri(); }).isEmpty());

    // Before it asks: a suspended computer is not a closed one. This test's
    // own process still holds the company file open, as the share's server
    // does for a suspended program: named, and one "s" is not enough.
    std::tie(codice, testo) = TogliPresenze(File(), "s\n");
    EXPECT_EQ(codice, 0);
    EXPECT_LT(testo.indexOf(QStringLiteral("non è un computer chiuso")), testo.indexOf(QStringLiteral("[s/N]")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("(processo %1, utente ").arg(QCoreApplication::applicationPid())))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Presenza lasciata."))) << testo.toStdString();
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files).size(), 1);

    std::tie(codice, testo) = TogliPresenze(File(), "s\ntogli\n");
    EXPECT_EQ(codice, 0);
    EXPECT_TRUE(testo.contains(QStringLiteral("Presenza tolta."))) << testo.toStdString();
    EXPECT_FALSE(QFileInfo::exists(cartella));
    EXPECT_TRUE(RifiutoDi([&] { Riapri(); }).isEmpty());
    Chiudi();
    std::tie(codice, testo) = TogliPresenze(File(), "");
    EXPECT_EQ(codice, 0);
    EXPECT_TRUE(testo.contains(QStringLiteral("Nessun programma ha l'azienda aperta."))) << testo.toStdString();
}

// Where the command cannot see who holds the file (through a network folder,
// or run by a user who does not see the others' processes), one "s" removes
// nothing: it says why it cannot check, where to run it, and asks for
// "togli". On the file's computer, as root, with no process holding the file,
// "s" is enough. A copy of the company, which this test program (keeping the
// lock of its presence on the file it opened) never opened. Only root sees
// every process for sure, runs the command as another user and mounts a
// folder.
TEST_F(CartellaCondivisa, DoveNonSiVedonoIProcessiLaPresenzaSiTogliSoloConTogli)
{
    if (::geteuid() != 0) GTEST_SKIP() << "vedere tutti i processi e cambiare utente Unix richiede l'utente root";
    Chiudi();
    const QString copia = Cartella() + QStringLiteral("/copia dell'Àncora.db");
    ASSERT_TRUE(QFile::copy(File(), copia));
    ASSERT_EQ(::chmod(QFile::encodeName(copia).constData(), 0666), 0);
    const MontaggioFuse montaggio(Cartella());
    const struct Caso {
        const char* nome;
        QString file;
        QString utente;      // empty: the test's own
        const char* motivo;  // why it cannot check; none: it can
    } casi[] = {
        {"sul computer del file", copia, QString(), nullptr},
        {"da un utente che non vede i processi degli altri", copia, QStringLiteral("nobody"),
         "questo utente non vede i processi degli altri utenti"},
        {"da una cartella di rete", montaggio.Percorso(QFileInfo(copia).fileName()), QString(),
         "il file si raggiunge per il montaggio FUSE"},
    };
    const QString cartella = PresenzaPropria::Cartella(copia);
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        if (caso.file != copia && !montaggio.Motivo().empty()) {
            std::cout << "Caso saltato (" << caso.nome << "): " << montaggio.Motivo() << '\n';
            continue;
        }
        {
            AltroProgramma rete(copia, Opzioni(Lato{"VERDI", "uff-2"}));
            ASSERT_EQ(rete.Avvio(), QStringLiteral("pronto"));
            rete.Uccidi();
        }
        auto [codice, testo] = TogliPresenze(caso.file, "s\n", caso.utente);
        EXPECT_EQ(codice, 0);
        EXPECT_TRUE(testo.contains(QStringLiteral("Non si aggiorna: utente VERDI, postazione VERDI-PC")))
            << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("non è un computer chiuso"))) << testo.toStdString();
        EXPECT_FALSE(testo.contains(QStringLiteral("ancora aperto su questo computer"))) << testo.toStdString();
        if (!caso.motivo) {
            EXPECT_FALSE(testo.contains(QStringLiteral("Da qui non si può verificare"))) << testo.toStdString();
            EXPECT_TRUE(testo.contains(QStringLiteral("Presenza tolta."))) << testo.toStdString();
            EXPECT_FALSE(QFileInfo::exists(cartella));
            continue;
        }
        const QString avviso = QStringLiteral(
                                   "Da qui non si può verificare che nessun programma tenga ancora aperto il file "
                                   "dell'azienda: %1")
                                   .arg(QString::fromUtf8(caso.motivo));
        EXPECT_TRUE(testo.contains(avviso)) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("sul computer che ha il file sui suoi dischi, come root")))
            << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("Presenza lasciata."))) << testo.toStdString();
        EXPECT_EQ(QDir(cartella).entryList(QDir::Files).size(), 1);

        std::tie(codice, testo) = TogliPresenze(caso.file, "s\ntogli\n", caso.utente);
        EXPECT_EQ(codice, 0);
        EXPECT_TRUE(testo.contains(QStringLiteral("Scrivere \"togli\" per confermare"))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("Presenza tolta."))) << testo.toStdString();
        EXPECT_FALSE(QFileInfo::exists(cartella));
    }
}

// What stands in the folder under an entry's name and is no file (a pipe, a
// link, a folder) is named for what it is and offered for removal, never
// opened: the command ends at once, whatever it answers. No program writes
// its entry so, and no process check applies: one "s" removes it.
TEST_F(CartellaCondivisa, CioCheNonEUnFileSiTogliSenzaAprirlo)
{
    const QString cartella = PresenzaPropria::Cartella(File());
    const QString voce = cartella + QStringLiteral("/x.presenza");
    const QString pipa = Cartella() + QStringLiteral("/pipa");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipa).constData(), 0666), 0);
    const struct Caso {
        const char* nome;
        std::function<bool()> crea;
        QString detto;
    } casi[] = {
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(voce).constData(), 0666) == 0; },
         QStringLiteral("una pipe (FIFO)")},
        {"collegamento a una pipe", [&] { return QFile::link(pipa, voce); },
         QStringLiteral("un collegamento simbolico a '%1'").arg(pipa)},
        {"cartella", [&] { return QDir().mkdir(voce); }, QStringLiteral("una cartella")},
    };
    Chiudi();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(QDir().mkpath(cartella));
        ASSERT_TRUE(caso.crea());
        const QString detto =
            QStringLiteral("'x.presenza', che non è un file ma %1: non è la presenza di un programma").arg(caso.detto);
        auto [codice, testo] = TogliPresenze(File(), "n\n", QString(), 10000);
        EXPECT_EQ(codice, 0) << testo.toStdString();
        EXPECT_TRUE(testo.contains(detto)) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("Lasciato."))) << testo.toStdString();
        EXPECT_TRUE(QFileInfo(voce).isSymLink() || QFileInfo::exists(voce));

        std::tie(codice, testo) = TogliPresenze(File(), "s\n", QString(), 10000);
        EXPECT_EQ(codice, 0) << testo.toStdString();
        EXPECT_TRUE(testo.contains(detto)) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("Tolto."))) << testo.toStdString();
        EXPECT_FALSE(QFileInfo::exists(cartella));
    }
    EXPECT_TRUE(QFileInfo(pipa).exists());
    EXPECT_TRUE(RifiutoDi([&] { Riapri(); }).isEmpty());
}

// An entry that cannot be read (another version's, or one this user may not
// read) tells no period: its program, rewriting it every second or so, is
// watched long enough to be seen running, and never offered for removal.
TEST_F(CartellaCondivisa, UnaPresenzaCheNonSiLeggeSiGuardaFinCheSiVedeCambiare)
{
    Chiudi();
    const QString cartella = PresenzaPropria::Cartella(File());
    ASSERT_TRUE(QDir().mkpath(cartella));
    std::atomic<bool> fine = false;
    std::thread vecchio([&] {
        for (int volta = 0; !fine; ++volta) {
            QFile testo(cartella + QStringLiteral("/.vecchio.scrittura"));
            if (testo.open(QIODevice::WriteOnly)) testo.write("versione precedente " + QByteArray::number(volta));
            testo.close();
            ::rename(QFile::encodeName(testo.fileName()).constData(),
                     QFile::encodeName(cartella + QStringLiteral("/vecchio.presenza")).constData());
            for (int attesa = 0; attesa < 9 && !fine; ++attesa) QThread::msleep(100);
        }
    });
    const auto [codice, testo] = TogliPresenze(File(), "s\ntogli\n");
    fine = true;
    vecchio.join();
    EXPECT_EQ(codice, 0);
    EXPECT_TRUE(testo.contains(QStringLiteral("In funzione: vecchio.presenza (un programma di un'altra versione)")))
        << testo.toStdString();
    EXPECT_TRUE(QFileInfo::exists(cartella + QStringLiteral("/vecchio.presenza")));
}

}  // namespace
