#pragma once

#include "platform/data/catalogo.h"
#include "platform/data/colonnedellachiave.h"
#include "platform/data/istruzionitenute.h"
#include "platform/data/mappacolonne.h"
#include "platform/data/preparatesulserver.h"
#include "platform/data/registrowal.h"
#include "platform/data/risultato.h"
#include "platform/data/verificascritture.h"
#include "platform/util/dialetto.h"
#include "platform/util/errore.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AttesaOccupato;
class IstruzioneSqlite;
class FileAperto;
struct sqlite3;

// The test hook of commits, empty in the program: when set, it is called
// right before the outermost COMMIT of a SQLite company connection whose
// transaction has written, the transaction still open. The kill tests under
// the write-ahead log, which leaves no sign of an open transaction, hold a
// run there and kill it.
inline std::function<void()> PrimaDellaConferma;

// The test hook of writes, empty in the program: when set, it is called right
// after every statement that writes (INSERT, UPDATE, DELETE, REPLACE) has run
// on a company connection, inside its transaction when one is open. The kill
// tests stop a run there, between any two of its statements.
inline std::function<void()> DopoLaScrittura;

// The same right before every such statement runs: what it raises stops the
// statement unrun (and reaches the caller as the statement's own failure
// would). The fault tests stop a run there, after any of its statements and
// after any of its commits.
inline std::function<void()> PrimaDellaScrittura;

// The same right after every outermost commit of a SQLite transaction that
// wrote, once the commit stands: the stall tests stop a run there, between
// two of its transactions, where it holds no lock of the file.
inline std::function<void()> ConfermaEseguita;

// One open company database: the Qt SQL connection, its dialect, its
// catalogue, its transaction level and the statements it keeps prepared
// (IstruzioniTenute).
// Recordsets, statements and transactions of the connection all go through
// it, so that one transaction covers them all.
//
// Programs build their statements as text with the values written in.
// On SQLite those values are taken out again (SeparaLetterali) and the
// statement is prepared once per shape and run with the values bound, so
// that the thousands of statements of a run that differ only in their
// values are parsed once. There the connection runs its statements on
// SQLite itself (IstruzioneSqlite), on the handle the Qt driver opened, so
// that they share its transactions; when the driver runs on another SQLite
// library than the program's (StessaLibreriaSqlite), on Qt's statements. The
// column map of a query is kept per shape too.
//
// On a company file opened by ApriFileDatabase the connection tells the
// file's wait (AttesaOccupato, attesaoccupato.h) what it runs, and the wait
// decides: a read outside a transaction waits for another program's write
// for as long as that program writes; a transaction, and a statement that
// writes outside one, wait for the busy timeout.
class Connessione {
public:
    // `aperto`: the opening of the company file `db` was opened on
    // (ApriFileDatabase), which the connection ends once closed; none for a
    // data source.
    Connessione(QSqlDatabase db, Dialetto dialetto, std::shared_ptr<FileAperto> aperto = nullptr);
    ~Connessione();
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;

    const QString& Nome() const { return m_nome; }
    // A number no other opening of a connection in the program has: a
    // connection closed and opened again under the same name gets a new one.
    quint64 Apertura() const { return m_apertura; }
    Dialetto DialettoConn() const { return m_dialetto; }
    const QSqlDatabase& Database() const { return m_db; }
    Catalogo& CatalogoConn() { return m_catalogo; }
    // True when the statements run on SQLite itself, false when on Qt's.
    bool IstruzioniNative() const { return m_sqlite != nullptr; }

    // Gives the connection the check of its writes (the session of the
    // opening, sessioneazienda.h), kept until the connection closes, and
    // ended first then. From then on every write transaction begins by
    // calling it, and a statement that writes outside a transaction gets one
    // of its own: once the check refuses (the program was taken for ended by
    // the others, ErroriDb::ProgrammaTerminato), nothing more is written.
    void ImpostaVerifica(std::unique_ptr<VerificaScritture> verifica);
    // The opening of the connection's company file; null for a data source.
    const std::shared_ptr<FileAperto>& File() const { return m_file; }

    // For the check of the writes, which keeps rows of its own in the
    // company: its statements and transactions are no work of the program,
    // and no test hook of writes or commits sees them. EseguiDiServizio runs
    // a statement with its values bound, unchecked; InTransazioneDiServizio
    // runs `lavoro` in a transaction of its own (a savepoint inside an open
    // one), committed when it returns and rolled back when it raises; with
    // `attesa` a transaction of its own waits that long at most for another
    // program's write, then raises ErroriDb::DatiBloccati.
    long EseguiDiServizio(const QString& sql, const QList<QVariant>& valori);
    void InTransazioneDiServizio(const std::function<void()>& lavoro,
                                 std::optional<std::chrono::milliseconds> attesa = std::nullopt);

    // A SELECT run forward only, numbers read exactly, with the map of its columns.
    struct Selezione {
        Risultato righe;  // close it once read: the connection runs it again
        std::shared_ptr<const MappaColonne> mappa;
    };
    Selezione Seleziona(const QString& sql);
    // The same without the map, for a caller that maps the columns itself:
    // nothing is built or kept for the statement's shape.
    Risultato SelezionaSenzaMappa(const QString& sql);
    // Runs a statement as written; returns the records it affected.
    long Esegui(const QString& sql);
    // Runs a statement with placeholders, kept prepared for the next call with the same text.
    long EseguiConValori(const QString& sql, const QList<QVariant>& valori);
    // The first row of a SELECT with placeholders, as the driver gives it; empty when there is none.
    QList<QVariant> LeggiRiga(const QString& sql, const QList<QVariant>& valori);
    // The same row with each value as a Selezione reads its column (see
    // MappaColonne): the column map of the text is kept with the statement
    // until the schema changes or the connection closes.
    QList<QVariant> LeggiRigaLetta(const QString& sql, const QList<QVariant>& valori);
    // Every row of the SELECT, each read as LeggiRigaLetta reads its one row;
    // the columns `dellaChiave` names are read once for each run of rows with
    // the same key.
    QList<QList<QVariant>> LeggiRigheLette(const QString& sql, const QList<QVariant>& valori,
                                           ColonneDellaChiave dellaChiave = {});

    // Durable commits, for the work a file renamed or a report depends on.
    // From IniziaDurevole to the matching FineDurevole (they nest), what the
    // connection has committed is on the disk when IniziaDurevole returns and
    // when each commit returns: under the write-ahead log (synchronous=NORMAL)
    // the log and its folder are synced as synchronous=FULL would at a commit.
    // Elsewhere every commit already is. A failed sync raises ErroreRuntime 3000.
    void IniziaDurevole();
    void FineDurevole();

    // Attaches another SQLite database file (once) and returns its alias.
    QString Allega(const QString& file);

    void Inizia();
    void Conferma();
    void Annulla();
    int Livello() const { return m_livello; }
    // Runs `azione` once the work written so far is committed: at once with
    // no transaction open, else right after the outermost commit succeeds.
    // A rollback of the transaction, or of the savepoint it was queued in,
    // drops it unrun. Actions run in the order they were queued; one that
    // fails is written to the log, the commit standing.
    void DopoConferma(std::function<void()> azione);

private:
    // Runs `azione`, a call that may run statements: a notice of a wait for
    // another program's write shown meanwhile ends with it, and its error is
    // the one its caller must see: the fence's, once the program was taken
    // for ended (a commit whose journal another way rolled back meanwhile
    // fails as a disk error: VerificaScritture::DopoUnErrore); then, on a
    // company file, the one its opening gives (FileAperto::ErroreDaMostrare:
    // the giving up of the wait, another program's lock naming who has the
    // file open).
    template <typename Azione>
    auto Sorvegliata(Azione azione);
    // The outermost transaction on SQLite ended, or did not begin.
    void TransazioneChiusa();
    // How a statement on PostgreSQL goes with the savepoint of statements
    // (Protetta): alone (without one, or a read under the one there), after
    // the savepoint there, after a new one.
    enum class Punto { Nessuno, Rinnovato, Nuovo };
    // Runs `azione`, which runs `sql`, as the savepoint of statements says.
    template <typename Azione>
    auto Protetta(const QString& sql, Azione azione);
    static QString TestoConPunto(const QString& sql, Punto punto);
    // Whether the statements at transaction level `livello` run with the
    // savepoint of statements (Protetta).
    bool PuntiDiIstruzione(int livello) const;
    // What a command that leaves the connection at `livello` adds to make
    // the savepoint of the next statement in its own round trip: nothing
    // where the statements there go without.
    QString PuntoDopo(int livello) const;
    void AlRisultato(QSqlQuery& q, Punto punto) const;
    // Runs `scrittura`, a statement that writes, in a transaction of its own
    // that calls the check of the writes where the connection has one and none is open.
    template <typename Scrittura>
    long InSessione(Scrittura scrittura);
    // The statement kept prepared for `sql` (as TestoConPunto sends it), run
    // with `valori` bound; a failed run is raised, its statement finished.
    Risultato PreparataEseguita(const QString& sql, const QList<QVariant>& valori, Punto punto = Punto::Nessuno);
    // The statement to send for `sql`, run with `valori`, where it goes
    // with commands of its savepoint at `punto` (connessione.cpp says why).
    QString SulServer(const QString& sql, const QList<QVariant>& valori, Punto& punto);
    // The rows of the kept statement `q`, just run; Chiudi finishes it.
    Risultato LetturaDellaTenuta(QSqlQuery& q) const;
    // The first `massimo` rows of LeggiRigheLette.
    QList<QList<QVariant>> RigheLette(const QString& sql, const QList<QVariant>& valori, qsizetype massimo,
                                      ColonneDellaChiave dellaChiave = {});
    // What running a statement tells besides its rows.
    struct Esecuzione {
        QString chiave;                            // the key of its shape
        QString primaParola;                       // upper-cased
        std::shared_ptr<IstruzioneSqlite> tenuta;  // the SQLite statement kept for the shape, when it ran
    };
    // Runs `sql` (or its shape with the values bound).
    Risultato Esegue(const QString& sql, Esecuzione& esecuzione, Punto punto = Punto::Nessuno);
    void SchemaCambiato();
    void Comando(const QString& sql);
    // Inizia; `attesa` as InTransazioneDiServizio takes it.
    void IniziaLivello(std::optional<std::chrono::milliseconds> attesa);
    // Begins the outermost transaction on SQLite as a writer (see Inizia).
    void IniziaScrittrice(std::optional<std::chrono::milliseconds> attesa);
    // The first statement of a PostgreSQL transaction (connessione.cpp says why).
    void ApriSuPostgres();
    bool TransazioneGiaAnnullata();
    void ScartaDopoConferma(int livello);

    QString m_nome;
    quint64 m_apertura = 0;
    std::shared_ptr<FileAperto> m_file;
    std::unique_ptr<VerificaScritture> m_verifica;
    AttesaOccupato* m_attesa = nullptr;  // on a company file: how it waits for another program's write
    int m_servizio = 0;  // above 0 while the check of the writes works: the hooks of commits do not see it
    QSqlDatabase m_db;
    Dialetto m_dialetto;
    Catalogo m_catalogo;
    sqlite3* m_sqlite = nullptr;  // the Qt driver's handle, where the connection runs SQLite's statements itself
    IstruzioniTenute m_tenute;
    PreparateSulServer m_sulServer;  // on PostgreSQL (SulServer)
    int m_livello = 0;
    // Whether the PostgreSQL ODBC driver, inside a transaction, takes back a
    // failed statement by itself (DriverRipristinaIstruzione).
    bool m_ripristinoDelDriver = false;
    bool m_puntoIstruzione = false;   // the savepoint of the next statement is there (Protetta)
    bool m_transazioneVuota = false;  // no statement ran yet in the outermost transaction on PostgreSQL
    // A statement that failed without a savepoint of its own (Protetta): the
    // transaction is aborted until the savepoint of level `livello` or one
    // below it is rolled back; meanwhile every statement and commit raises
    // `errore` again.
    struct Interruzione {
        int livello;
        ErroreRuntime errore;
    };
    std::optional<Interruzione> m_interruzione;
    struct AzioneInAttesa {
        int livello;  // the transaction level it was queued at
        std::function<void()> azione;
    };
    std::vector<AzioneInAttesa> m_dopoConferma;
    std::optional<RegistroWal> m_registro;  // on SQLite
    int m_durevoli = 0;
    QHash<QString, QString> m_allegati;  // file -> alias
};
