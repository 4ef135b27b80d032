#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/filesystemdirete.h"
#include "platform/data/giornalesqlite.h"
#include "tests/data/filemovimenti.h"
#include "tests/data/tabelleprova.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

// A company file takes the write-ahead log when it is created and keeps its
// journal afterwards, unless the setting asks for the other one where no
// other program holds the file; a network file system never gets the log.
// The log a killed program leaves gives back every committed transaction and
// nothing else. A file that cannot be written is read without anything
// created beside it.

namespace {

class GiornaleAzienda : public FileMovimenti {
protected:
    // "journal_mode/synchronous" of the connection.
    static QString Stato(DbAzienda& db, const QString& conn)
    {
        QSqlQuery q(db.Database(conn));
        QString stato;
        for (const char* pragma : {"PRAGMA journal_mode", "PRAGMA synchronous"}) {
            if (!q.exec(QString::fromLatin1(pragma)) || !q.next()) return QStringLiteral("<errore>");
            stato += (stato.isEmpty() ? QString() : QStringLiteral("/")) + q.value(0).toString().toLower();
        }
        return stato;
    }

    // The files a program killed now leaves (the database and its log, as they are on disk), under `nome`.
    void LasciaComeUcciso(const QString& nome) const
    {
        for (const char* suffisso : {"", "-wal"}) {
            const QString da = File() + QLatin1String(suffisso);
            if (QFile::exists(da)) {
                ASSERT_TRUE(QFile::copy(da, Percorso(nome) + QLatin1String(suffisso)));
            }
        }
    }
};

TEST_F(GiornaleAzienda, OgniAperturaPrendeIlGiornaleDellImpostazioneODelFileSystem)
{
    struct Caso {
        const char* impostazione;
        bool rete;
        const char* stato;  // journal_mode/synchronous (1 NORMAL, 2 FULL)
    };
    // In this order the file goes from one journal to the other and back:
    // created on the log, it changes only where the setting names the other;
    // once opened through a network folder, the setting no longer puts it on
    // the log.
    const Caso casi[] = {
        {"", false, "wal/1"},    {"WAL", false, "wal/1"},   {" rollback ", false, "delete/2"},
        {"", false, "delete/2"}, {"wal", false, "wal/1"},   {"Rollback", false, "delete/2"},
        {"", true, "delete/2"},  {"WAL", true, "delete/2"}, {"wal", false, "delete/2"},
        {"", false, "delete/2"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string("impostazione '") + c.impostazione + (c.rete ? "' su rete" : "' in locale"));
        const FileSystemDiReteSimulato rete(c.rete);
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QString::fromLatin1(c.impostazione));
        const QString conn = db.ApriConnessione(File());
        EXPECT_EQ(Stato(db, conn).toStdString(), c.stato);
        Scrivi(db, conn, 1000 * int(&c - casi), 1, 3);
        db.ChiudiConnessione(conn);
    }
    EXPECT_EQ(Righe(File()), 3 * long(std::size(casi)));
    // The administrator's word that the company is used from this computer only.
    EXPECT_TRUE(ImpostaWalSenzaAltriProgrammi(File(), true));
    DbAzienda db;
    db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("wal"));
    const QString conn = db.ApriConnessione(File());
    EXPECT_EQ(Stato(db, conn).toStdString(), "wal/1");
    db.ChiudiConnessione(conn);
}

TEST_F(GiornaleAzienda, UnImpostazioneSconosciutaNonApre)
{
    DbAzienda db;
    db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Journal"));
    try {
        db.ApriConnessione(File());
        FAIL() << "aperto con un giornale sconosciuto";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), ErroriDb::Generico);
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("'Journal'"))) << e.descrizione().toStdString();
    }
}

// The rollback journal cannot be imposed on a file another program keeps open
// with the log, and a program on a network file system cannot use a file on
// the log: the open is refused, and the other program goes on writing.
TEST_F(GiornaleAzienda, IlRollbackNonSiImponeAUnFileApertoConIlRegistro)
{
    DbAzienda primo;
    const QString conn = primo.ApriConnessione(File());
    Scrivi(primo, conn, 1, 1, 2);
    {
        DbAzienda conRegistro;
        const QString altra = conRegistro.ApriConnessione(File());
        EXPECT_EQ(Stato(conRegistro, altra).toStdString(), "wal/1");
        for (const bool rete : {false, true}) {
            const FileSystemDiReteSimulato suRete(rete);
            DbAzienda rollback;
            rollback.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12,
                                      rete ? QString() : QStringLiteral("Rollback"));
            EXPECT_EQ(ErroreDi([&] { rollback.ApriConnessione(File()); }),
                      rete ? ErroriDb::GiornaleIncompatibile : ErroriDb::DatiBloccati)
                << rete;
        }
    }
    Scrivi(primo, conn, 10, 1, 2);
    EXPECT_EQ(Stato(primo, conn).toStdString(), "wal/1");
    primo.ChiudiConnessione(conn);
    EXPECT_EQ(Righe(File()), 4);
}

// A program killed leaves its log beside the file: the next open finds every
// transaction it committed, and nothing of the one it had open, even when
// that one had already spilled pages into the log.
TEST_F(GiornaleAzienda, UnProgrammaUccisoNonPerdeNullaDiConfermato)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(File());
    db.Execute(conn, QStringLiteral("PRAGMA cache_size=10"));
    Scrivi(db, conn, 1, 5, 20);
    const qint64 confermato = QFileInfo(File() + QStringLiteral("-wal")).size();
    ASSERT_GT(confermato, 0);
    LasciaComeUcciso(QStringLiteral("confermate.db"));

    db.BeginTrans(conn);
    for (int r = 0; r < 400; ++r) {
        db.EseguiConValori(conn, QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (?, ?)"),
                           {10000 + r, QString(300, u'z')});
    }
    ASSERT_GT(QFileInfo(File() + QStringLiteral("-wal")).size(), confermato)
        << "la transazione aperta non ha scritto pagine nel registro";
    LasciaComeUcciso(QStringLiteral("ucciso.db"));
    db.Rollback(conn);
    db.ChiudiConnessione(conn);

    EXPECT_EQ(Righe(Percorso(QStringLiteral("confermate.db"))), 100);
    EXPECT_EQ(Righe(Percorso(QStringLiteral("ucciso.db"))), 100);
}

// The tail of the log that did not reach the disk whole (a power cut under
// synchronous=NORMAL): a cut or garbled last commit loses that transaction
// only; every transaction before it is there, the file consistent.
TEST_F(GiornaleAzienda, UnaCodaDelRegistroRovinataPerdeSoloLUltimaTransazione)
{
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(File());
        Scrivi(db, conn, 1, 3, 10);
        LasciaComeUcciso(QStringLiteral("base.db"));
        db.ChiudiConnessione(conn);
    }
    QFile base(Percorso(QStringLiteral("base.db-wal")));
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    const QByteArray registro = base.readAll();
    ASSERT_GT(registro.size(), 32);
    // Header of 32 bytes, then frames of a 24-byte header and a page; a commit
    // frame holds the database's size in pages in bytes 4-7 of its header.
    const qint64 pagina = qFromBigEndian<quint32>(registro.constData() + 8);
    qint64 ultimoCommit = -1;
    for (qint64 at = 32; at + 24 + pagina <= registro.size(); at += 24 + pagina) {
        if (qFromBigEndian<quint32>(registro.constData() + at + 4) != 0) ultimoCommit = at;
    }
    ASSERT_GT(ultimoCommit, 32);

    struct Caso {
        const char* nome;
        QByteArray registro;
    };
    QByteArray rovinato = registro.left(ultimoCommit + 24 + pagina);
    rovinato[ultimoCommit + 24 + pagina / 2] = char(~rovinato[ultimoCommit + 24 + pagina / 2]);
    const Caso casi[] = {
        {"intero", registro.left(ultimoCommit + 24 + pagina)},
        {"tagliato", registro.left(ultimoCommit + 24 + pagina - 1)},
        {"rovinato", rovinato},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = Percorso(QString::fromLatin1(c.nome) + QStringLiteral(".db"));
        ASSERT_TRUE(QFile::copy(Percorso(QStringLiteral("base.db")), file));
        QFile wal(file + QStringLiteral("-wal"));
        ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
        wal.write(c.registro);
        wal.close();
        EXPECT_EQ(Righe(file), c.nome == std::string("intero") ? 30 : 20);
    }
}

}  // namespace
