/*
 * Writes and reads whole test files, reporting a failed open with EXPECT, so the test goes on and
 * a failed read returns empty bytes.
 */
#include "tests/support/fileprova.h"

#include <QFile>
#include <gtest/gtest.h>

QString ScriviFileProva(const QString& percorso, const QByteArray& contenuto)
{
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << percorso.toStdString();
    f.write(contenuto);
    return percorso;
}

QByteArray LeggiFileProva(const QString& percorso)
{
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    return f.readAll();
}
