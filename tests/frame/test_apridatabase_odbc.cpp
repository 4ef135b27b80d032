/*
 * Exercises the SQL login retry of ChiediPassword against a real ODBC server. The fixture turns a
 * connection string from the environment into a file DSN without login, keeping user and password
 * aside. The menu parameters start with a wrong password, so the first attempt is refused; the
 * test then follows both answers to the message, retry and cancel.
 */
#include "tests/frame/apridb.h"

namespace {

// A file DSN of the test server, whose login comes from the menu parameters.
class ApriDbOdbc : public ApriDb {
protected:
    void SetUp() override
    {
        ApriDb::SetUp();
        connect = qEnvironmentVariable("CARDELLO_ODBC_CONNECT");
        // Skipping inside SetUp also keeps the test body from running.
        if (connect.isEmpty()) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        QString dsn = QStringLiteral("[ODBC]\n");
        // With "ODBC;UID=u;Server={db}", mid(5) drops "ODBC;", u goes to utente and the DSN gets
        // the line SERVER=db.
        for (const QString& attributo : connect.mid(5).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString chiave = attributo.section(QLatin1Char('='), 0, 0).toUpper();
            // Everything after the first "=" is kept, so a password may contain that sign.
            const QString valore = attributo.section(QLatin1Char('='), 1);
            if (chiave == QLatin1String("UID"))
                utente = valore;
            else if (chiave == QLatin1String("PWD"))
                password = valore;
            else
                dsn += chiave + QLatin1Char('=') + QString(valore).remove(QLatin1Char('{')).remove(QLatin1Char('}'))
                       + QLatin1Char('\n');
        }
        Scrivi(QStringLiteral("server.dsn"), dsn);
        menu->parametri.insert(QStringLiteral("sqllogin"), utente);
        menu->parametri.insert(QStringLiteral("sqlpwd"), QStringLiteral("sbagliata"));
    }

    QString connect;
    QString utente;
    QString password;
};

TEST_F(ApriDbOdbc, AccessoRifiutatoSiRiprovaOSiAnnulla)
{
    const QString dsn = cartella.filePath(QStringLiteral("server.dsn"));
    int richieste = 0;
    menu->allaLettura = [&](const QString& chiave) {
        if (chiave.compare(QLatin1String("ChiediPwdSql"), Qt::CaseInsensitive) != 0) return;
        ++richieste;
        // The right password appears only when the retry asks for it.
        menu->parametri.insert(QStringLiteral("sqlpwd"), password);
    };
    messaggi.Rispondi(1);
    const QString nome = ChiediPassword(db, dsn, QString(), QString());
    EXPECT_FALSE(nome.isEmpty() || nome.startsWith(QStringLiteral("Err:"))) << nome.toStdString();
    EXPECT_EQ(richieste, 1);
    EXPECT_EQ(messaggi.Ultimo().testo, "Utente o password non validi per SQL");
    EXPECT_EQ(messaggi.Ultimo().pulsanti, (QStringList{QStringLiteral("&Riprovare"), QStringLiteral("&Annulla")}));
    db.ChiudiConnessione(nome);

    DbAzienda altro;
    // Without the hook nothing corrects the password, and answer 2, "&Annulla", must give an empty
    // name.
    menu->allaLettura = nullptr;
    menu->parametri.insert(QStringLiteral("sqlpwd"), QStringLiteral("sbagliata"));
    messaggi.Rispondi(2);
    EXPECT_EQ(ChiediPassword(altro, dsn, QString(), QString()), "");
}

}  // namespace
