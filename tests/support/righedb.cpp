/*
 * Runs SQL on a company database and gives results back as plain numbers or text that a test can
 * compare. The two numeric readers share one helper and differ only in the final conversion. They
 * and the statement runner open a connection of their own and close it before returning, while the
 * row reader works on the connection its caller holds and leaves it open.
 */
#include "tests/support/righedb.h"

#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

#include <QDate>
#include <cmath>

namespace {

// The query must name its result n; the value is taken out before the recordset, then the
// connection, are closed.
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

void EseguiNelDatabase(const QString& file, const QStringList& istruzioni)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    for (const QString& sql : istruzioni) db.Execute(conn, sql);
    db.ChiudiConnessione(conn);
}

QStringList RigheInTesto(DbAzienda& db, const QString& conn, const QString& sql)
{
    RecDat rs;
    const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
    const qsizetype colonne = rs.Fields(nome).size();
    QStringList righe;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        QStringList valori;
        for (int i = 0; i < colonne; ++i) {
            const QVariant v = rs.ValueNullAt(nome, i);
            if (!v.isValid() || v.isNull()) {
                valori << QStringLiteral("~");
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                // Rounds to four decimals before the zeros are cut: 2.50004 gives 2.5000, then
                // 2.5.
                QString testo = QString::number(std::round(v.toDouble() * 10000) / 10000, 'f', 4);
                while (testo.endsWith(u'0')) testo.chop(1);
                // The point stops the loop above, so 100.0000 becomes "100." and then 100, keeping
                // its own zeros.
                if (testo.endsWith(u'.')) testo.chop(1);
                // A value that rounds to zero from below, such as -0.00001, must read the same as
                // 0.
                if (testo == QLatin1String("-0")) testo = QStringLiteral("0");
                valori << testo;
            } else if (v.typeId() == QMetaType::QDate) {
                valori << v.toDate().toString(Qt::ISODate);
            } else if (v.typeId() == QMetaType::Bool) {
                valori << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            } else {
                valori << v.toString();
            }
        }
        righe << valori.join(u'|');
    }
    rs.Close(nome);
    return righe;
}
