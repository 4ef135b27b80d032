/*
 * Reads one row on a cloned connection in a std::async thread. The constructor starts
 * LeggiAccanto, which clones the connection and hands it to EseguiAccanto; that opens it, runs the
 * session settings and then blocks on a future. Leggi, or the destructor with nullopt, fulfils the
 * promise behind that future, and the row or the exception comes back to Riga through m_riga.
 */
#include "platform/data/letturaaccanto.h"

#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <chrono>
#include <exception>
#include <utility>

namespace {

QString FonteLetturaAccanto()
{
    return QStringLiteral("LetturaAccanto");
}

void EseguiAccanto(QSqlQuery& query, Dialetto dialetto, const QString& istruzione)
{
    if (!query.exec(istruzione)) throw ErroreIstruzione(query, dialetto, FonteLetturaAccanto());
}

// Opens `db`, runs the settings and, while the SELECT has not come,
// `inAttesa`, then the SELECT once it comes: its first row.
QList<QVariant> EseguiAccanto(QSqlDatabase& db, Dialetto dialetto, const QStringList& impostazioni,
                              const QString& inAttesa, std::future<std::optional<QString>> istruzione)
{
    if (!db.open()) throw ErroreConnessione(db.lastError(), dialetto, FonteLetturaAccanto());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    for (const QString& sql : impostazioni) EseguiAccanto(query, dialetto, sql);
    // A wait of zero seconds only polls: when the SELECT has already been handed over, the preload
    // is skipped.
    if (!inAttesa.isEmpty() && istruzione.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        EseguiAccanto(query, dialetto, inAttesa);
    const std::optional<QString> select = istruzione.get();
    QList<QVariant> riga;
    if (!select) return riga;
    EseguiAccanto(query, dialetto, *select);
    if (query.next())
        for (int i = 0; i < query.record().count(); ++i) riga.append(query.value(i));
    return riga;
}

// Runs in the read's own thread: a Qt connection belongs to the thread that
// made it, so the copy of the caller's connection is made, opened, used and
// removed here.
QList<QVariant> LeggiAccanto(const QString& originale, Dialetto dialetto, const QStringList& impostazioni,
                             const QString& inAttesa, std::future<std::optional<QString>> istruzione)
{
    static std::atomic<quint64> s_letture{0};
    const QString nome = QStringLiteral("cardello_accanto_%1").arg(++s_letture);
    QList<QVariant> riga;
    std::exception_ptr errore;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(originale, nome);
        try {
            riga = EseguiAccanto(db, dialetto, impostazioni, inAttesa, std::move(istruzione));
        } catch (...) {
            // Held until the connection is closed and its name removed, then raised again into the
            // caller's future.
            errore = std::current_exception();
        }
        db.close();
    }
    // Only after the block above has destroyed db, the query having gone with EseguiAccanto: Qt
    // wants nothing using a connection when it is removed.
    QSqlDatabase::removeDatabase(nome);
    if (errore) std::rethrow_exception(errore);
    return riga;
}

}  // namespace

// m_istruzione is declared before m_riga, so the promise exists when its future is taken here.
LetturaAccanto::LetturaAccanto(const DbAzienda& db, const QString& conn, QStringList impostazioni, QString inAttesa)
    : m_riga(std::async(std::launch::async, LeggiAccanto, db.Database(conn).connectionName(), db.DialettoConn(conn),
                        std::move(impostazioni), std::move(inAttesa), m_istruzione.get_future()))
{
}

LetturaAccanto::~LetturaAccanto()
{
    // Without a value the thread would wait forever in get, and so would the destruction of
    // m_riga, which joins a std::async thread.
    if (!m_data) m_istruzione.set_value(std::nullopt);
}

void LetturaAccanto::Leggi(const QString& sql)
{
    m_data = true;
    m_istruzione.set_value(sql);
}

QList<QVariant> LetturaAccanto::Riga()
{
    return m_riga.get();
}
