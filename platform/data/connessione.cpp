#include "platform/data/connessione.h"

#include "platform/data/erroridb.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace {

QString Fonte() { return QStringLiteral("DbAzienda"); }

constexpr qsizetype MassimoPreparate = 256;

bool CambiaSchema(const QString& sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

QString PuntoDiRipristino(int livello) { return QStringLiteral("cardello_livello_%1").arg(livello); }

}  // namespace

Connessione::Connessione(QSqlDatabase db, Dialetto dialetto)
    : m_nome(db.connectionName()), m_db(std::move(db)), m_dialetto(dialetto), m_catalogo(m_db, dialetto)
{
}

Connessione::~Connessione()
{
    m_preparate.clear();
    if (m_livello > 0) m_db.rollback();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nome);
}

// On PostgreSQL a failed statement aborts the whole transaction; inside one,
// every statement runs in a savepoint of its own, so that a refused statement
// (a duplicate key the caller retries) leaves the transaction usable.
template <typename Azione>
auto Connessione::Protetta(Azione azione)
{
    const bool puntoProprio = m_dialetto == Dialetto::Postgres && m_livello > 0;
    if (!puntoProprio) return azione();
    Comando(QStringLiteral("SAVEPOINT cardello_istruzione"));
    try {
        auto esito = azione();
        Comando(QStringLiteral("RELEASE SAVEPOINT cardello_istruzione"));
        return esito;
    } catch (const ErroreRuntime&) {
        Comando(QStringLiteral("ROLLBACK TO SAVEPOINT cardello_istruzione"));
        Comando(QStringLiteral("RELEASE SAVEPOINT cardello_istruzione"));
        throw;
    }
}

QSqlQuery Connessione::Seleziona(const QString& sql)
{
    return Protetta([&] {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(sql)) throw ErroreIstruzione(q, m_dialetto, Fonte());
        return q;
    });
}

long Connessione::Esegui(const QString& sql)
{
    const long n = Protetta([&] {
        QSqlQuery q(m_db);
        if (!q.exec(sql)) throw ErroreIstruzione(q, m_dialetto, Fonte());
        return long(q.numRowsAffected());
    });
    if (CambiaSchema(sql)) {
        m_catalogo.Svuota();
        m_preparate.clear();
    }
    return n;
}

long Connessione::EseguiConValori(const QString& sql, const QList<QVariant>& valori)
{
    return Protetta([&] {
        QSqlQuery& q = Preparata(sql);
        for (qsizetype i = 0; i < valori.size(); ++i) q.bindValue(int(i), valori[i]);
        const bool ok = q.exec();
        const long n = ok ? long(q.numRowsAffected()) : 0;
        if (!ok) {
            ErroreRuntime errore = ErroreIstruzione(q, m_dialetto, Fonte());
            q.finish();
            throw errore;
        }
        q.finish();
        return n;
    });
}

QList<QVariant> Connessione::LeggiRiga(const QString& sql, const QList<QVariant>& valori)
{
    return Protetta([&] {
        QSqlQuery& q = Preparata(sql);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        for (qsizetype i = 0; i < valori.size(); ++i) q.bindValue(int(i), valori[i]);
        if (!q.exec()) {
            ErroreRuntime errore = ErroreIstruzione(q, m_dialetto, Fonte());
            q.finish();
            throw errore;
        }
        QList<QVariant> riga;
        if (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) riga.append(q.value(i));
        }
        q.finish();
        return riga;
    });
}

QSqlQuery& Connessione::Preparata(const QString& sql)
{
    auto trovata = m_preparate.find(sql);
    if (trovata != m_preparate.end()) return **trovata;
    if (m_preparate.size() >= MassimoPreparate) m_preparate.clear();
    auto q = std::make_shared<QSqlQuery>(m_db);
    if (!q->prepare(sql)) throw ErroreIstruzione(*q, m_dialetto, Fonte());
    return **m_preparate.insert(sql, q);
}

// Transaction commands run unprepared: the PostgreSQL ODBC driver keeps
// track of savepoints only in statements it is given as plain text.
void Connessione::Comando(const QString& sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql)) throw ErroreIstruzione(q, m_dialetto, Fonte());
}

QString Connessione::Allega(const QString& file)
{
    const QString esistente = m_allegati.value(file);
    if (!esistente.isEmpty()) return esistente;
    if (!QFileInfo(file).isFile()) {
        throw ErroreRuntime(ErroriDb::FileNonTrovato, QStringLiteral("Impossibile trovare il file '%1'.").arg(file), Fonte());
    }
    const QString alias = QStringLiteral("allegato%1").arg(m_allegati.size() + 1);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + alias);
    q.addBindValue(file);
    if (!q.exec()) throw ErroreIstruzione(q, m_dialetto, Fonte());
    m_allegati.insert(file, alias);
    return alias;
}

void Connessione::Inizia()
{
    if (m_livello == 0) {
        if (!m_db.transaction()) throw ErroreConnessione(m_db.lastError(), m_dialetto, Fonte());
    } else {
        Comando(QStringLiteral("SAVEPOINT ") + PuntoDiRipristino(m_livello));
    }
    ++m_livello;
}

// Committing or rolling back with no transaction open does nothing: every
// change already stands on its own.
void Connessione::Conferma()
{
    if (m_livello == 0) return;
    if (m_livello == 1) {
        if (!m_db.commit()) throw ErroreConnessione(m_db.lastError(), m_dialetto, Fonte());
    } else {
        Comando(QStringLiteral("RELEASE SAVEPOINT ") + PuntoDiRipristino(m_livello - 1));
    }
    --m_livello;
}

// SQLite undoes a whole transaction by itself on some failures (a full disk,
// an interrupted statement), after which a rollback finds nothing to undo:
// the work is undone all the same, and no failure is to be reported. A
// transaction that can be begun shows that none was left open.
bool Connessione::TransazioneGiaAnnullata()
{
    if (m_dialetto != Dialetto::Sqlite) return false;
    QSqlQuery prova(m_db);
    if (!prova.exec(QStringLiteral("BEGIN"))) return false;
    prova.exec(QStringLiteral("ROLLBACK"));
    return true;
}

void Connessione::Annulla()
{
    if (m_livello == 0) return;
    if (m_livello == 1) {
        --m_livello;
        if (m_db.rollback() || TransazioneGiaAnnullata()) return;
        throw ErroreConnessione(m_db.lastError(), m_dialetto, Fonte());
    }
    --m_livello;
    Comando(QStringLiteral("ROLLBACK TO SAVEPOINT ") + PuntoDiRipristino(m_livello));
    Comando(QStringLiteral("RELEASE SAVEPOINT ") + PuntoDiRipristino(m_livello));
}
