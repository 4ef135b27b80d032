#include "tests/support/processoprova.h"

#include <QProcess>

EsitoProgramma EseguiProgramma(const QString& programma, const QStringList& argomenti, const QString& cartella,
                               int attesaMs, const QProcessEnvironment& ambiente)
{
    QProcess p;
    p.setWorkingDirectory(cartella);
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    const bool finito = p.waitForFinished(attesaMs);
    if (!finito) p.kill();
    EXPECT_TRUE(finito) << programma.toStdString() << " non è terminato";
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}
