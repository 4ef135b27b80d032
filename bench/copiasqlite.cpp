/*
 * Keeps the reference as a database file in a temporary folder and finds the tables of a later
 * copy that differ from it. The constructor counts the rows, brings the file into the folder and,
 * where the pages were copied as they were, records them. Diverse uses that record to pass over
 * unchanged tables, then reads the others from both databases up to the first differing row.
 */
#include "bench/copiasqlite.h"

#include "bench/cartellabench.h"
#include "bench/letturatabella.h"
#include "bench/righelette.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

#include <QFile>

namespace {

ImpronteTabelle Conteggi(DbAzienda& db, const QString& conn, const QStringList& tabelle)
{
    QList<ImpronteTabelle::Tabella> conteggi;
    for (const QString& t : tabelle) conteggi.append({t, ContaRighe(db, conn, t)});
    return ImpronteTabelle(conteggi);
}

// The kept file open for reading, while it is read.
struct RiferimentoAperto {
    // Opening uses db, so db must stay declared before conn: members are built in declaration
    // order.
    explicit RiferimentoAperto(const QString& file) : conn(db.ApriConnessione(file, 0, false, true)) {}
    ~RiferimentoAperto() { db.ChiudiConnessione(conn); }
    // A second object with the same conn would close it twice.
    RiferimentoAperto(const RiferimentoAperto&) = delete;
    RiferimentoAperto& operator=(const RiferimentoAperto&) = delete;

    DbAzienda db;
    QString conn;
};

}  // namespace

CopiaSqlite::CopiaSqlite(DbAzienda& db, const QString& conn, const QStringList& tabelle)
    : m_cartella(ModelloCartellaBench(QStringLiteral("riferimento")))
{
    ImpostaTabelle(Conteggi(db, conn, tabelle));
    if (!m_cartella.isValid())
        throw ErroreRuntime(0, QStringLiteral("cartella del riferimento non creata: %1").arg(m_cartella.errorString()));
    m_file = m_cartella.filePath(QStringLiteral("riferimento.db"));
    const QString file = FileConLeModifiche(db, conn);
    if (!file.isEmpty()) {
        // QFile::copy does not overwrite, so the name must be free: the folder has just been made
        // for this object.
        if (!QFile::copy(file, m_file))
            throw ErroreRuntime(0, QStringLiteral("file %1 non copiato in %2").arg(file, m_file));
    } else {
        // A log that a reader holds, or no file: a copy made by SQLite
        // itself, whose pages are laid out anew.
        db.Execute(conn, QStringLiteral("VACUUM INTO '%1'").arg(QString(m_file).replace(u'\'', QStringLiteral("''"))));
    }
    RiferimentoAperto riferimento(m_file);
    // After VACUUM INTO the pages no longer match the copy's, so m_pagine stays empty and Diverse
    // reads the rows of every table it is given.
    if (!file.isEmpty()) m_pagine.emplace(riferimento.db, riferimento.conn, m_file, tabelle);
}

QList<CopiaRiferimento::Diversa> CopiaSqlite::Diverse(DbAzienda& db, const QString& conn, const QStringList& tabelle)
{
    const QString file = FileConLeModifiche(db, conn);
    const bool perPagine = !file.isEmpty() && m_pagine && m_pagine->Valida();
    // An empty set means "nothing changed" only when perPagine is true; otherwise the pages were
    // not compared and no table may be skipped.
    const QSet<QString> cambiate = perPagine ? m_pagine->Cambiate(db, conn, file) : QSet<QString>();
    QList<Diversa> diverse;
    std::optional<RiferimentoAperto> riferimento;
    for (const QString& tabella : tabelle) {
        if (perPagine && !cambiate.contains(tabella.toLower())) continue;
        // Opened at the first table that needs reading and shared by the next ones; when the pages
        // rule out every table it is not opened at all.
        if (!riferimento) riferimento.emplace(m_file);
        const LetturaTabella qui = LeggiLetturaTabella(db, conn, tabella);
        const LetturaTabella la = LeggiLetturaTabella(riferimento->db, riferimento->conn, tabella);
        RigheLette righeQui(db, conn, qui);
        RigheLette righeLa(riferimento->db, riferimento->conn, la);
        // Changed pages can still hold the same rows: such a table yields no first row and is not
        // reported. The count runs only for a table that differs.
        if (const auto prima = PrimaRigaDiversa(righeQui, righeLa))
            diverse.append({tabella, ContaRighe(db, conn, tabella), *prima});
    }
    return diverse;
}
