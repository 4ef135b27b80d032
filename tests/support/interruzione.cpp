/*
 * Starts test programs as child processes, stops them at a chosen moment and tells whether the
 * stop fell inside the run. Child and test talk through environment variables, which ask for a
 * hold or a kill, and through lines on standard output: "avvio", "fermo", "fine" and the final
 * counts. InterrompiAFrazioni and InterrompiAlleConferme first let one run complete to measure it,
 * then kill further runs, each on its own copy, and hand the copy to the caller's check. The write
 * functions count the writes of a full run and kill at one of them.
 */
#include "tests/support/interruzione.h"

#include "tests/support/aziendasufile.h"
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
    // Takes the first line off the output, so that clocks started after this call leave out the
    // program's start-up. The ASSERT macros return from this function alone, and the caller goes
    // on after a failure.
    processo.start(programma, argomenti);
    ASSERT_TRUE(processo.waitForReadyRead(60000)) << programma.toStdString() << " non è partito";
    ASSERT_TRUE(processo.readLine().startsWith("avvio"));
}

namespace {

// A run that wrote "fine" (alone or followed by its outcome on the line) has
// completed: a kill that finds its process still closing falls after the run.
bool Finita(const QByteArray& uscita)
{
    // The multiline anchor finds "fine" at the start of any line, and \b accepts "fine 3" but not
    // "finestra".
    return QRegularExpression(QStringLiteral("^fine\\b"), QRegularExpression::MultilineOption)
        .match(QString::fromLatin1(uscita))
        .hasMatch();
}

// Kills the run on the copy `copia(decimi)` once `ms` have passed, and checks
// the copy with `verifica` when the kill fell before the run ended; true then.
bool UccidiDopo(const QString& programma, const std::function<QString(int decimi)>& copia,
                const std::function<void(const QString& file)>& verifica, const QStringList& altri, int decimi, int ms,
                bool* inTransazione = nullptr)
{
    const QString file = copia(decimi);
    QProcess interrotto;
    AvviaRun(interrotto, programma, QStringList{file} + altri);
    // A run that ends on its own before its time has nothing left to wait for.
    if (!interrotto.waitForFinished(ms)) {
        interrotto.kill();
        EXPECT_TRUE(interrotto.waitForFinished(30000));
    }
    // A normal exit, or a "fine" already written, means the run was over, and the copy goes
    // unchecked.
    if (interrotto.exitStatus() != QProcess::CrashExit || Finita(interrotto.readAll())) return false;
    // The rollback journal is looked at before anything opens the file and rolls it back.
    if (inTransazione) *inTransazione = QFileInfo(file + QStringLiteral("-journal")).size() > 0;
    verifica(file);
    return true;
}

// Holds the run on the copy `copia(decimi)` before its `conferma`-th commit
// that writes, kills it there and checks the copy; true when it was held.
bool UccidiAllaConferma(const QString& programma, const std::function<QString(int decimi)>& copia,
                        const std::function<void(const QString& file)>& verifica, const QStringList& altri, int decimi,
                        int conferma)
{
    const QString file = copia(decimi);
    if (!UccisaAllaConferma(programma, QStringList{file} + altri, conferma)) return false;
    verifica(file);
    return true;
}

}  // namespace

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
    // waitForFinished returns false on a process already over, which would fail the expectation.
    if (processo.state() != QProcess::NotRunning) {
        EXPECT_TRUE(processo.waitForFinished(900000));
    }
    if (durataMs) *durataMs = tempo.elapsed();
    const bool finita = Finita(processo.readAll());
    // Killed while closing, after "fine", it still counts as completed and gives false.
    if (processo.exitStatus() == QProcess::CrashExit && !finita) return true;
    EXPECT_TRUE(finita) << processo.readAllStandardError().toStdString();
    return false;
}

bool UccisaAllaConferma(const QString& programma, const QStringList& argomenti, int conferma)
{
    QProcess interrotto;
    FermaAllaConfermaNelProcesso(interrotto, conferma);
    interrotto.start(programma, argomenti);
    const bool fermo = AttendiFermo(interrotto);
    if (interrotto.state() != QProcess::NotRunning) {
        interrotto.kill();
        EXPECT_TRUE(interrotto.waitForFinished(30000));
    }
    // Both are needed: a run with fewer commits ends without "fermo", and one that left its hold
    // by itself has a normal exit.
    return fermo && interrotto.exitStatus() == QProcess::CrashExit;
}

int ConfermeDellaCorsa(const QString& programma, const QStringList& argomenti)
{
    QProcess completo;
    FermaAllaConfermaNelProcesso(completo, 0);
    completo.start(programma, argomenti);
    if (!completo.waitForFinished(900000)) return -1;
    const QByteArray uscita = completo.readAll();
    return uscita.contains("fine") ? ConfermeDelProcesso(uscita) : -1;
}

int InterrompiAFrazioni(const QString& programma, const std::function<QString(int decimi)>& copia,
                        const std::function<void(const QString& file)>& verifica, qint64& durataMs,
                        const QStringList& altri, int volute)
{
    durataMs = -1;
    const bool wal = GiornaleDeiProcessiCorrente() == GiornaleSqlite::Wal;
    int conferme = 0;
    {
        QProcess completo;
        // 0 holds nothing but makes the program print its commit count.
        FermaAllaConfermaNelProcesso(completo, 0);
        AvviaRun(completo, programma, QStringList{copia(0)} + altri);
        QElapsedTimer durata;
        durata.start();
        if (!completo.waitForFinished(900000)) return 0;
        const QByteArray uscita = completo.readAll();
        if (!uscita.contains("fine")) return 0;
        durataMs = durata.elapsed();
        conferme = ConfermeDelProcesso(uscita);
        EXPECT_GE(conferme, 0) << programma.toStdString() << " non ha scritto le sue conferme";
    }
    int uccise = 0, interrotte = 0, fermata = 0;
    // Each tenth can give a timed kill and a held one. The loop ends early once both counts reach
    // `volute`, or the timed one alone when no commits were counted.
    for (int decimi = 1; decimi <= 9 && (uccise < volute || (conferme > 0 && interrotte < volute)); ++decimi) {
        SCOPED_TRACE(decimi);
        if (uccise < volute) {
            bool inTransazione = false;
            // A run of 2000 ms is killed after 600 ms at the third tenth.
            if (UccidiDopo(programma, copia, verifica, altri, decimi, int(durataMs * decimi / 10), &inTransazione)) {
                ++uccise;
                // Under the rollback journal, a journal left on disk with bytes in it shows the
                // kill fell inside a transaction. Under the write-ahead log that file tells
                // nothing, so timed kills are not counted as interruptions.
                if (!wal && inTransazione) ++interrotte;
            }
            // Outside a transaction a timed kill does not use up the quota here, so a later tenth
            // tries again; held kills do count towards it.
            if (!wal) uccise = interrotte;
        }
        // Each commit is held once, however few the run has.
        const int conferma = std::max(1, conferme * decimi / 10);
        if (conferme > 0 && interrotte < volute && conferma != fermata) {
            SCOPED_TRACE("fermo alla conferma");
            fermata = conferma;
            // The added 10 gives held runs other copies than the timed ones: the third tenth uses
            // 3 and 13.
            if (UccidiAllaConferma(programma, copia, verifica, altri, decimi + 10, conferma)) ++interrotte;
        }
    }
    return interrotte;
}

int InterrompiAlleConferme(const QString& programma, const std::function<QString(int decimi)>& copia,
                           const std::function<void(const QString& file)>& verifica, const QList<int>& decimi,
                           const QStringList& altri)
{
    const int conferme = ConfermeDellaCorsa(programma, QStringList{copia(0)} + altri);
    EXPECT_GT(conferme, 0) << programma.toStdString() << " non ha contato le sue conferme";
    int fermate = 0, fermata = 0;
    for (const int d : decimi) {
        // With 4 commits the tenths 1 to 9 give commits 1, 2 and 3: 4 * 1 / 10 is 0, raised to 1,
        // and 4 * 9 / 10 is 3.
        const int conferma = std::max(1, conferme * d / 10);
        if (conferme <= 0 || conferma == fermata) continue;
        SCOPED_TRACE(QStringLiteral("fermo alla conferma %1 di %2").arg(conferma).arg(conferme).toStdString());
        fermata = conferma;
        if (UccidiAllaConferma(programma, copia, verifica, altri, d + 10, conferma)) ++fermate;
    }
    return fermate;
}

void FermaAllaConfermaNelProcesso(QProcess& processo, int conferma)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Inserted even for 0, because the started program looks at whether the variable exists before
    // it counts.
    ambiente.insert(QStringLiteral("CARDELLO_FERMA_ALLA_CONFERMA"), QString::number(conferma));
    processo.setProcessEnvironment(ambiente);
}

bool AttendiFermo(QProcess& processo, int ms)
{
    QDeadlineTimer limite(ms);
    for (;;) {
        // Lines already received are used up before the deadline and the state are looked at, so a
        // "fermo" in the buffer counts even from a process that has ended.
        if (processo.canReadLine()) {
            if (processo.readLine().startsWith("fermo")) return true;
            continue;
        }
        if (limite.hasExpired() || processo.state() == QProcess::NotRunning) return false;
        // Waits in steps of a second so that the limit is looked at again; the call can overrun it
        // by that much.
        processo.waitForReadyRead(1000);
    }
}

int ConfermeDelProcesso(const QByteArray& uscita)
{
    const QRegularExpressionMatch trovata =
        QRegularExpression(QStringLiteral("^conferme (\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(uscita));
    // -1 marks a missing line, apart from a run that counted 0 commits.
    return trovata.hasMatch() ? trovata.captured(1).toInt() : -1;
}

int ScrittureDellaCorsa(const QString& programma, const QStringList& argomenti, QList<QStringList>* domande)
{
    QProcess completo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_UCCIDI_ALLA_SCRITTURA"), QStringLiteral("0"));
    if (domande) ambiente.insert(QStringLiteral("CARDELLO_SCRIVI_DOMANDE"), QStringLiteral("1"));
    completo.setProcessEnvironment(ambiente);
    completo.start(programma, argomenti);
    if (!completo.waitForFinished(900000)) {
        completo.kill();
        completo.waitForFinished(30000);
        return -1;
    }
    const QByteArray uscita = completo.readAll();
    const QRegularExpressionMatch trovata =
        QRegularExpression(QStringLiteral("^scritture (\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(uscita));
    EXPECT_TRUE(Finita(uscita) && trovata.hasMatch()) << programma.toStdString() << ": " << uscita.toStdString();
    if (domande) {
        const QRegularExpression domanda(QStringLiteral("^domanda (.+)$"), QRegularExpression::MultilineOption);
        // A line "domanda a|b" appends the list a, b; what the caller's list already holds stays.
        for (auto trovate = domanda.globalMatch(QString::fromUtf8(uscita)); trovate.hasNext();)
            domande->append(trovate.next().captured(1).split(u'|'));
    }
    return Finita(uscita) && trovata.hasMatch() ? trovata.captured(1).toInt() : -1;
}

bool UccisaAllaScrittura(const QString& programma, const QStringList& argomenti, int scrittura)
{
    QProcess interrotto;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_UCCIDI_ALLA_SCRITTURA"), QString::number(scrittura));
    interrotto.setProcessEnvironment(ambiente);
    interrotto.start(programma, argomenti);
    if (!interrotto.waitForFinished(900000)) {
        interrotto.kill();
        interrotto.waitForFinished(30000);
        ADD_FAILURE() << programma.toStdString() << " non è finito né morto alla scrittura " << scrittura;
        return false;
    }
    // A run with fewer writes than `scrittura` ends normally and gives false, as does one that had
    // already written "fine".
    return interrotto.exitStatus() == QProcess::CrashExit && !Finita(interrotto.readAll());
}

QList<int> ScrittureDaUccidere(int scritture, int massimo)
{
    QList<int> scelte;
    if (scritture <= 0 || massimo <= 0) return scelte;
    if (scritture <= massimo) {
        for (int k = 1; k <= scritture; ++k) scelte << k;
        return scelte;
    }
    for (int i = 0; i < massimo; ++i) {
        // For 100 writes and 5 picks this gives 1, 25, 50, 75 and 100, so first and last are both
        // included; a single pick takes the last. The product is 64 bits wide to avoid overflow.
        const int k = massimo == 1 ? scritture : 1 + int(qint64(scritture - 1) * i / (massimo - 1));
        if (scelte.isEmpty() || scelte.last() != k) scelte << k;
    }
    return scelte;
}

QString CopiaPerDecimi(const QString& base, int decimi)
{
    // Copies lie beside the base: 0 gives completa.db, 13 gives interrotta13.db.
    const QString file = QFileInfo(base).dir().filePath(decimi == 0 ? QStringLiteral("completa.db")
                                                                    : QStringLiteral("interrotta%1.db").arg(decimi));
    CopiaAzienda(base, file);
    return file;
}
