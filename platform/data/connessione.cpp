#include "platform/data/connessione.h"

#include "platform/data/erroridb.h"
#include "platform/data/fileaperto.h"
#include "platform/data/istruzionesqlite.h"
#include "platform/data/ripristinoperistruzione.h"
#include "platform/data/ripristinopertransazione.h"
#include "platform/data/separaletterali.h"
#include "platform/data/stessalibreriasqlite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
#include <unistd.h>

namespace {

QString FonteConnessione()
{
    return QStringLiteral("DbAzienda");
}

constexpr qsizetype MassimoPreparate = 512;
constexpr qsizetype MassimoMappe = 512;

bool Scrive(const QString& primaParola)
{
    return primaParola == QLatin1String("INSERT") || primaParola == QLatin1String("UPDATE")
           || primaParola == QLatin1String("DELETE") || primaParola == QLatin1String("REPLACE");
}

bool CambiaSchema(const QString& primaParola)
{
    return primaParola == QLatin1String("CREATE") || primaParola == QLatin1String("ALTER")
           || primaParola == QLatin1String("DROP");
}

QString PuntoDiRipristino(int livello)
{
    return QStringLiteral("cardello_livello_%1").arg(livello);
}

// An action after a commit runs when the work it followed already stands: a
// failure of its own cannot undo that work, nor make the commit look failed
// to its caller, so it is written to the log.
void EseguiDopoLaConferma(const std::function<void()>& azione)
{
    try {
        azione();
    } catch (const std::exception& errore) {
        qWarning("Azione dopo la conferma non riuscita: %s", errore.what());
    }
}

}  // namespace

Connessione::Connessione(QSqlDatabase db, Dialetto dialetto, std::shared_ptr<FileAperto> aperto)
    : m_nome(db.connectionName()),
      m_file(std::move(aperto)),
      m_db(std::move(db)),
      m_dialetto(dialetto),
      m_catalogo(m_db, dialetto)
{
    static std::atomic<quint64> aperture{0};
    m_apertura = ++aperture;
    if (m_dialetto == Dialetto::Postgres) m_ripristinoDelDriver = DriverRipristinaIstruzione();
    if (m_dialetto != Dialetto::Sqlite || !m_db.driver()) return;
    // Opened by ApriFileDatabase, the file has its wait, which knows the driver's busy timeout.
    m_attesa = m_file ? m_file->Attesa() : nullptr;
    if (m_attesa) {
        m_attesaOccupato = m_attesa->Limite();
    } else {
        QSqlQuery attesa(m_db);
        if (attesa.exec(QStringLiteral("PRAGMA busy_timeout")) && attesa.next())
            m_attesaOccupato = attesa.value(0).toLongLong();
    }
    {
        QSqlQuery giornale(m_db);
        if (giornale.exec(QStringLiteral("PRAGMA journal_mode")) && giornale.next()
            && giornale.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
            // SQLite names the log after the file it resolved the links of (a
            // file opened by its URI, read only as it stands, has none).
            const QString file = QFileInfo(m_db.databaseName()).canonicalFilePath();
            if (!file.isEmpty()) m_registro = file + QStringLiteral("-wal");
        }
    }
    const QVariant handle = m_db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 && StessaLibreriaSqlite(m_db)) {
        m_sqlite = *static_cast<sqlite3* const*>(handle.constData());
    }
}

// The statements of the connection end before it closes: SQLite does not
// close a database that still has statements.
Connessione::~Connessione()
{
    m_verifica.reset();
    m_preparate.clear();
    m_native.clear();
    if (m_livello > 0) m_db.rollback();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nome);
    m_attesa = nullptr;
    m_file.reset();
}

void Connessione::ImpostaVerifica(std::unique_ptr<VerificaScritture> verifica)
{
    m_verifica = std::move(verifica);
}

template <typename Azione>
auto Connessione::Sorvegliata(Azione azione)
{
    const AttesaOccupato::Ambito ambito(m_attesa);
    try {
        return azione();
    } catch (const ErroreRuntime& errore) {
        if (m_verifica && errore.numero() != ErroriDb::ProgrammaTerminato) m_verifica->DopoUnErrore(errore);
        if (m_file) {
            if (std::optional<ErroreRuntime> mostrato = m_file->ErroreDaMostrare(errore)) throw *mostrato;
        }
        throw;
    }
}

// Where SQLite runs on another library than the program's, a busy timeout
// is all there is: the write's own while a write runs or a transaction is
// open, a long one for reads otherwise.
auto Connessione::SegnaScrittura(bool scrive)
{
    const bool prima = m_attesa && m_attesa->Scrive();
    const auto imposta = [this](bool scrittura) {
        if (!m_attesa || m_attesa->Scrive() == scrittura) return;
        m_attesa->Scrittura(scrittura);
        if (!m_attesa->Gestita() && m_livello == 0)
            ImpostaAttesaOccupato(scrittura ? m_attesaOccupato : kAttesaLettureSenzaGestoreMs);
    };
    if (scrive) imposta(true);
    return qScopeGuard([imposta, prima] { imposta(prima); });
}

void Connessione::TransazioneChiusa()
{
    if (!m_attesa) return;
    m_attesa->TransazionePropria(false);
    if (!m_attesa->Gestita() && !m_attesa->Scrive()) ImpostaAttesaOccupato(kAttesaLettureSenzaGestoreMs);
}

void Connessione::InTransazioneDiServizio(const std::function<void()>& lavoro,
                                          std::optional<std::chrono::milliseconds> attesa)
{
    ++m_servizio;
    const auto fine = qScopeGuard([this] { --m_servizio; });
    IniziaLivello(attesa);
    try {
        lavoro();
        Conferma();
    } catch (...) {
        Annulla();
        throw;
    }
}

template <typename Scrittura>
long Connessione::InSessione(Scrittura scrittura)
{
    if (!m_verifica) return scrittura();
    m_verifica->PrimaDiScrivere();
    if (m_livello > 0) return scrittura();
    // Committed as the statement alone would be: no hook of commits sees it.
    ++m_servizio;
    const auto fine = qScopeGuard([this] { --m_servizio; });
    Inizia();
    long n = 0;
    try {
        n = scrittura();
        Conferma();
    } catch (...) {
        Annulla();
        throw;
    }
    return n;
}

long Connessione::EseguiDiServizio(const QString& sql, const QList<QVariant>& valori)
{
    return Sorvegliata([&] {
        if (m_sqlite) {
            const std::shared_ptr<IstruzioneSqlite> istruzione = Nativa(sql, false);
            istruzione->Esegui(valori);
            const long n = istruzione->RigheToccate();
            istruzione->Chiudi();
            return n;
        }
        QSqlQuery& q = PreparataEseguita(sql, valori);
        const long n = long(q.numRowsAffected());
        q.finish();
        return n;
    });
}

// On PostgreSQL a failed statement aborts the whole transaction; inside one,
// every statement runs in a savepoint of its own, so that a refused statement
// (a duplicate key the caller retries) leaves the transaction usable. The
// PostgreSQL ODBC driver does so itself when set to roll back a statement on
// errors (its default, as a data source may keep it): then the connection
// leaves it to the driver. Opened by the program the driver does nothing on
// errors (ConLivelloRipristinoOdbc) and the connection keeps the savepoints:
// a statement's is released only when the next one is made, in the same
// round trip, so that a statement costs two round trips as under the driver;
// under a RipristinoPerTransazione one inside an engine's own transaction
// goes without, at one round trip. A failure there leaves the transaction
// aborted up to that transaction's savepoint (Interruzione).
template <typename Azione>
auto Connessione::Protetta(Azione azione)
{
    if (m_dialetto != Dialetto::Postgres || m_livello == 0 || m_ripristinoDelDriver) return azione();
    if (m_interruzione) throw m_interruzione->errore;
    if (m_livello > 1 && RipristinoPerTransazione::Attivo() && !RipristinoPerIstruzione::Attivo()) {
        try {
            return azione();
        } catch (const ErroreRuntime& errore) {
            m_interruzione = Interruzione{m_livello, errore};
            throw;
        }
    }
    Comando(m_puntoIstruzione ? QStringLiteral("RELEASE SAVEPOINT cardello_istruzione; SAVEPOINT cardello_istruzione")
                              : QStringLiteral("SAVEPOINT cardello_istruzione"));
    m_puntoIstruzione = true;
    try {
        return azione();
    } catch (const ErroreRuntime&) {
        m_puntoIstruzione = false;
        Comando(QStringLiteral("ROLLBACK TO SAVEPOINT cardello_istruzione; RELEASE SAVEPOINT cardello_istruzione"));
        throw;
    }
}

// A statement of a shape SQLite can prepare runs with its values bound; any
// other runs as written. Both give the same rows, counts and errors.
Risultato Connessione::Esegue(const QString& sql, Esecuzione& esecuzione)
{
    LetteraliSeparati separati = SeparaLetterali(sql);
    esecuzione.chiave = separati.separati ? separati.modello : sql;
    esecuzione.primaParola = separati.primaParola;
    if (m_sqlite) {
        std::shared_ptr<IstruzioneSqlite> istruzione;
        bool tenuta = false;
        if (separati.separati) istruzione = Nativa(separati.modello, true, &tenuta);
        if (istruzione) {
            istruzione->Esegui(std::move(separati.valori));
        } else {
            istruzione = std::make_shared<IstruzioneSqlite>(m_sqlite, sql);
            istruzione->Esegui({});
        }
        if (tenuta) esecuzione.tenuta = istruzione;
        return Risultato(istruzione);
    }
    auto q = NuovaQuery();
    if (!q->exec(sql)) throw ErroreIstruzione(*q, m_dialetto, FonteConnessione());
    return Risultato(q, m_dialetto);
}

Connessione::Selezione Connessione::Seleziona(const QString& sql)
{
    return Sorvegliata([&] {
        return Protetta([&] {
            Esecuzione esecuzione;
            Selezione selezione;
            selezione.righe = Esegue(sql, esecuzione);
            try {
                if (IstruzioneSqlite* tenuta = esecuzione.tenuta.get()) {
                    if (!tenuta->mappa)
                        tenuta->mappa = MappaColonne::Costruisci(tenuta->Record(), sql, m_catalogo, m_dialetto);
                    selezione.mappa = tenuta->mappa;
                } else {
                    selezione.mappa = Mappa(selezione.righe.Record(), esecuzione.chiave, sql);
                }
            } catch (const ErroreRuntime&) {
                selezione.righe.Chiudi();
                throw;
            }
            return selezione;
        });
    });
}

Risultato Connessione::SelezionaSenzaMappa(const QString& sql)
{
    return Sorvegliata([&] {
        return Protetta([&] {
            Esecuzione esecuzione;
            return Esegue(sql, esecuzione);
        });
    });
}

std::shared_ptr<const MappaColonne> Connessione::Mappa(const QSqlRecord& record, const QString& chiave,
                                                       const QString& sql)
{
    const auto nota = m_mappe.constFind(chiave);
    if (nota != m_mappe.constEnd() && MappaColonne::StessaForma(nota->record, record)) return nota->mappa;
    auto mappa = MappaColonne::Costruisci(record, sql, m_catalogo, m_dialetto);
    if (m_mappe.size() >= MassimoMappe) m_mappe.clear();
    m_mappe.insert(chiave, {record, mappa});
    return mappa;
}

long Connessione::Esegui(const QString& sql)
{
    return Sorvegliata([&] {
        const QString primaParola = PrimaParola(sql);
        const bool scrive = Scrive(primaParola);
        if (PrimaDellaScrittura && scrive) PrimaDellaScrittura();
        const auto scrittura = SegnaScrittura(scrive || CambiaSchema(primaParola));
        Esecuzione esecuzione;
        const auto esegui = [&] {
            return Protetta([&] {
                Risultato righe = Esegue(sql, esecuzione);
                const long toccate = righe.RigheToccate();
                righe.Chiudi();
                return toccate;
            });
        };
        const long n = scrive ? InSessione(esegui) : esegui();
        if (CambiaSchema(esecuzione.primaParola)) SchemaCambiato();
        if (DopoLaScrittura && Scrive(esecuzione.primaParola)) DopoLaScrittura();
        return n;
    });
}

void Connessione::SchemaCambiato()
{
    m_catalogo.Svuota();
    m_preparate.clear();
    m_native.clear();
    m_nonPreparabili.clear();
    m_mappe.clear();
}

long Connessione::EseguiConValori(const QString& sql, const QList<QVariant>& valori)
{
    return Sorvegliata([&] {
        const bool scrive = Scrive(PrimaParola(sql));
        if (PrimaDellaScrittura && scrive) PrimaDellaScrittura();
        const auto scrittura = SegnaScrittura(scrive);
        const auto esegui = [&] {
            return m_sqlite ? EseguiDiServizio(sql, valori) : Protetta([&] { return EseguiDiServizio(sql, valori); });
        };
        const long n = scrive ? InSessione(esegui) : esegui();
        if (DopoLaScrittura && scrive) DopoLaScrittura();
        return n;
    });
}

QList<QVariant> Connessione::LeggiRiga(const QString& sql, const QList<QVariant>& valori)
{
    return Sorvegliata([&] {
        if (m_sqlite) {
            const std::shared_ptr<IstruzioneSqlite> istruzione = Nativa(sql, false);
            istruzione->Esegui(valori);
            QList<QVariant> riga;
            if (istruzione->Avanza()) {
                riga.reserve(istruzione->NumeroColonne());
                for (int i = 0; i < istruzione->NumeroColonne(); ++i) riga.append(istruzione->Valore(i));
            }
            istruzione->Chiudi();
            return riga;
        }
        return Protetta([&] {
            QSqlQuery& q = PreparataEseguita(sql, valori);
            QList<QVariant> riga;
            if (q.next()) {
                for (int i = 0; i < q.record().count(); ++i) riga.append(q.value(i));
            }
            q.finish();
            return riga;
        });
    });
}

QList<QVariant> Connessione::LeggiRigaLetta(const QString& sql, const QList<QVariant>& valori)
{
    QList<QList<QVariant>> righe = RigheLette(sql, valori, 1);
    return righe.isEmpty() ? QList<QVariant>() : std::move(righe.first());
}

QList<QList<QVariant>> Connessione::LeggiRigheLette(const QString& sql, const QList<QVariant>& valori)
{
    return RigheLette(sql, valori, std::numeric_limits<qsizetype>::max());
}

QList<QList<QVariant>> Connessione::RigheLette(const QString& sql, const QList<QVariant>& valori, qsizetype massimo)
{
    return Sorvegliata([&] {
        if (m_sqlite) {
            const std::shared_ptr<IstruzioneSqlite> istruzione = Nativa(sql, false);
            istruzione->Esegui(valori);
            QList<QList<QVariant>> righe;
            try {
                if (!istruzione->mappa)
                    istruzione->mappa = MappaColonne::Costruisci(istruzione->Record(), sql, m_catalogo, m_dialetto);
                const QList<ColonnaRs>& colonne = istruzione->mappa->colonne;
                while (righe.size() < massimo && istruzione->Avanza()) {
                    QList<QVariant>& riga = righe.emplace_back();
                    riga.reserve(colonne.size());
                    for (int i = 0; i < colonne.size(); ++i) riga.append(istruzione->Letto(i, colonne[i].lettura));
                }
            } catch (const ErroreRuntime&) {
                istruzione->Chiudi();
                throw;
            }
            istruzione->Chiudi();
            return righe;
        }
        return Protetta([&] {
            QSqlQuery& q = PreparataEseguita(sql, valori);
            QList<QList<QVariant>> righe;
            try {
                const std::shared_ptr<const MappaColonne> mappa = Mappa(q.record(), sql, sql);
                const QList<ColonnaRs>& colonne = mappa->colonne;
                while (righe.size() < massimo && q.next()) {
                    QList<QVariant>& riga = righe.emplace_back();
                    riga.reserve(colonne.size());
                    for (int i = 0; i < colonne.size(); ++i) riga.append(ValoreLetto(q.value(i), colonne[i].lettura));
                }
            } catch (const ErroreRuntime&) {
                q.finish();
                throw;
            }
            q.finish();
            return righe;
        });
    });
}

QSqlQuery& Connessione::PreparataEseguita(const QString& sql, const QList<QVariant>& valori)
{
    QSqlQuery& q = Preparata(sql);
    for (qsizetype i = 0; i < valori.size(); ++i) q.bindValue(int(i), valori[i]);
    if (!q.exec()) {
        ErroreRuntime errore = ErroreIstruzione(q, m_dialetto, FonteConnessione());
        q.finish();
        throw errore;
    }
    return q;
}

// Every query of the connection, run as written or kept prepared, reads
// forward only and its numbers exactly; both are set before the query is
// prepared, since a driver fixes its cursor when it prepares.
std::shared_ptr<QSqlQuery> Connessione::NuovaQuery() const
{
    auto q = std::make_shared<QSqlQuery>(m_db);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    return q;
}

QSqlQuery& Connessione::Preparata(const QString& sql)
{
    auto trovata = m_preparate.find(sql);
    if (trovata != m_preparate.end()) return **trovata;
    if (m_preparate.size() >= MassimoPreparate) m_preparate.clear();
    auto q = NuovaQuery();
    if (!q->prepare(sql)) throw ErroreIstruzione(*q, m_dialetto, FonteConnessione());
    return **m_preparate.insert(sql, q);
}

std::shared_ptr<IstruzioneSqlite> Connessione::Nativa(const QString& sql, bool provaSoltanto, bool* tenuta)
{
    const auto trovata = m_native.constFind(sql);
    if (trovata != m_native.constEnd()) {
        if ((*trovata)->InUso()) return std::make_shared<IstruzioneSqlite>(m_sqlite, sql);
        if (tenuta) *tenuta = true;
        return *trovata;
    }
    if (provaSoltanto && m_nonPreparabili.contains(sql)) return nullptr;
    std::shared_ptr<IstruzioneSqlite> istruzione;
    try {
        istruzione = std::make_shared<IstruzioneSqlite>(m_sqlite, sql);
    } catch (const ErroreRuntime&) {
        if (!provaSoltanto) throw;
        if (m_nonPreparabili.size() >= MassimoPreparate) m_nonPreparabili.clear();
        m_nonPreparabili.insert(sql);
        return nullptr;
    }
    if (m_native.size() >= MassimoPreparate) m_native.clear();
    m_native.insert(sql, istruzione);
    if (tenuta) *tenuta = true;
    return istruzione;
}

// Transaction commands run unprepared: the PostgreSQL ODBC driver keeps
// track of savepoints only in statements it is given as plain text. SQLite
// keeps them prepared like any statement.
void Connessione::Comando(const QString& sql)
{
    if (m_sqlite) {
        const std::shared_ptr<IstruzioneSqlite> istruzione = Nativa(sql, false);
        istruzione->Esegui({});
        istruzione->Chiudi();
        return;
    }
    QSqlQuery q(m_db);
    if (!q.exec(sql)) throw ErroreIstruzione(q, m_dialetto, FonteConnessione());
}

QString Connessione::Allega(const QString& file)
{
    const QString esistente = m_allegati.value(file);
    if (!esistente.isEmpty()) return esistente;
    if (!QFileInfo(file).isFile()) {
        throw ErroreFileNonTrovato(file, FonteConnessione());
    }
    const QString alias = QStringLiteral("allegato%1").arg(m_allegati.size() + 1);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + alias);
    q.addBindValue(file);
    if (!q.exec()) throw ErroreIstruzione(q, m_dialetto, FonteConnessione());
    m_allegati.insert(file, alias);
    return alias;
}

// On SQLite a transaction begins as a writer (BEGIN IMMEDIATE): it waits
// there, as long as the busy timeout allows, for another program's write to
// end. One that began as a read and wrote later would, under the
// write-ahead log, fail at once on a file another program wrote meanwhile,
// since its snapshot is already stale and waiting could not mend it.
void Connessione::Inizia()
{
    IniziaLivello(std::nullopt);
}

void Connessione::IniziaLivello(std::optional<std::chrono::milliseconds> attesa)
{
    Sorvegliata([&] {
        if (m_livello == 0) {
            if (m_dialetto == Dialetto::Sqlite) {
                if (m_verifica) m_verifica->PrimaDiScrivere();
                IniziaScrittrice(attesa);
                return;
            } else if (!m_db.transaction()) {
                throw ErroreConnessione(m_db.lastError(), m_dialetto, FonteConnessione());
            } else if (m_dialetto == Dialetto::Postgres && m_ripristinoDelDriver) {
                ApriSuPostgres();
            }
        } else {
            if (m_interruzione) throw m_interruzione->errore;
            // The last statement's savepoint goes first: savepoints of statements stay on top.
            Comando((m_puntoIstruzione ? QStringLiteral("RELEASE SAVEPOINT cardello_istruzione; ") : QString())
                    + QStringLiteral("SAVEPOINT ") + PuntoDiRipristino(m_livello));
            m_puntoIstruzione = false;
        }
        ++m_livello;
    });
}

// The outermost transaction on SQLite, begun as a writer and then checked.
// It waits for another program's write as long as the busy timeout allows,
// or as long as `attesa`; the first write of an opening that has not yet
// recorded its session waits as long as the other writes (IniziaAttendendo).
// The check runs at level 1, so that what it queues for the commit
// (DopoConferma) goes with the transaction.
void Connessione::IniziaScrittrice(std::optional<std::chrono::milliseconds> attesa)
{
    const auto scrittura = SegnaScrittura(true);
    if (m_verifica && m_verifica->AttesaSenzaLimite()) {
        IniziaAttendendo();
    } else if (attesa) {
        ImpostaAttesaOccupato(attesa->count());
        const auto ripristina = qScopeGuard([this] { ImpostaAttesaOccupato(m_attesaOccupato); });
        Comando(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        Comando(QStringLiteral("BEGIN IMMEDIATE"));
    }
    m_livello = 1;
    if (m_attesa) m_attesa->TransazionePropria(true);
    // Begun as a writer: no other program can end the session before this transaction does.
    if (m_verifica) {
        try {
            m_verifica->Verifica();
        } catch (const ErroreRuntime&) {
            m_livello = 0;
            TransazioneChiusa();
            ScartaDopoConferma(1);
            Comando(QStringLiteral("ROLLBACK"));
            throw;
        }
    }
}

// The first write of an opening that could not record its session at once,
// because another program was writing (a long job, a purge in one
// transaction): it waits for that write to end, however long, saying so
// after a second (ImpostaAvvisoAttesaScrittura), and tries again every
// fraction of a second. It stops waiting, with the busy error as any other
// write, only once the busy timeout has passed and no other program is seen
// at work: a program stopped while it held the lock is taken for ended
// within seconds, and its lock cannot be waited for. The user may give the
// wait up (ImpostaRinunciaAttesaScrittura): nothing was written then.
void Connessione::IniziaAttendendo()
{
    QElapsedTimer tempo;
    tempo.start();
    bool avvisato = false;
    ImpostaAttesaOccupato(kFettaOccupatoMs);
    const auto fine = qScopeGuard([&] {
        ImpostaAttesaOccupato(m_attesaOccupato);
        if (avvisato) AvvisaAttesaAltroProgramma(false);
    });
    for (;;) {
        try {
            Comando(QStringLiteral("BEGIN IMMEDIATE"));
            return;
        } catch (const ErroreRuntime& errore) {
            if (errore.numero() != ErroriDb::DatiBloccati) throw;
            if (tempo.elapsed() >= m_attesaOccupato && !m_verifica->AltriAlLavoro()) throw;
        }
        if (tempo.elapsed() >= kAvvisoOccupatoMs) {
            avvisato = true;
            AvvisaAttesaAltroProgramma(true);
            if (AttesaAltroProgrammaAbbandonata()) throw ErroreScritturaAnnullata();
        }
    }
}

// SQLite takes any busy timeout; Qt's statement is run only where the
// connection cannot call SQLite itself. A company file's wait keeps its own
// handler, which times writes alike.
void Connessione::ImpostaAttesaOccupato(qint64 millisecondi) noexcept
{
    if (m_attesa && m_attesa->Gestita()) {
        m_attesa->ImpostaLimite(millisecondi);
        return;
    }
    if (m_sqlite) {
        sqlite3_busy_timeout(m_sqlite, int(millisecondi));
        return;
    }
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(millisecondi));
}

// The PostgreSQL ODBC driver, when it rolls back failed statements itself,
// undoes a whole transaction, savepoints and all,
// when its first statement other than a savepoint command fails (seen in
// every transaction after a connection's first); the savepoint of that
// statement is then gone, and a caller that goes on after
// the error (a key taken meanwhile, a row locked by another user) would get
// "savepoint does not exist" in place of the error. A statement of its own
// at the start makes every later statement's savepoint hold.
void Connessione::ApriSuPostgres()
{
    try {
        Comando(QStringLiteral("SELECT 1"));
    } catch (const ErroreRuntime&) {
        m_db.rollback();
        throw;
    }
}

// Committing or rolling back with no transaction open does nothing: every
// change already stands on its own.
void Connessione::Conferma()
{
    Sorvegliata([&] {
        if (m_livello == 0) return;
        // An aborted transaction would be rolled back by its COMMIT, or refuse the release.
        if (m_interruzione) throw m_interruzione->errore;
        m_puntoIstruzione = false;
        if (m_livello == 1) {
            if (m_sqlite) {
                const bool scritta = m_servizio == 0 && sqlite3_txn_state(m_sqlite, nullptr) == SQLITE_TXN_WRITE;
                if (PrimaDellaConferma && scritta) PrimaDellaConferma();
                Comando(QStringLiteral("COMMIT"));
                if (ConfermaEseguita && scritta) ConfermaEseguita();
            } else if (!m_db.commit()) {
                throw ErroreConnessione(m_db.lastError(), m_dialetto, FonteConnessione());
            }
        } else {
            Comando(QStringLiteral("RELEASE SAVEPOINT ") + PuntoDiRipristino(m_livello - 1));
        }
        --m_livello;
        if (m_livello > 0) {
            // What the released savepoint queued now belongs to the level around it.
            for (AzioneInAttesa& a : m_dopoConferma)
                if (a.livello > m_livello) a.livello = m_livello;
            return;
        }
        TransazioneChiusa();
        std::vector<AzioneInAttesa> confermate;
        confermate.swap(m_dopoConferma);
        if (m_durevoli > 0) SincronizzaRegistro();
        for (const AzioneInAttesa& a : confermate) EseguiDopoLaConferma(a.azione);
    });
}

void Connessione::IniziaDurevole()
{
    SincronizzaRegistro();
    ++m_durevoli;
}

void Connessione::FineDurevole()
{
    if (m_durevoli > 0) --m_durevoli;
}

// A commit under synchronous=NORMAL has written its pages to the log, not yet
// to the disk; syncing the log file (from any descriptor of it) puts every
// commit written so far there, as SQLite does at a commit under
// synchronous=FULL. The folder is synced too, once, for the log's own entry.
// No log (none written yet, or the rollback journal): nothing is waiting.
void Connessione::SincronizzaRegistro()
{
    if (m_registro.isEmpty()) return;
    const auto fallita = [this] {
        return ErroreRuntime(ErroriDb::Generico,
                             QStringLiteral("Impossibile scrivere su disco il registro del database '%1'.")
                                 .arg(QDir::toNativeSeparators(m_db.databaseName())),
                             FonteConnessione());
    };
    const int registro = ::open(QFile::encodeName(m_registro).constData(), O_RDONLY | O_CLOEXEC);
    if (registro < 0) {
        if (errno == ENOENT) return;
        throw fallita();
    }
    const bool sincronizzato = ::fsync(registro) == 0;
    ::close(registro);
    if (!sincronizzato) throw fallita();
    if (m_cartellaRegistroSincronizzata) return;
    const int cartella =
        ::open(QFile::encodeName(QFileInfo(m_registro).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cartella < 0) throw fallita();
    m_cartellaRegistroSincronizzata = ::fsync(cartella) == 0;
    ::close(cartella);
    if (!m_cartellaRegistroSincronizzata) throw fallita();
}

void Connessione::DopoConferma(std::function<void()> azione)
{
    if (m_livello == 0) {
        EseguiDopoLaConferma(azione);
        return;
    }
    m_dopoConferma.push_back({m_livello, std::move(azione)});
}

// What was queued at `livello` or inside it is dropped with the work it followed.
void Connessione::ScartaDopoConferma(int livello)
{
    std::erase_if(m_dopoConferma, [livello](const AzioneInAttesa& a) { return a.livello >= livello; });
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

// A driver set to roll the whole transaction back on an error (its
// "transaction" level) goes on after a failed statement as if nothing had
// happened, with the transaction's earlier work silently gone: the mark set
// before the failure tells it apart from one that undoes the statement only.
// Such an opening is refused, since no code of the program could trust a
// transaction on it.
bool Connessione::DriverRipristinaIstruzione()
{
    if (!m_db.transaction()) return false;
    bool prosegue = false;
    bool transazioneIntatta = false;
    {
        QSqlQuery prova(m_db);
        prova.exec(QStringLiteral("SELECT set_config('cardello.prova_ripristino', 'si', true)"));
        // A statement that fails on purpose, saying so in the server's log.
        prosegue =
            !prova.exec(QStringLiteral("SELECT CAST('cardello: prova del ripristino di un''istruzione' AS INTEGER)"))
            && prova.exec(QStringLiteral("SELECT 1")) && prova.next();
        transazioneIntatta = prosegue
                             && prova.exec(QStringLiteral("SELECT current_setting('cardello.prova_ripristino', true)"))
                             && prova.next() && prova.value(0).toString() == QLatin1String("si");
    }
    m_db.rollback();
    if (prosegue && !transazioneIntatta) {
        m_db.close();
        throw ErroreRuntime(ErroriDb::ConnessioneFallita,
                            QStringLiteral("Il driver ODBC di PostgreSQL è impostato per annullare l'intera "
                                           "transazione a ogni errore (Protocol=7.4-1): così il lavoro già fatto "
                                           "andrebbe perso senza avviso. Togliere l'impostazione dalla stringa di "
                                           "connessione o dall'origine dati, oppure impostare Protocol=7.4-0 o "
                                           "7.4-2."),
                            FonteConnessione());
    }
    return prosegue;
}

void Connessione::Annulla()
{
    Sorvegliata([&] {
        if (m_livello == 0) return;
        ScartaDopoConferma(m_livello);
        m_puntoIstruzione = false;
        if (m_interruzione && m_interruzione->livello >= m_livello) m_interruzione.reset();
        if (m_livello == 1) {
            --m_livello;
            const auto chiusa = qScopeGuard([this] { TransazioneChiusa(); });
            if (m_sqlite) {
                try {
                    Comando(QStringLiteral("ROLLBACK"));
                } catch (const ErroreRuntime&) {
                    if (!TransazioneGiaAnnullata()) throw;
                }
                return;
            }
            if (m_db.rollback() || TransazioneGiaAnnullata()) return;
            throw ErroreConnessione(m_db.lastError(), m_dialetto, FonteConnessione());
        }
        --m_livello;
        Comando(QStringLiteral("ROLLBACK TO SAVEPOINT ") + PuntoDiRipristino(m_livello));
        Comando(QStringLiteral("RELEASE SAVEPOINT ") + PuntoDiRipristino(m_livello));
    });
}
