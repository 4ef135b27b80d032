/*
 * Starts the other program as a child process and talks to it in lines over its standard input and
 * output. The constructor sets the environment and the Unix user, starts the process and waits for
 * its first line, so commands can follow at once unless the company was refused. After Manda the
 * caller must take the answer with Risposta, or the next Chiedi would return the old one.
 */
#include "tests/locks/altroprogramma.h"

#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

AltroProgramma::AltroProgramma(const QString& azienda, const OpzioniAltro& opzioni)
{
    m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (opzioni.diRete) {
        ambiente.insert(QStringLiteral("CARDELLO_RETE_SIMULATA"),
                        opzioni.senzaBlocchi ? QStringLiteral("2") : QStringLiteral("1"));
        ambiente.insert(QStringLiteral("CARDELLO_MACCHINA_SIMULATA"),
                        opzioni.macchina.isEmpty() ? QStringLiteral("postazione-rete") : opzioni.macchina);
        ambiente.insert(QStringLiteral("CARDELLO_PERIODO_PRESENZA"), QStringLiteral("300"));
    }
    if (opzioni.elencoCongelato) ambiente.insert(QStringLiteral("CARDELLO_ELENCO_CONGELATO"), QStringLiteral("1"));
    m_processo.setProcessEnvironment(ambiente);
    if (opzioni.uid != 0) {
        const uid_t uid = opzioni.uid;
        const gid_t gruppo = opzioni.gruppo;
        m_processo.setChildProcessModifier([uid, gruppo] {
            ::umask(077);
            // Runs in the child before the program is loaded. Groups and gid change first, since
            // after setuid to an ordinary user the process may no longer change them. On failure
            // it exits without writing a line, and Avvio gives "<nessuna risposta>".
            if (::setgroups(gruppo != 0 ? 1 : 0, &gruppo) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(3);
        });
    }
    m_processo.start(QStringLiteral(CARDELLO_MARCA_PROCESSO), {azienda, opzioni.utente, opzioni.postazione});
    m_avvio = Risposta();
    if (!opzioni.rifiutabile) {
        EXPECT_EQ(m_avvio, QStringLiteral("pronto"));
    }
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

void AltroProgramma::Manda(const QString& comando)
{
    m_processo.write(comando.toUtf8() + '\n');
    m_processo.waitForBytesWritten(10000);
}

QString AltroProgramma::Chiedi(const QString& comando)
{
    Manda(comando);
    return Risposta();
}

void AltroProgramma::Termina()
{
    if (m_processo.state() == QProcess::NotRunning) return;
    m_processo.closeWriteChannel();
    if (!m_processo.waitForFinished(30000)) {
        ADD_FAILURE() << "l'altro programma non si chiude";
    }
}

void AltroProgramma::Uccidi()
{
    if (m_processo.state() == QProcess::NotRunning) return;
    m_processo.kill();
    m_processo.waitForFinished(30000);
}

void AltroProgramma::Riprendi()
{
    // The state check matters: processId is 0 when nothing is running, and kill with 0 would
    // signal the test's own process group.
    if (m_processo.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(m_processo.processId()), SIGCONT);
}
