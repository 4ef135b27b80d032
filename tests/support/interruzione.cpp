#include "tests/support/interruzione.h"

#include "tests/support/giornaleprova.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

void AvviaRun(QProcess& processo, const QString& programma, const QStringList& argomenti)
{
    processo.start(programma, argomenti);
    ASSERT_TRUE(processo.waitForReadyRead(60000)) << programma.toStdString() << " non è partito";
    ASSERT_TRUE(processo.readLine().startsWith("avvio"));
}

namespace {

// Under the write-ahead log: the undisturbed run counts its commits that
// write; each kill holds the run at a tenth of them and kills it there.
int InterrompiAlleConferme(const QString& programma, const std::function<QString(int decimi)>& copia,
                           const std::function<void(const QString& file)>& verifica, qint64& durataMs,
                           const QStringList& altri, int volute)
{
    int conferme = -1;
    {
        QProcess completo;
        FermaAllaConfermaNelProcesso(completo, 0);
        AvviaRun(completo, programma, QStringList{copia(0)} + altri);
        QElapsedTimer durata;
        durata.start();
        if (!completo.waitForFinished(900000)) return 0;
        const QByteArray uscita = completo.readAll();
        if (!uscita.contains("fine")) return 0;
        durataMs = durata.elapsed();
        conferme = ConfermeDelProcesso(uscita);
    }
    EXPECT_GT(conferme, 0) << programma.toStdString() << " non ha scritto le conferme contate";
    int interrotte = 0;
    for (int decimi = 1; decimi <= 9 && interrotte < volute && conferme > 0; ++decimi) {
        SCOPED_TRACE(decimi);
        const QString file = copia(decimi);
        QProcess interrotto;
        FermaAllaConfermaNelProcesso(interrotto, std::max(1, conferme * decimi / 10));
        interrotto.start(programma, QStringList{file} + altri);
        const bool fermo = AttendiFermo(interrotto);
        if (interrotto.state() != QProcess::NotRunning) {
            interrotto.kill();
            EXPECT_TRUE(interrotto.waitForFinished(30000));
        }
        if (interrotto.exitStatus() != QProcess::CrashExit) continue;
        if (fermo) ++interrotte;
        verifica(file);
    }
    return interrotte;
}

}  // namespace

int InterrompiAFrazioni(const QString& programma, const std::function<QString(int decimi)>& copia,
                        const std::function<void(const QString& file)>& verifica, qint64& durataMs,
                        const QStringList& altri, int volute)
{
    durataMs = -1;
    if (GiornaleDeiProcessiCorrente() == GiornaleSqlite::Wal)
        return InterrompiAlleConferme(programma, copia, verifica, durataMs, altri, volute);
    {
        QProcess completo;
        AvviaRun(completo, programma, QStringList{copia(0)} + altri);
        QElapsedTimer durata;
        durata.start();
        if (!completo.waitForFinished(900000) || !completo.readAll().contains("fine")) return 0;
        durataMs = durata.elapsed();
    }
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
        if (QFileInfo(file + QStringLiteral("-journal")).size() > 0) ++interrotte;
        verifica(file);
    }
    return interrotte;
}

void FermaAllaConfermaNelProcesso(QProcess& processo, int conferma)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_FERMA_ALLA_CONFERMA"), QString::number(conferma));
    processo.setProcessEnvironment(ambiente);
}

bool AttendiFermo(QProcess& processo, int ms)
{
    QDeadlineTimer limite(ms);
    for (;;) {
        if (processo.canReadLine()) {
            if (processo.readLine().startsWith("fermo")) return true;
            continue;
        }
        if (limite.hasExpired() || processo.state() == QProcess::NotRunning) return false;
        processo.waitForReadyRead(1000);
    }
}

int ConfermeDelProcesso(const QByteArray& uscita)
{
    const QRegularExpressionMatch trovata =
        QRegularExpression(QStringLiteral("^conferme (\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(uscita));
    return trovata.hasMatch() ? trovata.captured(1).toInt() : -1;
}

QString CopiaPerDecimi(const QString& base, int decimi)
{
    const QString file = QFileInfo(base).dir().filePath(decimi == 0 ? QStringLiteral("completa.db")
                                                                    : QStringLiteral("interrotta%1.db").arg(decimi));
    CopiaAzienda(base, file);
    return file;
}

bool CopiaAzienda(const QString& da, const QString& a)
{
    RimuoviAzienda(a);
    if (QFile::exists(da + QStringLiteral("-wal"))
        && !QFile::copy(da + QStringLiteral("-wal"), a + QStringLiteral("-wal")))
        return false;
    return QFile::copy(da, a);
}

void RimuoviAzienda(const QString& file)
{
    for (const char* suffisso : {"", "-wal", "-shm", "-journal"}) QFile::remove(file + QLatin1String(suffisso));
}
