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
    const TipoNomeDb tipo = TipoNome(nomeDb);
    return tipo == TipoNomeDb::FileDsn || tipo == TipoNomeDb::FileDatabase;
}

QString ApriOdbc(const QString& nomeDb, const QString& login, const QString& password)
{
    static QAtomicInteger<int> contatore;
    const QString nomeConn = QStringLiteral("ApriOdbc%1").arg(++contatore);
    const TipoNomeDb tipo = TipoNome(nomeDb);
    if (tipo == TipoNomeDb::FileDatabase) {
        ApriFileDatabase(nomeConn, nomeDb, false);
    } else if (tipo == TipoNomeDb::StringaOdbc) {
        ApriOrigineOdbc(nomeConn, StringaOdbc(tipo, nomeDb), QString(), QString());
    } else {
        ApriOrigineOdbc(nomeConn, StringaOdbc(tipo, nomeDb), login, login.isEmpty() ? QString() : password);
    }
    return nomeConn;
}
