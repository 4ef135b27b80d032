// A company file in a shared folder: a program on the machine that holds the
// file and programs that reach it through a network folder whose share
// carries SQLite's locks, but whose operating-system marks the first does
// not see. The network program is simulated (ProgrammaFiglio: no such marks,
// another machine's name, so that only its presence entry tells its end).
// Last, two Unix users on one folder. What a share without the locks allows
// is in test_vie.cpp.
#include "frame/locks/giornale.h"
#include "frame/locks/lavorivivi.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/filesystemdirete.h"
#include "platform/data/giornalesqlite.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/processopresente.h"
#include "platform/data/sessioneazienda.h"
#include "platform/util/errore.h"
#include "schema/schema.h"
#include "tests/locks/altroprogramma.h"
#include "tests/locks/cartellacondivisa.h"
#include "tests/support/erroredi.h"
#include "tests/support/menuprova.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A job of a program on a network folder is running for the program on the
// machine that holds the file: listed as such, its claim refused naming who
// runs it and where, until that program dies; the local program's own jobs
// and claims reach the network program the same way.
TEST_F(CartellaCondivisa, IlLavoroDiUnProgrammaInReteEInCorsoFinoAllaSuaMorte)
{
    AltroProgramma rete(
        File(),
        {.utente = QStringLiteral("Niccolò D'Amico"), .postazione = QStringLiteral("UFFICIO-2"), .diRete = true});
    ASSERT_EQ(rete.Chiedi(Comando("lavoro", 45)), QStringLiteral("si"));
    EXPECT_EQ(Vita(45), VitaLavoro::InCorso);
    EXPECT_EQ(Vita(46), VitaLavoro::Ferma);
    {
        const PresaLavoro presa(Contesto(), Voce(45));
        EXPECT_EQ(presa.Esito(), VitaLavoro::InCorso);
        ASSERT_TRUE(presa.Titolare());
        EXPECT_EQ(presa.Titolare()->utente, QStringLiteral("Niccolò D'Amico"));
        EXPECT_EQ(presa.Titolare()->postazione, QStringLiteral("UFFICIO-2"));
        EXPECT_FALSE(presa.Titolare()->stessaMacchina);
    }

    // A job of this program reaches its entry within a period; a claim at once.
    ASSERT_TRUE(MarcaLavoro(Contesto(), QStringLiteral("F"), 2024, 46, kOraProva));
    EXPECT_TRUE(Entro(5000, [&] { return rete.Chiedi(Comando("vita", 46)) == u"incorso"; }));
    EXPECT_EQ(rete.Chiedi(Comando("presa", 46)), QStringLiteral("no"));
    {
        const PresaLavoro presa(Contesto(), Voce(47));
        ASSERT_EQ(presa.Esito(), VitaLavoro::Ferma);
        EXPECT_EQ(rete.Chiedi(Comando("presa", 47)), QStringLiteral("no"));
        // A job may not write the row that a recovery step claims.
        EXPECT_EQ(rete.Chiedi(Comando("lavoro", 47)), QStringLiteral("no"));
    }

    // Killed, it leaves its entry: once the entry stays unchanged for a few
    // of its periods, its job is offered again; the entry itself stays, since
    // nothing here can tell its program from one merely stalled, until the
    // administrator removes it.
    rete.Uccidi();
    EXPECT_TRUE(Entro(10000, [&] { return Vita(45) == VitaLavoro::Ferma; }));
    EXPECT_EQ(PresaLavoro(Contesto(), Voce(45)).Esito(), VitaLavoro::Ferma);
    EXPECT_EQ(QDir(File() + QStringLiteral("-presenze")).entryList(QDir::Files).size(), 2);
}

// A program with this computer's host name that runs in another system (a
// container, another process space) is not on this machine for the
// refusal: its processes are not this one's to see.
TEST_F(CartellaCondivisa, LoStessoNomeDiComputerInUnAltroSistemaEUnAltraPostazione)
{
    AltroProgramma altro(File(), {.utente = QStringLiteral("Niccolò D'Amico"),
                                  .postazione = QStringLiteral("UFFICIO-2"),
                                  .diRete = true,
                                  .macchina = QuestoProcesso().host});
    ASSERT_EQ(altro.Chiedi(Comando("lavoro", 45)), QStringLiteral("si"));
    const PresaLavoro presa(Contesto(), Voce(45));
    EXPECT_EQ(presa.Esito(), VitaLavoro::InCorso);
    ASSERT_TRUE(presa.Titolare());
    EXPECT_EQ(presa.Titolare()->postazione, QStringLiteral("UFFICIO-2"));
    EXPECT_FALSE(presa.Titolare()->stessaMacchina);
}

// A program on the machine that holds the file and one on a network folder
// claim the same rows at the same moment: never both get one.
TEST_F(CartellaCondivisa, DuePreseInsiemeSullaStessaRigaNonProcedonoEntrambe)
{
    AltroProgramma locale(File(), {.utente = QStringLiteral("ROSSI")});
    AltroProgramma rete(File(), {.utente = QStringLiteral("VERDI"), .diRete = true});
    for (int numero = 1; numero <= 2; ++numero) {
        SCOPED_TRACE(numero);
        locale.Manda(Comando("presa", numero));
        rete.Manda(Comando("presa", numero));
        const QString primo = locale.Risposta();
        const QString secondo = rete.Risposta();
        EXPECT_FALSE(primo == u"si" && secondo == u"si");
        EXPECT_TRUE(primo == u"si" || primo == u"no") << primo.toStdString();
        EXPECT_TRUE(secondo == u"si" || secondo == u"no") << secondo.toStdString();
        ASSERT_EQ(locale.Chiedi(QStringLiteral("lascia")), QStringLiteral("ok"));
        ASSERT_EQ(rete.Chiedi(QStringLiteral("lascia")), QStringLiteral("ok"));
    }
}

// A program on a network folder whose share keeps showing it the folder of
// the entries as it first listed it (a share that caches listings) sees
// neither the entry of a program started after it nor that program's claim.
// The company decides the claims whatever the listing shows: of the two
// claims of one row, at most one goes on to write it (the other is refused,
// or its program taken for ended and its write refused).
TEST_F(CartellaCondivisa, UnElencoVecchioDelleVociNonFaProcedereDuePrese)
{
    SessioniNelFile(Contesto());
    AltroProgramma cieco(File(), {.utente = QStringLiteral("VERDI"), .diRete = true, .elencoCongelato = true});
    // Its listing is taken now, before the other program writes its entry.
    ASSERT_EQ(cieco.Chiedi(Comando("vita", 1)), QStringLiteral("ferma"));
    AltroProgramma rete(File(),
                        {.utente = QStringLiteral("ROSSI"), .postazione = QStringLiteral("UFFICIO-3"), .diRete = true});
    ASSERT_EQ(rete.Chiedi(Comando("presa", 1)), QStringLiteral("si"));
    ASSERT_EQ(rete.Chiedi(Comando("vita", 1)), QStringLiteral("ferma"));
    // The claim is in the other's entry, which this one does not list.
    EXPECT_EQ(cieco.Chiedi(Comando("vita", 1)), QStringLiteral("ferma"));

    const QString presa = cieco.Chiedi(Comando("presa", 1));
    EXPECT_TRUE(presa == u"si" || presa == u"no") << presa.toStdString();
    const QString primo = rete.Chiedi(QStringLiteral("fase F 2024 1 1"));
    const QString secondo = presa == u"si" ? cieco.Chiedi(QStringLiteral("fase F 2024 1 2")) : QStringLiteral("no");
    EXPECT_FALSE(primo == u"scritta" && secondo == u"scritta") << "entrambe le prese hanno scritto la riga";
    for (const QString& scrittura : {primo, secondo})
        EXPECT_TRUE(scrittura == u"scritta" || scrittura == u"no" || scrittura == u"fallita 3295")
            << scrittura.toStdString();
}

// The same with both claims at the same moment, each program told to write
// the row as soon as it holds it: never both write.
TEST_F(CartellaCondivisa, DuePreseInsiemeConUnElencoVecchioNonScrivonoEntrambe)
{
    SessioniNelFile(Contesto());
    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE(volta);
        AltroProgramma cieco(File(), {.utente = QStringLiteral("VERDI"), .diRete = true, .elencoCongelato = true});
        ASSERT_EQ(cieco.Chiedi(Comando("vita", 1)), QStringLiteral("ferma"));
        AltroProgramma rete(File(), {.utente = QStringLiteral("ROSSI"), .diRete = true});
        ASSERT_EQ(rete.Chiedi(Comando("vita", 1)), QStringLiteral("ferma"));
        cieco.Manda(Comando("presa", 1));
        rete.Manda(Comando("presa", 1));
        const QString presaCieco = cieco.Risposta();
        const QString presaRete = rete.Risposta();
        const QString scrittaCieco =
            presaCieco == u"si" ? cieco.Chiedi(QStringLiteral("fase F 2024 1 1")) : QStringLiteral("no");
        const QString scrittaRete =
            presaRete == u"si" ? rete.Chiedi(QStringLiteral("fase F 2024 1 2")) : QStringLiteral("no");
        EXPECT_FALSE(scrittaCieco == u"scritta" && scrittaRete == u"scritta")
            << "prese: " << presaCieco.toStdString() << ", " << presaRete.toStdString();
    }
}

// While a program on a network folder has the file open, the journal stays
// as it is: neither the setting of the machine that holds the file nor the
// upgrade switches it to the write-ahead log; once that program has died,
// only the administrator's word that the company is used from this computer
// alone does, since it was opened through a network folder, once the
// administrator removed its entry.
TEST_F(CartellaCondivisa, IlGiornaleNonCambiaSottoUnProgrammaInRete)
{
    Chiudi();
    AltroProgramma rete(File(), {.utente = QStringLiteral("VERDI"), .diRete = true});
    EXPECT_EQ(ErroreDi([&] { ImpostaWalSenzaAltriProgrammi(File(), true); }), ErroriDb::DatiBloccati);
    {
        // The check the upgrade makes before it takes the file.
        PresenzaFile presenza(File());
        EXPECT_FALSE(presenza.Esclusiva());
    }
    {
        DbAzienda locale;
        locale.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("WAL"));
        const QString conn = locale.ApriConnessione(File());
        QSqlQuery q(locale.Database(conn));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        EXPECT_EQ(q.value(0).toString().toLower(), QStringLiteral("delete"));
        q = QSqlQuery();
        locale.ChiudiConnessione(conn);
    }
    EXPECT_EQ(rete.Chiedi(Comando("lavoro", 1)), QStringLiteral("si"));
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));

    // Killed on another machine: its entry stays, and keeps the file from
    // being taken, until the administrator removes it.
    rete.Uccidi();
    EXPECT_FALSE(ImpostaWalSenzaAltriProgrammi(File()));
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));
    EXPECT_EQ(ErroreDi([&] { ImpostaWalSenzaAltriProgrammi(File(), true); }), ErroriDb::DatiBloccati);
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("rollback"));
    const QString cartella = File() + QStringLiteral("-presenze");
    for (const QString& voce : QDir(cartella).entryList(QDir::Files)) ASSERT_TRUE(RimuoviPresenza(cartella, voce));
    EXPECT_TRUE(ImpostaWalSenzaAltriProgrammi(File(), true));
    EXPECT_EQ(GiornaleDelFile(File()), QStringLiteral("wal"));
    EXPECT_FALSE(QFileInfo::exists(cartella));
}

// A program that cannot write its presence entry (here the entries' folder
// is a file in the way), through a network folder as on the machine that
// holds the file: the others would not see it write, so it opens the
// company read-only: it reads, and neither writes a row nor claims one.
TEST_F(CartellaCondivisa, SenzaPresenzaUnProgrammaApreLAziendaInSolaLettura)
{
    Chiudi();
    QFile intralcio(File() + QStringLiteral("-presenze"));
    ASSERT_TRUE(intralcio.open(QIODevice::WriteOnly));
    intralcio.close();
    for (const bool rete : {true, false}) {
        SCOPED_TRACE(rete ? "cartella di rete" : "computer del file");
        std::optional<FileSystemDiReteSimulato> simulata;
        if (rete) simulata.emplace(true);
        DbAzienda db;
        MenuProva menu;
        const ContestoAzienda contesto{&db, db.ApriConnessione(File()), Dialetto::Sqlite, &menu};
        EXPECT_TRUE(
            db.Database(contesto.connessione).connectOptions().contains(QStringLiteral("QSQLITE_OPEN_READONLY")));
        EXPECT_EQ(
            db.LeggiRigaConValori(contesto.connessione, QStringLiteral("SELECT count(*) FROM LockGest"), {}).value(0),
            0);
        EXPECT_NE(ErroreDi([&] {
                      db.EseguiConValori(contesto.connessione,
                                         QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES (?, ?, ?)"),
                                         {QStringLiteral("F"), 2024, 1});
                  }),
                  0);
        EXPECT_NE(ErroreDi([&] { PresaLavoro presa(contesto, Voce(2)); }), 0);
        db.ChiudiConnessione(contesto.connessione);
    }
    Riapri();
    const ContestoAzienda mio = Contesto();
    EXPECT_EQ(mio.db->LeggiRigaConValori(mio.connessione, QStringLiteral("SELECT count(*) FROM LockGest"), {}).value(0),
              0);
}

// Two Unix users, each with a umask that keeps its files to itself, on one
// company file both may write: what the first creates beside it (the marks
// file, the presence folder and its entry) takes the company file's
// permissions, so the second keeps its marks there too, and each sees the
// other's jobs. Both where every user may write the company, and where only
// the company's group may, its folder set-group-ID (as the README sets it
// up): there the presence folder keeps that bit, so that each entry takes
// the company's group, not its user's own, and the other user can read it.
TEST_F(CartellaCondivisa, DueUtentiUnixVedonoIRispettiviLavori)
{
    if (::geteuid() != 0) GTEST_SKIP() << "cambiare utente Unix richiede l'utente root";
    constexpr gid_t kGruppo = 60000;
    const struct Caso {
        const char* nome;
        gid_t gruppo;  // the company's group, of both users; 0: every user may write
        mode_t cartella, file, presenze;
    } casi[] = {
        {"permessi a tutti", 0, 0777, 0666, 0777},
        {"permessi al gruppo dell'azienda", kGruppo, 02770, 0660, 02770},
    };
    const auto modo = [](const QString& percorso) {
        struct stat info = {};
        return ::stat(QFile::encodeName(percorso).constData(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };
    const auto gruppo = [](const QString& percorso) {
        struct stat info = {};
        return ::stat(QFile::encodeName(percorso).constData(), &info) == 0 ? info.st_gid : gid_t(-1);
    };
    Chiudi();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QByteArray cartella = QFile::encodeName(Cartella());
        const QByteArray file = QFile::encodeName(File());
        ASSERT_EQ(::chown(cartella.constData(), 0, caso.gruppo), 0);
        ASSERT_EQ(::chmod(cartella.constData(), caso.cartella), 0);
        ASSERT_EQ(::chown(file.constData(), 0, caso.gruppo), 0);
        ASSERT_EQ(::chmod(file.constData(), caso.file), 0);
        QFile::remove(File() + QStringLiteral("-lavori"));

        AltroProgramma primo(File(), {.utente = QStringLiteral("ROSSI"), .uid = 60001, .gruppo = caso.gruppo});
        ASSERT_EQ(primo.Chiedi(Comando("lavoro", 1)), QStringLiteral("si"));
        EXPECT_EQ(modo(File() + QStringLiteral("-lavori")), caso.file);
        EXPECT_EQ(modo(File() + QStringLiteral("-presenze")), caso.presenze);
        for (const QString& voce : QDir(File() + QStringLiteral("-presenze")).entryList(QDir::Files)) {
            const QString percorso = File() + QStringLiteral("-presenze/") + voce;
            EXPECT_EQ(modo(percorso), caso.file) << voce.toStdString();
            if (caso.gruppo != 0) {
                EXPECT_EQ(gruppo(percorso), caso.gruppo) << voce.toStdString();
            }
        }

        AltroProgramma secondo(File(), {.utente = QStringLiteral("VERDI"), .uid = 60002, .gruppo = caso.gruppo});
        ASSERT_EQ(secondo.Chiedi(Comando("lavoro", 2)), QStringLiteral("si"));
        EXPECT_EQ(secondo.Chiedi(Comando("vita", 1)), QStringLiteral("incorso"));
        EXPECT_EQ(primo.Chiedi(Comando("vita", 2)), QStringLiteral("incorso"));
        EXPECT_EQ(secondo.Chiedi(Comando("presa", 1)), QStringLiteral("no"));
        secondo.Termina();
        primo.Termina();
    }
}

// An empty folder of entries that a user cannot write (made by the
// administrator for another group, say): that user's program keeps no entry
// and writes nothing, and the folder is left as it was, never replaced with
// one of its own.
TEST_F(CartellaCondivisa, UnaCartellaDellePresenzeNonScrivibileNonSiSostituisce)
{
    if (::geteuid() != 0) GTEST_SKIP() << "cambiare utente Unix richiede l'utente root";
    Chiudi();
    const QString cartella = File() + QStringLiteral("-presenze");
    ASSERT_TRUE(QDir().mkdir(cartella));
    ASSERT_EQ(::chmod(QFile::encodeName(cartella).constData(), 0755), 0);
    {
        AltroProgramma utente(File(), {.utente = QStringLiteral("ROSSI"), .uid = 60001});
        ASSERT_EQ(utente.Avvio(), QStringLiteral("pronto"));
        EXPECT_TRUE(utente.Chiedi(QStringLiteral("fase F 2024 1 X")).startsWith(QStringLiteral("fallita ")));
        EXPECT_NE(utente.Chiedi(Comando("presa", 1)), QStringLiteral("si"));
    }
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(cartella).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_TRUE(QDir(cartella).isEmpty());
}

}  // namespace
