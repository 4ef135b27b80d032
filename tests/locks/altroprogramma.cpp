#include "tests/locks/altroprogramma.h"

#include <gtest/gtest.h>

AltroProgramma::AltroProgramma(const QString& azienda)
{
    m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processo.start(QStringLiteral(CARDELLO_MARCA_PROCESSO), {azienda});
    EXPECT_EQ(Risposta(), QStringLiteral("pronto"));
}

AltroProgramma::~AltroProgramma()
{
    Uccidi();
}

QString AltroProgramma::Risposta()
{
    while (!m_processo.canReadLine())
        if (!m_processo.waitForReadyRead(60000)) return QStringLiteral("<nessuna risposta>");
    return QString::fromUtf8(m_processo.readLine()).trimmed();
}

QString AltroProgramma::Chiedi(const QString& comando)
{
    m_processo.write(comando.toUtf8() + '\n');
    return Risposta();
}

void AltroProgramma::Uccidi()
{
    if (m_processo.state() == QProcess::NotRunning) return;
    m_processo.kill();
    m_processo.waitForFinished(30000);
}
