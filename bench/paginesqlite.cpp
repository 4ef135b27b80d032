/*
 * Finds which tables of a SQLite copy may differ from a reference by comparing file pages instead
 * of rows. The constructor records, while the reference is open, which table owns each page and
 * how each table is defined; Cambiate later reads both files block by block and charges a
 * differing page to its owner. Both steps look at the files on disk, so commits still in a
 * write-ahead log have to be folded in first, which FileConLeModifiche does.
 */
#include "bench/paginesqlite.h"

#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace {

// How many pages are read from each file at a time.
constexpr qint64 kPagineLettura = 256;

void ApriInLettura(QFile& f)
{
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreRuntime(0, QStringLiteral("file %1 non letto: %2").arg(f.fileName(), f.errorString()));
}

// Reads up to `byte` bytes of `f` into `dove`: how many it read, 0 at the end.
qint64 LeggiBlocco(QFile& f, QByteArray& dove, qint64 byte)
{
    // The read writes straight into the buffer's storage and does not grow it, so `dove` must
    // already hold `byte` bytes.
    const qint64 lette = f.read(dove.data(), byte);
    if (lette < 0) throw ErroreRuntime(0, QStringLiteral("file %1 non letto: %2").arg(f.fileName(), f.errorString()));
    return lette;
}

// Whether the SQLite of the connection lists the pages of every b-tree (dbstat).
bool ConStatistichePagine(DbAzienda& db, const QString& conn)
{
    Cursore opzioni(db, conn, QStringLiteral("PRAGMA compile_options"));
    while (opzioni.Avanza())
        if (opzioni.Valore(0).toString() == QLatin1String("ENABLE_DBSTAT_VTAB")) return true;
    // Printed once per process, however many maps are asked for.
    static bool detto = false;
    if (!detto) {
        std::printf("SQLite senza le statistiche delle pagine (dbstat): ogni tabella si confronta riga per riga\n");
        detto = true;
    }
    return false;
}

}  // namespace

QHash<QString, PagineSqlite::Definizione> PagineSqlite::Definizioni(DbAzienda& db, const QString& conn)
{
    QHash<QString, Definizione> definizioni;
    Cursore righe(db, conn, QStringLiteral("SELECT name, rootpage, sql FROM sqlite_master WHERE type = 'table'"));
    // Names are lowered here as in m_tabelle, so that lookups agree whatever the spelling in the
    // catalogue.
    while (righe.Avanza())
        definizioni.insert(righe.Valore(0).toString().toLower(),
                           {righe.Valore(1).toLongLong(), righe.Valore(2).toString()});
    return definizioni;
}

PagineSqlite::PagineSqlite(DbAzienda& db, const QString& conn, const QString& file, const QStringList& tabelle)
    : m_file(file)
{
    for (const QString& t : tabelle) m_tabelle.append(t.toLower());
    m_pagina = db.LeggiRigaConValori(conn, QStringLiteral("PRAGMA page_size"), {}).value(0).toLongLong();
    // Leaving here keeps m_valida false; callers check Valida() before relying on Cambiate.
    if (m_pagina <= 0 || !ConStatistichePagine(db, conn)) return;
    const qint64 pagine = QFileInfo(file).size() / m_pagina;
    // SQLite numbers pages from 1, so slot 0 stays unused and a page number is its own index:
    // 40960 bytes in pages of 4096 give 10 pages and 11 slots.
    m_tabellaDi.assign(size_t(pagine + 1), -1);
    QHash<QString, int> indici;
    for (qsizetype i = 0; i < m_tabelle.size(); ++i) indici.insert(m_tabelle[i], int(i));
    Cursore righe(db, conn, QStringLiteral("SELECT name, pageno FROM dbstat"));
    while (righe.Avanza()) {
        const qint64 numero = righe.Valore(1).toLongLong();
        // Checked before the number is used as an index into m_tabellaDi.
        if (numero < 1 || numero > pagine)
            throw ErroreRuntime(0, QStringLiteral("pagina %1 fuori dal file %2").arg(numero).arg(file));
        // Pages of indexes, or of tables not asked for, find no entry and stay at -1.
        m_tabellaDi[size_t(numero)] = indici.value(righe.Valore(0).toString().toLower(), -1);
    }
    m_definizioni = Definizioni(db, conn);
    m_valida = true;
}

QSet<QString> PagineSqlite::Cambiate(DbAzienda& db, const QString& conn, const QString& file) const
{
    QSet<QString> cambiate;
    const QHash<QString, Definizione> definizioni = Definizioni(db, conn);
    for (const QString& t : m_tabelle) {
        // A name not found yields root 0 and empty SQL, so a table present on one side alone
        // counts as changed.
        const Definizione qui = definizioni.value(t);
        const Definizione la = m_definizioni.value(t);
        if (qui.radice != la.radice || qui.sql != la.sql) cambiate.insert(t);
    }
    QFile riferimento(m_file);
    QFile copia(file);
    ApriInLettura(riferimento);
    ApriInLettura(copia);
    const qint64 blocco = kPagineLettura * m_pagina;
    QByteArray qui(blocco, Qt::Uninitialized);
    QByteArray la(blocco, Qt::Uninitialized);
    const qint64 pagine = qint64(m_tabellaDi.size()) - 1;
    for (qint64 prima = 1; prima <= pagine; prima += kPagineLettura) {
        const qint64 letteLa = LeggiBlocco(riferimento, la, blocco);
        const qint64 letteQui = LeggiBlocco(copia, qui, blocco);
        // `prima` is the number of the block's first page: with prima = 257 and p = 3 the page is
        // 260, at byte 3 * m_pagina of both buffers.
        for (qint64 p = 0; p < letteLa / m_pagina && prima + p <= pagine; ++p) {
            const int tabella = m_tabellaDi[size_t(prima + p)];
            // A difference in a page without a compared table, an index's for example, marks
            // nothing.
            if (tabella < 0) continue;
            const qint64 inizio = p * m_pagina;
            // A page the copy's file no longer reaches differs too.
            if (inizio + m_pagina > letteQui
                || std::memcmp(qui.constData() + inizio, la.constData() + inizio, size_t(m_pagina)) != 0)
                cambiate.insert(m_tabelle[tabella]);
        }
    }
    return cambiate;
}

QString FileConLeModifiche(DbAzienda& db, const QString& conn)
{
    // Copies what it can without waiting for anyone: the answer says whether
    // something held it (1) and how many of the log's pages it copied
    // (-1 for a file without a log).
    const QList<QVariant> punto = db.LeggiRigaConValori(conn, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), {});
    // Goes on when nothing blocked the checkpoint and the whole log was copied: (0, 12, 12)
    // passes, (0, 12, 9) returns empty, and (0, -1, -1), a file without a log, passes too.
    if (punto.size() < 3 || punto[0].toInt() != 0 || punto[1].toLongLong() != punto[2].toLongLong()) return {};
    Cursore basi(db, conn, QStringLiteral("PRAGMA database_list"));
    // Attached databases are listed as well; the company's own file is the one named "main".
    while (basi.Avanza())
        if (basi.Valore(1).toString() == QLatin1String("main")) return basi.Valore(2).toString();
    return {};
}
