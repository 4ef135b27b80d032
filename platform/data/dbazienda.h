#pragma once

#include "platform/data/colonnedellachiave.h"
#include "platform/data/sessioneazienda.h"
#include "platform/util/dialetto.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class Connessione;
class FileAperto;

// One column of a table as its catalogue describes it, in definition order.
// `tipo` is the variant type code the program writes and compares:
// 2 Integer, 3 Long, 4 Single, 5 Double, 6 Currency, 7 Date, 8 Text, 12 Memo.
struct CampoTabella {
    QString nome;
    int tipo = 8;
    bool chiave = false;  // part of the primary key
    QString tabella;      // the table the column belongs to (empty for a computed column)
    QString grafia;       // the name as the table's schema spells it (ColonnaCatalogo::grafia); else `nome`
};

// The company database object: opens connections by name and runs statements
// on them. One Qt SQL connection per opened database; recordsets, statements,
// transactions and locks of a connection all share it, so one transaction
// covers them all. Every failure raises ErroreRuntime with the number the
// program compares (3022 duplicate key, 3059 refused login, 3024 missing
// database file, 3343 unreadable database file, 3078 missing table, 3260
// locked, 3197 changed meanwhile; 3000 with the driver's text for the rest).
// A database file is opened as SQLite, which has no password: "DbAccPWD" is
// kept but not checked. Recordsets of a connection that was closed, or whose
// DbAzienda is gone, raise 3420.
class DbAzienda {
public:
    DbAzienda();
    ~DbAzienda();
    DbAzienda(const DbAzienda&) = delete;
    DbAzienda& operator=(const DbAzienda&) = delete;

    // Opens a database and returns the name of its connection. `nomeDb` is a
    // database file (opened as SQLite; `solaLettura` refuses every write, and
    // a file that cannot be written is opened read-only, nothing created
    // beside it; it runs with the journal it has, or the one the property
    // "GiornaleSqlite" asks for, "WAL" or "Rollback", where ImpostaGiornale
    // can set it; a new file takes the write-ahead log), "ODBC;..."
    // (a full connect string, with its own credentials), a name ending in
    // ".dsn" (a file DSN) or a data-source name without "."; the last two take
    // their login from the properties "DbSqlPubUID"/"DbSqlPubPWD". `connect`,
    // the connection text of the configuration, adds its attributes to an
    // ODBC connect string. `opzioni` and `esclusivo` change nothing here.
    QString ApriConnessione(const QString& nomeDb, int opzioni = 0, bool esclusivo = false, bool solaLettura = false,
                            const QString& connect = QString());
    void ChiudiConnessione(const QString& conn);
    bool Aperta(const QString& conn) const;
    // A number unique to this opening of the connection in the program (see
    // Connessione::Apertura); raises 3420 when it is not open.
    quint64 Apertura(const QString& conn) const;

    // Runs a statement as written (every statement is; option 64,
    // pass-through, changes nothing); returns the records it affected (also
    // kept for RecordAggiornati).
    long Execute(const QString& conn, const QString& sql, int opzioni = 0);
    long RecordAggiornati(const QString& conn) const;

    // Properties: "DbSqlPubUID", "DbSqlPubPWD", "DbAccPWD", "GiornaleSqlite" and, per
    // connection, conn + ":DbTipoSql" (true on a SQL Server connection).
    QVariant Proprieta(const QString& chiave, long tipo = 12) const;
    void ImpostaProprieta(const QString& chiave, long tipo, const QVariant& valore);

    // Catalogue.
    bool EsisteTabella(const QString& conn, const QString& tabella);
    bool EsisteCampo(const QString& conn, const QString& tabella, const QString& campo);
    QList<CampoTabella> Campi(const QString& conn, const QString& tabella);

    // Transactions nest: the outermost level is a real transaction, inner
    // levels are savepoints. Commit or rollback with no transaction open does
    // nothing.
    void BeginTrans(const QString& conn);
    void CommitTrans(const QString& conn);
    void Rollback(const QString& conn);
    int LivelloTransazione(const QString& conn) const;
    // Runs `azione` once what the connection wrote so far is committed: at
    // once outside a transaction, else after the outermost commit succeeds;
    // never when the work it followed is rolled back (with the transaction,
    // or with the savepoint it was queued in). An action that fails is
    // written to the log: the commit stands.
    void DopoConferma(const QString& conn, std::function<void()> azione);
    // Durable commits (see RendiDurevole): from IniziaDurevole to the matching
    // FineDurevole, what the connection has committed is on the disk when
    // IniziaDurevole returns and when each commit returns.
    void IniziaDurevole(const QString& conn);
    // Does nothing once the connection is closed.
    void FineDurevole(const QString& conn);
    // Runs a statement with placeholders ("?"), the values bound in order;
    // returns the records it affected.
    long EseguiConValori(const QString& conn, const QString& sql, const QList<QVariant>& valori);
    // The first row of a SELECT with placeholders, the values bound in order
    // and the statement kept prepared for the next call with the same text;
    // the values as the driver gives them, empty when there is no row.
    QList<QVariant> LeggiRigaConValori(const QString& conn, const QString& sql, const QList<QVariant>& valori);
    // The same row with each value as a recordset or cursor reads its column:
    // by the type the catalogue gives the table column it comes from (dates as
    // dates, amounts as numbers, Null as an invalid value). How each column of
    // the text is read is found once and kept by the connection until a
    // statement changes the schema or the connection closes.
    QList<QVariant> LeggiRigaLetta(const QString& conn, const QString& sql, const QList<QVariant>& valori);
    // Every row of the SELECT, each read as LeggiRigaLetta reads its one row:
    // for a query of few rows, run often. The columns `dellaChiave` names (a
    // header's, joined to its rows) are read once for each run of rows with
    // the same key, and repeated on the others.
    QList<QList<QVariant>> LeggiRigheLette(const QString& conn, const QString& sql, const QList<QVariant>& valori,
                                           ColonneDellaChiave dellaChiave = {});

    Dialetto DialettoConn(const QString& conn) const;
    QSqlDatabase Database(const QString& conn) const;

    // The session of the opening in its company file, where the connection
    // records one (a SQLite file it may write, with the table of sessions:
    // sessioneazienda.h); elsewhere these do nothing and claim every key.
    // Commits that the sessions of the programs taken for ended have ended.
    void TerminaSessioniAbbandonate(const QString& conn);
    // Claims `chiave` in the company, after TerminaSessioniAbbandonate in the
    // same transaction: the session that holds it instead, when another does.
    std::optional<AltraSessione> PrendiChiave(const QString& conn, const QString& chiave);
    // Gives the claim up; never raises.
    void LasciaChiave(const QString& conn, const QString& chiave);
    // The opening of the connection's company file (fileaperto.h): its
    // program's presence there, entry or why it has none, and what the
    // opening found of the file; null for a data source.
    std::shared_ptr<const FileAperto> FileDi(const QString& conn) const;
    // Whether the program was taken for ended by the others on this opening:
    // it writes nothing more there, and the company should be closed.
    bool ProgrammaTerminato(const QString& conn) const;
    // Why the program was taken for ended there (SessioneAzienda::ErroreTermine).
    ErroreRuntime ErroreTermine(const QString& conn) const;

private:
    friend class RecDat;
    friend class Cursore;
    // The open connection of that name; raises 3420 when there is none.
    std::shared_ptr<Connessione> ConnessioneDi(const QString& conn) const;
    // The session of the open connection of that name, null when it records
    // none; raises 3420 when the connection is not open.
    SessioneAzienda* SessioneDi(const QString& conn) const;

    struct Stato;
    std::unique_ptr<Stato> d;
};
