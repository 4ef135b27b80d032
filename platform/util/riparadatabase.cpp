#include "platform/util/utilcomuni.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace {

constexpr long fileInesistente = 3024;
constexpr long nonRiparabile = 3343;

// A private connection to one SQLite file, closed and removed when it ends.
class ConnessioneRiparazione {
public:
    explicit ConnessioneRiparazione(const QString& file)
        : m_nome(QStringLiteral("ripara-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(file);
        m_aperta = db.open();
    }
    ~ConnessioneRiparazione()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    ConnessioneRiparazione(const ConnessioneRiparazione&) = delete;
    ConnessioneRiparazione& operator=(const ConnessioneRiparazione&) = delete;

    bool Aperta() const { return m_aperta; }
    QSqlDatabase Db() const { return QSqlDatabase::database(m_nome, false); }

private:
    QString m_nome;
    bool m_aperta = false;
};

// True when SQLite's own check of the whole file answers "ok".
bool integro(const QString& file)
{
    ConnessioneRiparazione c(file);
    if (!c.Aperta()) return false;
    QSqlQuery q(c.Db());
    return q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == QStringLiteral("ok")
           && !q.next();
}

// Rebuilds the content of `file` into the new file `copia`: a copy of every
// table, then every index built again from the tables' rows.
bool ricostruisci(const QString& file, const QString& copia)
{
    {
        ConnessioneRiparazione c(file);
        if (!c.Aperta()) return false;
        QSqlQuery q(c.Db());
        QString destinazione = copia;
        destinazione.replace(u'\'', QStringLiteral("''"));
        if (!q.exec(QStringLiteral("VACUUM INTO '%1'").arg(destinazione))) return false;
    }
    ConnessioneRiparazione c(copia);
    if (!c.Aperta()) return false;
    QSqlQuery q(c.Db());
    return q.exec(QStringLiteral("REINDEX"));
}

// The database file and the journal files SQLite keeps beside it.
QStringList fileDelDatabase(const QString& file)
{
    QStringList elenco{file};
    for (const char* suffisso : {"-wal", "-shm", "-journal"})
        if (QFile::exists(file + QLatin1String(suffisso))) elenco << file + QLatin1String(suffisso);
    return elenco;
}

}  // namespace

long UtilComuni::RiparaDatabase(const QString& nome)
{
    const QString file = PercorsoLocale(nome);
    if (!EsisteFile(file)) return fileInesistente;
    if (integro(file)) return 0;

    const QString marca = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString copia = file + QStringLiteral(".ricostruito-") + marca;
    if (!ricostruisci(file, copia) || !integro(copia)) {
        QFile::remove(copia);
        return nonRiparabile;
    }
    // Keep the damaged file and its journals aside, then put the rebuilt copy
    // in place; on any failure the moved files go back where they were.
    const QString danneggiato = file + QStringLiteral(".danneggiato-") + marca;
    QStringList spostati;
    const auto ripristina = [&] {
        for (const QString& f : spostati) QFile::rename(danneggiato + f.mid(file.size()), f);
        QFile::remove(copia);
        return nonRiparabile;
    };
    for (const QString& f : fileDelDatabase(file)) {
        if (!QFile::rename(f, danneggiato + f.mid(file.size()))) return ripristina();
        spostati << f;
    }
    if (!QFile::rename(copia, file)) return ripristina();
    return 0;
}
