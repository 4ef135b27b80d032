#include "tests/support/righedb.h"

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

namespace {

QVariant ValoreN(const QString& file, const QString& sql)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const QVariant n = rs.Value(nome, QStringLiteral("n"));
    rs.Close(nome);
    db.ChiudiConnessione(conn);
    return n;
}

}  // namespace

long ContaNelDatabase(const QString& file, const QString& sql)
{
    return long(ValoreN(file, sql).toLongLong());
}

double NumeroNelDatabase(const QString& file, const QString& sql)
{
    return ValoreN(file, sql).toDouble();
}
