/*
 * Sorts database names by kind and opens each as a separate Qt SQL connection, handed over in an
 * owner that closes it.
 */
#include "frame/db/connessioneodbc.h"

#include "platform/data/aperturadb.h"
#include "platform/data/nomedatabase.h"

#include <QAtomicInteger>

bool IsOdbc(const QString& nomeDb)
{
    return TipoNome(nomeDb) != TipoNomeDb::FileDatabase;
}

bool IsFileDsn(const QString& nomeDb)
{
    // A file DSN passes both this test and IsOdbc, so the two are not opposites.
    const TipoNomeDb tipo = TipoNome(nomeDb);
    return tipo == TipoNomeDb::FileDsn || tipo == TipoNomeDb::FileDatabase;
}

std::unique_ptr<ConnessioneDiretta> ApriOdbc(const QString& nomeDb, const QString& login, const QString& password)
{
    // Shared by all calls and atomic, so the names run ApriOdbc1, ApriOdbc2 and do not repeat.
    static QAtomicInteger<int> contatore;
    const QString nomeConn = QStringLiteral("ApriOdbc%1").arg(++contatore);
    const TipoNomeDb tipo = TipoNome(nomeDb);
    if (tipo == TipoNomeDb::FileDatabase)
        return std::make_unique<ConnessioneDiretta>(nomeConn, ApriFileDatabase(nomeConn, nomeDb, false).file);
    if (tipo == TipoNomeDb::StringaOdbc) {
        ApriOrigineOdbc(nomeConn, StringaOdbc(tipo, nomeDb), QString(), QString());
    } else {
        // Without a login the password is dropped too.
        ApriOrigineOdbc(nomeConn, StringaOdbc(tipo, nomeDb), login, login.isEmpty() ? QString() : password);
    }
    return std::make_unique<ConnessioneDiretta>(nomeConn, nullptr);
}
