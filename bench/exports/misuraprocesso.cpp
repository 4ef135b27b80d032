#include "bench/exports/misuraprocesso.h"

#include "frame/core/globali.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

AziendaMisurata::AziendaMisurata(const QString& base) : m_conn(m_db.ApriConnessione(base))
{
    m_menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("1"));
    m_menu.parametri.insert(QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro"));
    ggDb = &m_db;
    gsNomeConn = m_conn;
    ggMenuClient = &m_menu;
    UtilComuni::ImpostaDialetto(m_db.DialettoConn(m_conn));
    ImpostaServizioMessaggi(&m_messaggi);
}

AziendaMisurata::~AziendaMisurata()
{
    ImpostaServizioMessaggi(nullptr);
    ggDb = nullptr;
    ggMenuClient = nullptr;
    m_db.ChiudiConnessione(m_conn);
}

void StampaMisura(qint64 ms)
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("ms=%lld kb=%ld\n", static_cast<long long>(ms), uso.ru_maxrss);
    std::fflush(stdout);
}

MisuraProcesso EseguiMisura(const QStringList& argomenti)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), argomenti);
    p.waitForFinished(-1);
    const QString uscita = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    const QString riga = uscita.section(u'\n', -1);
    if (p.exitCode() != 0 || !riga.startsWith(QStringLiteral("ms="))) {
        throw ErroreRuntime(0, argomenti.join(u' ') + QStringLiteral(": ") + uscita + u' ' +
                                   QString::fromLocal8Bit(p.readAllStandardError()));
    }
    MisuraProcesso m;
    for (const QString& parte : riga.split(u' ')) {
        const qint64 valore = parte.section(u'=', 1).toLongLong();
        if (parte.startsWith(QStringLiteral("ms="))) m.ms = valore;
        if (parte.startsWith(QStringLiteral("kb="))) m.kb = long(valore);
    }
    return m;
}

double StampaConfronto(const QString& nome, const MisuraProcesso& run, const MisuraProcesso& sql)
{
    const double rapporto = double(run.ms) / double(std::max<qint64>(sql.ms, 1));
    std::printf("  %-22s lavoro %7lld ms (%5ld MB)  sql %7lld ms (%5ld MB)  rapporto %.2f\n", qPrintable(nome),
                static_cast<long long>(run.ms), run.kb / 1024, static_cast<long long>(sql.ms), sql.kb / 1024, rapporto);
    std::fflush(stdout);
    return rapporto;
}

long LeggiRighe(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw ErroreRuntime(0, q.lastError().text() + QStringLiteral(": ") + sql);
    const int colonne = q.record().count();
    long valori = 0;
    while (q.next()) {
        for (int i = 0; i < colonne; ++i) valori += q.value(i).toString().size();
    }
    return valori;
}

void ScriviFile(const QString& file, const QByteArray& byte)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(byte) != byte.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        throw ErroreRuntime(0, QStringLiteral("Scrittura non riuscita: ") + file);
    }
}

QByteArray LeggiFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
