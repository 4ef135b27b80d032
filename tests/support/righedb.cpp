#include "tests/support/righedb.h"

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

long ContaNelDatabase(const QString& file, const QString& sql)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const long n = rs.Value(nome, QStringLiteral("n")).toLongLong();
    rs.Close(nome);
    db.ChiudiConnessione(conn);
    return n;
}
