#include "tests/support/interruzione.h"

#include "tests/support/aziendasufile.h"
#include "tests/support/giornaleprova.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

void AvviaRun(QProcess& processo, const QString& programma, const QStringList& argomenti)
{
    processo.start(programma, argomenti);
    ASSERT_TRUE(processo.waitForReadyRead(60000)) << programma.toStdString() << " non è partito";
    ASSERT_TRUE(processo.readLine().startsWith("avvio"));
}

bool EseguiOInterrompi(const QString& programma, const QStringList& argomenti, qint64 ms, qint64* durataMs,
                       const QProcessEnvironment& ambiente)
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    EXPECT_TRUE(processo.waitForReadyRead(60000)) << programma.toStdString() << " non è partito";
    EXPECT_TRUE(processo.readLine().startsWith("avvio"));
    QElapsedTimer tempo;
    tempo.start();
    if (ms > 0 && !processo.waitForFinished(int(ms))) processo.kill();
    if (processo.state() != QProcess::NotRunning) {
        EXPECT_TRUE(processo.waitForFinished(900000));
    }
    if (durataMs) *durataMs = tempo.elapsed();
    if (processo.exitStatus() == QProcess::CrashExit) return true;
    EXPECT_TRUE(processo.readAll().contains("fine")) << processo.readAllStandardError().toStdString();
    return false;
}

int InterrompiAFrazioni(const QString& programma, const std::function<QString(int decimi)>& copia,
                        const std::function<void(const QString& file)>& verifica, qint64& durataMs,
                        const QStringList& altri, int volute)
{
    durataMs = -1;
    {
        QProcess completo;
        AvviaRun(completo, programma, QStringList{copia(0)} + altri);
        QElapsedTimer durata;
        durata.start();
        if (!completo.waitForFinished(900000) || !completo.readAll().contains("fine")) return 0;
        durataMs = durata.elapsed();
    }
    const bool rollback = GiornaleDeiProcessiCorrente() == GiornaleSqlite::Rollback;
    int interrotte = 0;
    for (int decimi = 1; decimi <= 9 && interrotte < volute; ++decimi) {
        SCOPED_TRACE(decimi);
        const QString file = copia(decimi);
        QProcess interrotto;
        AvviaRun(interrotto, programma, QStringList{file} + altri);
        // A run that ends on its own before its time has nothing left to wait for.
        if (!interrotto.waitForFinished(int(durataMs * decimi / 10))) {
            interrotto.kill();
            EXPECT_TRUE(interrotto.waitForFinished(30000));
        }
        if (interrotto.exitStatus() != QProcess::CrashExit) continue;
        if (!rollback || QFileInfo(file + QStringLiteral("-journal")).size() > 0) ++interrotte;
        verifica(file);
    }
    return interrotte;
}

QString CopiaPerDecimi(const QString& base, int decimi)
{
    const QString file = QFileInfo(base).dir().filePath(decimi == 0 ? QStringLiteral("completa.db")
                                                                    : QStringLiteral("interrotta%1.db").arg(decimi));
    CopiaAzienda(base, file);
    return file;
}
