/*
 * Logs in to the server as a role made for the test, to show which user a connection really gets.
 * SetUp creates the role and writes a data source file without credentials; the tests then supply
 * them as properties, and either read back current_user or expect error 3059. TearDown drops the
 * role.
 */
#include "platform/data/letturaaccanto.h"
#include "platform/data/recdat.h"
#include "tests/data/tabelleprova.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

// Credentials of an ODBC data source come from the database object's
// properties; a ";" in them cannot add attributes to the connect string.
// Built only for the ODBC server.

class Credenziali : public SuDocumenti {
protected:
    void SetUp() override
    {
        SuDocumenti::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the role
        // would be created on a connection that may not be there.
        if (IsSkipped()) return;
        // Roles belong to the whole server, not to one database: the process id keeps parallel
        // runs apart.
        m_ruolo = QStringLiteral("cardello_ruolo_%1").arg(QCoreApplication::applicationPid());
        if (ErroreDi(
                [&] { Db().Execute(Conn(), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'a;b}c'").arg(m_ruolo)); })
            != 0) {
            // TearDown runs after a skip too; the empty name tells it there is no role to drop.
            m_ruolo.clear();
            GTEST_SKIP() << "l'utente del server non può creare ruoli";
        }
        m_dsn = m_cartella.filePath(QStringLiteral("azienda.dsn"));
        QFile file(m_dsn);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[ODBC]\n");
        // Turns the connect string, past its first five characters, into one line per attribute:
        // "Driver={X};UID=u" gives just "DRIVER=X". The split ignores braces, so no value here may
        // contain a ";".
        for (const QString& attributo : Prova().NomeDb().mid(5).split(u';')) {
            const QString chiave = attributo.section(u'=', 0, 0).trimmed().toUpper();
            // With the server's own user left in the file, a login could succeed without the
            // properties being used.
            if (chiave.isEmpty() || chiave == QLatin1String("UID") || chiave == QLatin1String("PWD")) continue;
            QString valore = attributo.section(u'=', 1);
            valore.remove(u'{').remove(u'}');
            file.write((chiave + u'=' + valore + u'\n').toUtf8());
        }
    }
    void TearDown() override
    {
        if (!m_ruolo.isEmpty()) Db().Execute(Conn(), QStringLiteral("DROP ROLE %1").arg(m_ruolo));
    }

    // Opens a separate DbAzienda with the role and the given password, and returns the user the
    // server sees; a refused login surfaces as an error that ErroreDi turns into its number.
    QString Utente(const QString& password)
    {
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("DbSqlPubUID"), 12, m_ruolo);
        db.ImpostaProprieta(QStringLiteral("DbSqlPubPWD"), 12, password);
        const QString conn = db.ApriConnessione(m_dsn);
        RecDat rec;
        return rec
            .Value(rec.Open(db, conn, QString(), QStringLiteral("Select current_user As Chi")), QStringLiteral("Chi"))
            .toString();
    }

    QTemporaryDir m_cartella;
    QString m_dsn;
    QString m_ruolo;
};

TEST_P(Credenziali, UnaPasswordConPuntoEVirgolaEntra)
{
    EXPECT_EQ(Utente(QStringLiteral("a;b}c")), m_ruolo);
}

TEST_P(Credenziali, UnaLetturaAccantoEntraConLeStesseCredenziali)
{
    // The file holds no user, so the side reading can get in only with what was set on db.
    DbAzienda db;
    db.ImpostaProprieta(QStringLiteral("DbSqlPubUID"), 12, m_ruolo);
    db.ImpostaProprieta(QStringLiteral("DbSqlPubPWD"), 12, QStringLiteral("a;b}c"));
    const QString conn = db.ApriConnessione(m_dsn);
    LetturaAccanto lettura(db, conn, {});
    lettura.Leggi(QStringLiteral("SELECT current_user"));
    const QList<QVariant> riga = lettura.Riga();
    ASSERT_EQ(riga.size(), 1);
    EXPECT_EQ(riga[0].toString(), m_ruolo);
}

TEST_P(Credenziali, UnaPasswordNonAggiungeAttributi)
{
    const QString utenteServer = Prova().NomeDb().section(QStringLiteral("UID="), 1).section(u';', 0, 0);
    const QString passwordServer = Prova().NomeDb().section(QStringLiteral("PWD="), 1).section(u';', 0, 0);
    const QString iniezione = QStringLiteral("x;UID=%1;PWD=%2").arg(utenteServer, passwordServer);
    // Taken whole, the text is just a wrong password for the role, hence 3059. Were it split at
    // the ";", the server's own user would get in and ErroreDi would give 0.
    EXPECT_EQ(ErroreDi([&] { Utente(iniezione); }), 3059);
    EXPECT_EQ(ErroreDi([&] { Utente(QStringLiteral("sbagliata")); }), 3059);
}

ISTANZIA_SU_MOTORE(Credenziali);
