#include "frame/upgrade/aggiornaazienda.h"
#include "frame/upgrade/pezziazienda.h"
#include "platform/data/giornalesqlite.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/righedb.h"
#include "tests/upgrade/altrocomputer.h"
#include "tests/upgrade/toglipezzirecenti.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct Uscita {
    int codice;
    QStringList righe;
    QString errori;
};

Uscita Comando(const QStringList& argomenti)
{
    QProcess p;
    p.start(QStringLiteral(CARDELLO_PROGRAMMA), argomenti);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(p.readAllStandardError())};
}

// The journal written in the file's header: "wal" or "rollback".
QString GiornaleDelFile(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<illeggibile>");
    const QByteArray testata = f.read(20);
    return testata.size() == 20 && testata.at(18) == 2 ? QStringLiteral("wal") : QStringLiteral("rollback");
}

// The copies of the company file kept beside it.
QStringList Copie(const AziendaSuFile& azienda)
{
    return QFileInfo(azienda.File())
        .dir()
        .entryList({QFileInfo(azienda.File()).fileName() + QStringLiteral(".prima-*")});
}

// The command on a company file of an earlier version, as the user runs it
// from a terminal: what it does, line by line, each element once and the
// copy named once it is kept; then again; then wrongly.
TEST(ComandoAggiornamento, AggiornaUnaVoltaEDiceCosaHaFatto)
{
    AziendaSuFile azienda;
    azienda.Crea(QStringLiteral("Rossi & Figli s.r.l.db"));
    EseguiNelDatabase(azienda.File(), TogliPezziRecenti(Dialetto::Sqlite));

    const Uscita prima = Comando({QStringLiteral("--aggiorna-azienda"), azienda.File()});
    EXPECT_EQ(prima.codice, 0) << prima.errori.toStdString();
    const qsizetype elementi = PezziAzienda(Dialetto::Sqlite).size();
    ASSERT_EQ(Copie(azienda).size(), 1);
    const QString copia = QFileInfo(azienda.File()).dir().filePath(Copie(azienda).first());
    ASSERT_EQ(prima.righe.size(), elementi + 4) << prima.righe.join(u'\n').toStdString();
    EXPECT_EQ(prima.righe.mid(0, 3),
              QStringList({QStringLiteral("Aggiornamento dell'azienda ") + azienda.File(),
                           "Copia di sicurezza dell'azienda...",
                           "Aggiunta della tabella DdtCaricati (DDT già caricati da un file di scambio)..."}));
    EXPECT_EQ(
        prima.righe.mid(elementi + 2),
        QStringList({QStringLiteral("Elementi aggiunti: %1").arg(elementi),
                     QStringLiteral("Copia di sicurezza dell'azienda com'era prima dell'aggiornamento: ") + copia}));
    // Between them, each element of the file once.
    QStringList attesi, nominati;
    for (const PezzoAzienda& p : PezziAzienda(Dialetto::Sqlite)) attesi << p.nome;
    const QRegularExpression elemento(QStringLiteral("^Aggiunta (?:della tabella|dell'indice) (\\S+) .*\\.\\.\\.$"));
    for (const QString& riga : prima.righe.mid(2, elementi)) nominati << elemento.match(riga).captured(1);
    attesi.sort();
    nominati.sort();
    EXPECT_EQ(nominati, attesi);
    EXPECT_EQ(prima.righe.filter(copia).size(), 1);
    EXPECT_EQ(ContaNelDatabase(azienda.File(), QStringLiteral("SELECT count(*) AS n FROM DdtCaricati")), 0);

    const Uscita seconda = Comando({QStringLiteral("--aggiorna-azienda"), azienda.File()});
    EXPECT_EQ(seconda.codice, 0);
    EXPECT_EQ(seconda.righe,
              QStringList({QStringLiteral("Aggiornamento dell'azienda ") + azienda.File(),
                           "Nessun aggiornamento necessario: l'azienda ha già tutto quello che serve al programma."}));

    const Uscita manca = Comando({QStringLiteral("--aggiorna-azienda"), azienda.Percorso(QStringLiteral("manca.db"))});
    EXPECT_EQ(manca.codice, 1);
    EXPECT_EQ(manca.errori,
              QStringLiteral("Aggiornamento non riuscito (errore 3024): Impossibile trovare il file 'manca.db' nella "
                             "cartella '%1'. Controllare che la cartella esista e, se si trova su un'unità di rete o "
                             "in una cartella condivisa, che questa sia collegata (montata) e raggiungibile da questo "
                             "computer; poi ripetere l'operazione.\n")
                  .arg(QFileInfo(azienda.File()).absolutePath()));
    const Uscita senzaAzienda = Comando({QStringLiteral("--aggiorna-azienda")});
    EXPECT_EQ(senzaAzienda.codice, 2);
    EXPECT_TRUE(senzaAzienda.errori.startsWith(
        QStringLiteral("Uso: cardello --aggiorna-azienda [--registro-wal | --giornale-rollback] <file dell'azienda>")))
        << senzaAzienda.errori.toStdString();
}

// An upgrade that fails after the copy was made names no copy: it removes
// the copy and says so, and the company is as it was.
TEST(ComandoAggiornamento, FallitoNonTieneLaCopiaELoDice)
{
    AziendaSuFile azienda;
    azienda.Crea(QStringLiteral("Bianchi d'Italia.db"));
    EseguiNelDatabase(azienda.File(), TogliPezziRecenti(Dialetto::Sqlite) << QStringLiteral("DROP TABLE FatTest"));

    const Uscita fallito = Comando({QStringLiteral("--aggiorna-azienda"), azienda.File()});
    EXPECT_EQ(fallito.codice, 1);
    EXPECT_EQ(fallito.righe.mid(0, 2), QStringList({QStringLiteral("Aggiornamento dell'azienda ") + azienda.File(),
                                                    "Copia di sicurezza dell'azienda..."}));
    EXPECT_TRUE(fallito.righe.filter(QStringLiteral(".prima-aggiornamento-")).isEmpty())
        << fallito.righe.join(u'\n').toStdString();
    EXPECT_EQ(fallito.errori,
              QStringLiteral("Aggiornamento non riuscito (errore 3078): Impossibile aggiungere l'indice FatTest_Lotti: "
                             "l'azienda non ha la tabella FatTest. L'azienda non è stata modificata. La copia di "
                             "sicurezza fatta prima dell'aggiornamento è stata eliminata.\n"));
    EXPECT_EQ(Copie(azienda), QStringList());
    EXPECT_EQ(ContaNelDatabase(azienda.File(),
                               QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE name = 'DdtCaricati'")),
              0);
}

// An upgrade keeps the journal of the file: a company on the rollback
// journal, as a shared one is, stays there, and the upgrade says how a
// company used from one computer only gets the write-ahead log. With that
// word (--registro-wal), another connection opened on the file while the
// elements are added (as a program started just then) keeps the journal as
// it is: the upgrade still tells what it added and names the copy it kept,
// then why the journal was left as it was; run again once the file is free,
// it changes the journal.
TEST(ComandoAggiornamento, IlGiornaleSiCambiaSoloSeLoSiChiede)
{
    AziendaSuFile azienda;
    azienda.Crea();
    EseguiNelDatabase(azienda.File(), TogliPezziRecenti(Dialetto::Sqlite)
                                          << QStringLiteral("PRAGMA journal_mode=DELETE"));
    const Uscita comando = Comando({QStringLiteral("--aggiorna-azienda"), azienda.File()});
    EXPECT_EQ(comando.codice, 0) << comando.errori.toStdString();
    EXPECT_EQ(comando.righe.last(),
              QStringLiteral("Il file dell'azienda usa il giornale di rollback, che serve alle postazioni che lo "
                             "aprono da una cartella di rete. Se l'azienda è usata da questo solo computer, il "
                             "registro WAL (più veloce) si imposta, con tutti i programmi chiusi, con: cardello "
                             "--aggiorna-azienda --registro-wal <file dell'azienda>"));
    EXPECT_EQ(ContaNelDatabase(azienda.File(), QStringLiteral("SELECT count(*) AS n FROM pragma_journal_mode() "
                                                              "WHERE journal_mode = 'delete'")),
              1);

    EseguiNelDatabase(azienda.File(), TogliPezziRecenti(Dialetto::Sqlite));
    for (const QString& copia : Copie(azienda)) QFile::remove(QFileInfo(azienda.File()).dir().filePath(copia));
    std::optional<PresenzaFile> altro;
    const EsitoAggiornamento esito = AggiornaAzienda(
        azienda.File(),
        [&](const QString&) {
            if (!altro) altro.emplace(azienda.File());
        },
        GiornaleSqlite::Wal);
    EXPECT_EQ(esito.aggiunti.size(), PezziAzienda(Dialetto::Sqlite).size());
    ASSERT_EQ(Copie(azienda).size(), 1);
    EXPECT_EQ(esito.copia, QFileInfo(azienda.File()).dir().filePath(Copie(azienda).first()));
    EXPECT_FALSE(esito.registroWal);
    ASSERT_TRUE(esito.erroreGiornale.has_value());
    EXPECT_EQ(esito.erroreGiornale->numero(), 3260);
    const QStringList testo = TestoEsito(esito);
    ASSERT_EQ(testo.size(), 3) << testo.join(u'\n').toStdString();
    EXPECT_EQ(testo.at(1),
              QStringLiteral("Copia di sicurezza dell'azienda com'era prima dell'aggiornamento: ") + esito.copia);
    EXPECT_TRUE(testo.at(2).startsWith(
        QStringLiteral("Il giornale del file dell'azienda non è stato cambiato (errore 3260): Il file dell'azienda '")))
        << testo.at(2).toStdString();
    EXPECT_EQ(ContaNelDatabase(azienda.File(), QStringLiteral("SELECT count(*) AS n FROM DdtCaricati")), 0);

    altro.reset();
    const Uscita registro =
        Comando({QStringLiteral("--aggiorna-azienda"), QStringLiteral("--registro-wal"), azienda.File()});
    EXPECT_EQ(registro.codice, 0) << registro.errori.toStdString();
    EXPECT_EQ(registro.righe.mid(1),
              QStringList({"Nessun aggiornamento necessario: l'azienda ha già tutto quello che serve al programma.",
                           "Il file dell'azienda ora usa il registro WAL (write-ahead log)."}));
}

// A new company is on the write-ahead log; before the first workstation
// opens it through a network folder the administrator puts it on the
// rollback journal with the command. Another computer's program that has it
// open refuses it, named, and the file stays as it is; once that program has
// closed, the file is switched; run again, the command leaves it and says so.
TEST(ComandoAggiornamento, IlGiornaleDiRollbackPrimaDellePostazioni)
{
    AziendaSuFile azienda;
    azienda.Crea(QStringLiteral("Caffè dell'Università.db"));
    ASSERT_EQ(GiornaleDelFile(azienda.File()), QStringLiteral("wal"));
    const QStringList comando = {QStringLiteral("--aggiorna-azienda"), QStringLiteral("--giornale-rollback"),
                                 azienda.File()};
    {
        AltroComputer rossi(azienda.File(), QStringLiteral("Rossi Anna"), QStringLiteral("UFFICIO-2"),
                            QStringLiteral("pc-rossi"));
        const Uscita rifiutato = Comando(comando);
        EXPECT_EQ(rifiutato.codice, 1);
        EXPECT_EQ(rifiutato.errori,
                  QStringLiteral("Aggiornamento non riuscito (errore 3260): Il file dell'azienda '%1' è aperto da un "
                                 "altro programma (utente Rossi Anna, postazione UFFICIO-2, computer pc-rossi): "
                                 "chiuderlo e rieseguire l'aggiornamento. L'azienda non è stata modificata.\n")
                      .arg(azienda.File()));
        EXPECT_EQ(GiornaleDelFile(azienda.File()), QStringLiteral("wal"));
    }
    const Uscita passato = Comando(comando);
    EXPECT_EQ(passato.codice, 0) << passato.errori.toStdString();
    EXPECT_EQ(passato.righe.mid(1),
              QStringList({"Nessun aggiornamento necessario: l'azienda ha già tutto quello che serve al programma.",
                           "Il file dell'azienda ora usa il giornale di rollback: le postazioni lo possono aprire da "
                           "una cartella di rete."}));
    EXPECT_EQ(GiornaleDelFile(azienda.File()), QStringLiteral("rollback"));
    EXPECT_FALSE(QFileInfo::exists(azienda.File() + QStringLiteral("-wal")));

    const Uscita ancora = Comando(comando);
    EXPECT_EQ(ancora.codice, 0) << ancora.errori.toStdString();
    EXPECT_EQ(ancora.righe.mid(1),
              QStringList({"Nessun aggiornamento necessario: l'azienda ha già tutto quello che serve al programma.",
                           "Il file dell'azienda usa già il giornale di rollback: è stato lasciato com'è."}));
    EXPECT_EQ(GiornaleDelFile(azienda.File()), QStringLiteral("rollback"));

    const Uscita insieme = Comando({QStringLiteral("--aggiorna-azienda"), QStringLiteral("--registro-wal"),
                                    QStringLiteral("--giornale-rollback"), azienda.File()});
    EXPECT_EQ(insieme.codice, 2);
    EXPECT_TRUE(insieme.errori.startsWith(
        QStringLiteral("Le opzioni --registro-wal e --giornale-rollback si escludono: indicarne una sola.\nUso: ")))
        << insieme.errori.toStdString();
    EXPECT_TRUE(insieme.righe.isEmpty());
}

// The text of the refusal the action raises, with its number.
QString Rifiuto(const std::function<void()>& azione)
{
    try {
        azione();
    } catch (const ErroreRuntime& e) {
        return QStringLiteral("%1: %2").arg(e.numero()).arg(e.descrizione());
    }
    return QStringLiteral("nessun rifiuto");
}

const QString kRossi = QStringLiteral("utente Rossi Anna, postazione UFFICIO-2, computer pc-rossi");

// The refusals to take the file, of the upgrade and of the switch to the
// write-ahead log, name the programs whose entries refused it, with their
// computers.
TEST(ComandoAggiornamento, IRifiutiNominanoChiHaIlFile)
{
    AziendaSuFile azienda;
    azienda.Crea();
    const QString file = azienda.File();
    AltroComputer rossi(file, QStringLiteral("Rossi Anna"), QStringLiteral("UFFICIO-2"), QStringLiteral("pc-rossi"));
    {
        AltroComputer verdi(file, QStringLiteral("Verdi"), QString(), QStringLiteral("pc-verdi"));
        EXPECT_EQ(Rifiuto([&] { AggiornaAzienda(file); }),
                  QStringLiteral("3260: Il file dell'azienda '%1' è aperto da altri programmi (%2; utente Verdi, "
                                 "postazione pc-verdi): chiuderli e rieseguire l'aggiornamento. L'azienda non è "
                                 "stata modificata.")
                      .arg(file, kRossi));
    }
    EseguiNelDatabase(file, {QStringLiteral("PRAGMA journal_mode=DELETE")});
    EXPECT_EQ(Rifiuto([&] { ImpostaWalSenzaAltriProgrammi(file, true); }),
              QStringLiteral("3260: Il file dell'azienda '%1' è aperto da un altro programma (%2): chiuderlo su ogni "
                             "postazione e ripetere l'operazione.")
                  .arg(file, kRossi));
    EXPECT_EQ(GiornaleDelFile(file), QStringLiteral("rollback"));
}

// The switch to the rollback journal takes the file as the upgrade does:
// refused beside another computer's program, named; refused with the words
// that name no one where only SQLite sees the other program (one outside
// the project, reading on the log); made once the file is free, and a file
// already there left as it is.
TEST(ComandoAggiornamento, IlGiornaleDiRollbackSoloColFileLibero)
{
    AziendaSuFile azienda;
    azienda.Crea();
    const QString file = azienda.File();
    {
        AltroComputer rossi(file, QStringLiteral("Rossi Anna"), QStringLiteral("UFFICIO-2"),
                            QStringLiteral("pc-rossi"));
        EXPECT_EQ(Rifiuto([&] { ImpostaRollbackSenzaAltriProgrammi(file); }),
                  QStringLiteral("3260: Il file dell'azienda '%1' è aperto da un altro programma (%2): chiuderlo su "
                                 "ogni postazione e ripetere l'operazione.")
                      .arg(file, kRossi));
    }
    const QString nome = QUuid::createUuid().toString();
    {
        QSqlDatabase estraneo = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        estraneo.setDatabaseName(file);
        ASSERT_TRUE(estraneo.open());
        QSqlQuery lettura(estraneo);
        ASSERT_TRUE(lettura.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(lettura.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && lettura.next());
        EXPECT_EQ(Rifiuto([&] { ImpostaRollbackSenzaAltriProgrammi(file); }),
                  QStringLiteral("3260: Il file dell'azienda '%1' è aperto da un altro programma: chiuderlo su ogni "
                                 "postazione e ripetere l'operazione.")
                      .arg(file));
        EXPECT_EQ(GiornaleDelFile(file), QStringLiteral("wal"));
        lettura.exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(nome);
    EXPECT_TRUE(ImpostaRollbackSenzaAltriProgrammi(file));
    EXPECT_EQ(GiornaleDelFile(file), QStringLiteral("rollback"));
    EXPECT_FALSE(ImpostaRollbackSenzaAltriProgrammi(file));
    EXPECT_EQ(GiornaleDelFile(file), QStringLiteral("rollback"));
}

}  // namespace
