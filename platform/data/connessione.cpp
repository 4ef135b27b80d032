#include "platform/data/connessione.h"

#include "platform/data/attesaoccupato.h"
#include "platform/data/comandiodbc.h"
#include "platform/data/erroridb.h"
#include "platform/data/esecuzioneodbc.h"
#include "platform/data/fileaperto.h"
#include "platform/data/istruzionesqlite.h"
#include "platform/data/letturapura.h"
#include "platform/data/livelloripristinoodbc.h"
#include "platform/data/ripristinoperistruzione.h"
#include "platform/data/ripristinopertransazione.h"
#include "platform/data/separaletterali.h"
#include "platform/data/stessalibreriasqlite.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <limits>
#include <sqlite3.h>
#include <utility>

namespace {

// Whether a value is a binary: the PostgreSQL ODBC driver asks the server
// the type of a binary's placeholder (a large object or bytea), which an
// EXECUTE's arguments do not tell.
bool ConBinari(const QList<QVariant>& valori)
{
    return std::any_of(valori.begin(), valori.end(),
                       [](const QVariant& v) { return v.typeId() == QMetaType::QByteArray; });
}

QString FonteConnessione()
{
    return QStringLiteral("DbAzienda");
}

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

// The handle of the Qt driver's SQLite connection, where the program can run
// SQLite's statements on it: the driver runs on the library the program links.
sqlite3* ManigliaSqlite(const QSqlDatabase& db, Dialetto dialetto)
{
    if (dialetto != Dialetto::Sqlite || !db.driver()) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0 || !StessaLibreriaSqlite(db)) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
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
      m_catalogo(m_db, dialetto),
      m_sqlite(ManigliaSqlite(m_db, dialetto)),
      m_tenute(m_db, m_sqlite, m_catalogo, dialetto)
{
    static std::atomic<quint64> aperture{0};
    m_apertura = ++aperture;
    if (m_dialetto == Dialetto::Postgres) m_ripristinoDelDriver = DriverRipristinaIstruzione(m_db);
    if (m_dialetto != Dialetto::Sqlite || !m_db.driver()) return;
    // Opened by ApriFileDatabase, the file has its wait.
    m_attesa = m_file ? m_file->Attesa() : nullptr;
    m_registro.emplace(m_db);
}

// The statements of the connection end before it closes: SQLite does not
// close a database that still has statements.
Connessione::~Connessione()
{
    m_verifica.reset();
    m_tenute.Svuota();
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

void Connessione::TransazioneChiusa()
{
    if (m_attesa) m_attesa->Chiusa();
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
            const std::shared_ptr<IstruzioneSqlite> istruzione = m_tenute.Nativa(sql, false);
            istruzione->Esegui(valori);
            const long n = istruzione->RigheToccate();
            istruzione->Chiudi();
            return n;
        }
        Risultato eseguita = PreparataEseguita(sql, valori);
        const long n = eseguita.RigheToccate();
        eseguita.Chiudi();
        return n;
    });
}

// On PostgreSQL a failed statement aborts the whole transaction; inside one,
// every statement runs with a savepoint made before it, so that a refused
// statement (a duplicate key the caller retries) leaves the transaction
// usable. The PostgreSQL ODBC driver does so itself when set to roll back a
// statement on errors (its default, as a data source may keep it): then the
// connection leaves it to the driver. Opened by the program the driver does
// nothing on errors (ConLivelloRipristinoOdbc) and the connection keeps the
// savepoint: `azione` sends its statement followed by the savepoint's
// release and a new one for the next statement, in one text and so in one
// round trip (TestoConPunto). The savepoint is there before the statement:
// made by the text of the statement before, or by the command that began or
// ended a level (PuntoDopo); only the first statement of the outermost
// transaction makes it in its own text. A statement that only reads
// (LetturaPura) goes alone, prepared as it is, where the savepoint is
// there: made after the last change, it takes the read's failure back as
// well. A failure stops the text at the statement (at its parsing, before
// any of it runs), and the transaction goes back to the savepoint, which
// stays for the next statement. A first statement that cannot be parsed
// kept its savepoint from being made: the transaction, in which nothing ran
// yet, begins again. Under a
// RipristinoPerTransazione a statement inside an engine's own transaction
// goes without: a failure there leaves the transaction aborted up to that
// transaction's savepoint (Interruzione).
template <typename Azione>
auto Connessione::Protetta(const QString& sql, Azione azione)
{
    if (m_dialetto != Dialetto::Postgres || m_livello == 0 || m_ripristinoDelDriver) return azione(Punto::Nessuno);
    if (m_interruzione) throw m_interruzione->errore;
    if (!PuntiDiIstruzione(m_livello)) {
        try {
            return azione(Punto::Nessuno);
        } catch (const ErroreRuntime& errore) {
            m_interruzione = Interruzione{m_livello, errore};
            throw;
        }
    }
    const Punto punto = !m_puntoIstruzione ? Punto::Nuovo : LetturaPura(sql) ? Punto::Nessuno : Punto::Rinnovato;
    const bool prima = std::exchange(m_transazioneVuota, false);
    try {
        auto esito = azione(punto);
        m_puntoIstruzione = true;
        return esito;
    } catch (const ErroreRuntime& errore) {
        try {
            Comando(QStringLiteral("ROLLBACK TO SAVEPOINT cardello_istruzione"));
            m_puntoIstruzione = true;
        } catch (const ErroreRuntime& ritorno) {
            m_puntoIstruzione = false;
            if (punto != Punto::Nuovo || !prima || m_livello != 1 || !m_db.rollback() || !m_db.transaction()) {
                qWarning("Punto di ripristino dell'istruzione non ripreso: %s", qPrintable(ritorno.descrizione()));
                m_interruzione = Interruzione{m_livello, errore};
            } else {
                m_transazioneVuota = true;
            }
        }
        throw;
    }
}

// Inside an engine's own transaction under a RipristinoPerTransazione the
// statements go without (Protetta).
bool Connessione::PuntiDiIstruzione(int livello) const
{
    if (m_dialetto != Dialetto::Postgres || livello == 0 || m_ripristinoDelDriver) return false;
    return livello == 1 || !RipristinoPerTransazione::Attivo() || RipristinoPerIstruzione::Attivo();
}

QString Connessione::PuntoDopo(int livello) const
{
    return PuntiDiIstruzione(livello) ? QStringLiteral("; SAVEPOINT cardello_istruzione") : QString();
}

// The text that runs `sql` as Protetta says: the savepoint goes before it
// where it is new, its release and the next one after it, on a line of
// their own (the statement may end in a comment).
QString Connessione::TestoConPunto(const QString& sql, Punto punto)
{
    switch (punto) {
    case Punto::Nessuno: return sql;
    case Punto::Rinnovato:
        return sql + QStringLiteral("\n;RELEASE SAVEPOINT cardello_istruzione; SAVEPOINT cardello_istruzione");
    case Punto::Nuovo:
        return QStringLiteral("SAVEPOINT cardello_istruzione;\n") + sql
               + QStringLiteral("\n;RELEASE SAVEPOINT cardello_istruzione; SAVEPOINT cardello_istruzione");
    }
    return sql;
}

// The query of a text of TestoConPunto, just run, moved to the statement's
// own result: the savepoint made before it gave the first.
void Connessione::AlRisultato(QSqlQuery& q, Punto punto) const
{
    if (punto != Punto::Nuovo || q.nextResult()) return;
    ErroreRuntime errore = ErroreIstruzione(q, m_dialetto, FonteConnessione());
    q.finish();
    throw errore;
}

// The rows of a kept statement just run, read as those of any statement
// (Risultato); the statement stays kept for its next run.
Risultato Connessione::LetturaDellaTenuta(QSqlQuery& q) const
{
    return Risultato(std::shared_ptr<QSqlQuery>(std::shared_ptr<QSqlQuery>(), &q), m_dialetto);
}

// A statement of a shape SQLite can prepare runs with its values bound; any
// other runs as written. Both give the same rows, counts and errors.
Risultato Connessione::Esegue(const QString& sql, Esecuzione& esecuzione, Punto punto)
{
    LetteraliSeparati separati = SeparaLetterali(sql);
    esecuzione.chiave = separati.separati ? separati.modello : sql;
    esecuzione.primaParola = separati.primaParola;
    if (m_sqlite) {
        std::shared_ptr<IstruzioneSqlite> istruzione;
        bool tenuta = false;
        if (separati.separati) istruzione = m_tenute.Nativa(separati.modello, true, &tenuta);
        if (istruzione) {
            istruzione->Esegui(std::move(separati.valori));
        } else {
            istruzione = std::make_shared<IstruzioneSqlite>(m_sqlite, sql);
            istruzione->Esegui({});
        }
        if (tenuta) esecuzione.tenuta = istruzione;
        return Risultato(istruzione);
    }
    // A query of a shape already run goes on the handle it ran on, whose
    // columns Qt's driver described then: it describes them at every run.
    const bool query = separati.separati && separati.primaParola == QLatin1String("SELECT");
    if (std::shared_ptr<EsecuzioneOdbc> testuale = query ? m_tenute.Testuale(esecuzione.chiave) : nullptr) {
        testuale->EseguiTesto(TestoConPunto(sql, punto), punto == Punto::Nuovo);
        return Risultato(std::move(testuale));
    }
    auto q = NuovaQuery(m_db);
    if (!q->exec(TestoConPunto(sql, punto))) throw ErroreIstruzione(*q, m_dialetto, FonteConnessione());
    AlRisultato(*q, punto);
    if (query && q->isSelect()) {
        if (std::shared_ptr<EsecuzioneOdbc> testuale = EsecuzioneOdbc::Di(q, m_dialetto)) {
            m_tenute.TieniTestuale(esecuzione.chiave, testuale);
            return Risultato(std::move(testuale));
        }
    }
    return Risultato(q, m_dialetto);
}

Connessione::Selezione Connessione::Seleziona(const QString& sql)
{
    return Sorvegliata([&] {
        return Protetta(sql, [&](Punto punto) {
            Esecuzione esecuzione;
            Selezione selezione;
            selezione.righe = Esegue(sql, esecuzione, punto);
            try {
                if (IstruzioneSqlite* tenuta = esecuzione.tenuta.get()) {
                    if (!tenuta->mappa)
                        tenuta->mappa = MappaColonne::Costruisci(tenuta->Record(), sql, m_catalogo, m_dialetto);
                    selezione.mappa = tenuta->mappa;
                } else {
                    selezione.mappa = m_tenute.Mappa(selezione.righe.Record(), esecuzione.chiave, sql);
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
        return Protetta(sql, [&](Punto punto) {
            Esecuzione esecuzione;
            return Esegue(sql, esecuzione, punto);
        });
    });
}

long Connessione::Esegui(const QString& sql)
{
    return Sorvegliata([&] {
        const QString primaParola = PrimaParola(sql);
        const bool scrive = Scrive(primaParola);
        if (PrimaDellaScrittura && scrive) PrimaDellaScrittura();
        const AttesaOccupato::Segno scrittura(scrive || CambiaSchema(primaParola) ? m_attesa : nullptr,
                                              IstruzioneInAttesa::Scrittura);
        Esecuzione esecuzione;
        const auto esegui = [&] {
            return Protetta(sql, [&](Punto punto) {
                Risultato righe = Esegue(sql, esecuzione, punto);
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
    m_tenute.Svuota();
    m_sulServer.Svuota();
}

long Connessione::EseguiConValori(const QString& sql, const QList<QVariant>& valori)
{
    return Sorvegliata([&] {
        const bool scrive = Scrive(PrimaParola(sql));
        if (PrimaDellaScrittura && scrive) PrimaDellaScrittura();
        const AttesaOccupato::Segno scrittura(scrive ? m_attesa : nullptr, IstruzioneInAttesa::Scrittura);
        const auto esegui = [&] {
            if (m_sqlite) return EseguiDiServizio(sql, valori);
            return Protetta(sql, [&](Punto punto) {
                Risultato eseguita = PreparataEseguita(sql, valori, punto);
                const long n = eseguita.RigheToccate();
                eseguita.Chiudi();
                return n;
            });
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
            const std::shared_ptr<IstruzioneSqlite> istruzione = m_tenute.Nativa(sql, false);
            istruzione->Esegui(valori);
            QList<QVariant> riga;
            if (istruzione->Avanza()) {
                riga.reserve(istruzione->NumeroColonne());
                for (int i = 0; i < istruzione->NumeroColonne(); ++i) riga.append(istruzione->Valore(i));
            }
            istruzione->Chiudi();
            return riga;
        }
        return Protetta(sql, [&](Punto punto) {
            Risultato lette = PreparataEseguita(sql, valori, punto);
            QList<QVariant> riga;
            try {
                if (lette.Avanza()) {
                    const int colonne = lette.Record().count();
                    riga.reserve(colonne);
                    for (int i = 0; i < colonne; ++i) riga.append(lette.Valore(i));
                }
            } catch (const ErroreRuntime&) {
                lette.Chiudi();
                throw;
            }
            lette.Chiudi();
            return riga;
        });
    });
}

QList<QVariant> Connessione::LeggiRigaLetta(const QString& sql, const QList<QVariant>& valori)
{
    QList<QList<QVariant>> righe = RigheLette(sql, valori, 1);
    return righe.isEmpty() ? QList<QVariant>() : std::move(righe.first());
}

QList<QList<QVariant>> Connessione::LeggiRigheLette(const QString& sql, const QList<QVariant>& valori,
                                                    ColonneDellaChiave dellaChiave)
{
    return RigheLette(sql, valori, std::numeric_limits<qsizetype>::max(), dellaChiave);
}

QList<QList<QVariant>> Connessione::RigheLette(const QString& sql, const QList<QVariant>& valori, qsizetype massimo,
                                               ColonneDellaChiave dellaChiave)
{
    return Sorvegliata([&] {
        if (m_sqlite) {
            const std::shared_ptr<IstruzioneSqlite> istruzione = m_tenute.Nativa(sql, false);
            istruzione->Esegui(valori);
            QList<QList<QVariant>> righe;
            try {
                if (!istruzione->mappa)
                    istruzione->mappa = MappaColonne::Costruisci(istruzione->Record(), sql, m_catalogo, m_dialetto);
                const QList<ColonnaRs>& colonne = istruzione->mappa->colonne;
                while (righe.size() < massimo && istruzione->Avanza()) {
                    righe.append(dellaChiave.Riga(colonne.size(), righe.isEmpty() ? nullptr : &righe.constLast(),
                                                  [&](int i) { return istruzione->Letto(i, colonne[i].lettura); }));
                }
            } catch (const ErroreRuntime&) {
                istruzione->Chiudi();
                throw;
            }
            istruzione->Chiudi();
            return righe;
        }
        return Protetta(sql, [&](Punto punto) {
            Risultato lette = PreparataEseguita(sql, valori, punto);
            QList<QList<QVariant>> righe;
            try {
                std::shared_ptr<const MappaColonne> mappa;
                if (EsecuzioneOdbc* esecuzione = lette.Esecuzione()) {
                    if (!esecuzione->mappa) esecuzione->mappa = m_tenute.Mappa(esecuzione->Record(), sql, sql);
                    mappa = esecuzione->mappa;
                } else {
                    mappa = m_tenute.Mappa(lette.Record(), sql, sql);
                }
                const QList<ColonnaRs>& colonne = mappa->colonne;
                while (righe.size() < massimo && lette.Avanza()) {
                    righe.append(dellaChiave.Riga(colonne.size(), righe.isEmpty() ? nullptr : &righe.constLast(),
                                                  [&](int i) { return lette.Letto(i, colonne[i].lettura); }));
                }
            } catch (const ErroreRuntime&) {
                lette.Chiudi();
                throw;
            }
            lette.Chiudi();
            return righe;
        });
    });
}

// A kept statement runs through Qt the first time, then on its handle
// (EsecuzioneOdbc), with what Qt described of it, as long as its values bind
// there.
Risultato Connessione::PreparataEseguita(const QString& sql, const QList<QVariant>& valori, Punto punto)
{
    const QString istruzione = SulServer(sql, valori, punto);
    IstruzioniTenute::Tenuta& tenuta = m_tenute.Preparata(TestoConPunto(istruzione, punto));
    if (tenuta.diretta && EsecuzioneOdbc::Legabili(valori)) {
        tenuta.diretta->Esegui(valori, punto == Punto::Nuovo);
        return Risultato(tenuta.diretta);
    }
    QSqlQuery& q = *tenuta.query;
    for (qsizetype i = 0; i < valori.size(); ++i) q.bindValue(int(i), valori[i]);
    if (!q.exec()) {
        ErroreRuntime errore = ErroreIstruzione(q, m_dialetto, FonteConnessione());
        q.finish();
        throw errore;
    }
    AlRisultato(q, punto);
    if (!tenuta.diretta) tenuta.diretta = EsecuzioneOdbc::Di(tenuta.query, m_dialetto);
    return LetturaDellaTenuta(q);
}

// A statement with values that goes with commands of its savepoint runs as
// the statement prepared on the server for its text, which the server
// parsed and planned once: the ODBC driver writes the values into the text
// it sends, a short EXECUTE. The text is prepared on its own the first time
// it goes with them, under the savepoint there, which takes back a refusal
// (a value whose type the server cannot tell from the text): the one the
// last change left, or, for a text first at its level (a transaction's
// first write, which would otherwise be planned at every run), one made
// alone just before, `punto` then being renewed. A refused text, or a run
// with a binary value (ConBinari), goes as it is.
QString Connessione::SulServer(const QString& sql, const QList<QVariant>& valori, Punto& punto)
{
    if (punto == Punto::Nessuno || valori.isEmpty() || ConBinari(valori)) return sql;
    std::optional<QString> esecuzione = m_sulServer.Esecuzione(sql);
    if (!esecuzione) {
        if (punto == Punto::Nuovo) {
            Comando(QStringLiteral("SAVEPOINT cardello_istruzione"));
            punto = Punto::Rinnovato;
        }
        const std::optional<SegnapostiNumerati> numerati = NumeraSegnaposti(sql);
        if (!numerati || numerati->quanti != valori.size()) {
            m_sulServer.Rifiutata(sql);
            return sql;
        }
        const QString nome = m_sulServer.NuovoNome();
        try {
            Comando(QStringLiteral("PREPARE ") + nome + QStringLiteral(" AS ") + numerati->sql);
        } catch (const ErroreRuntime&) {
            Comando(QStringLiteral("ROLLBACK TO SAVEPOINT cardello_istruzione"));
            m_sulServer.Rifiutata(sql);
            return sql;
        }
        m_sulServer.Preparata(sql, nome, numerati->quanti);
        esecuzione = m_sulServer.Esecuzione(sql);
    }
    return esecuzione->isEmpty() ? sql : *esecuzione;
}

// Transaction commands run unprepared: the PostgreSQL ODBC driver keeps
// track of savepoints only in statements it is given as plain text. SQLite
// keeps them prepared like any statement.
void Connessione::Comando(const QString& sql)
{
    if (m_sqlite) {
        const std::shared_ptr<IstruzioneSqlite> istruzione = m_tenute.Nativa(sql, false);
        istruzione->Esegui({});
        istruzione->Chiudi();
        return;
    }
    if (ComandiOdbc* comandi = m_tenute.Comandi()) return comandi->Esegui(sql);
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
            m_transazioneVuota = true;
        } else {
            if (m_interruzione) throw m_interruzione->errore;
            // The last statement's savepoint goes first: savepoints of statements stay on top.
            m_transazioneVuota = false;
            const QString punto = PuntoDopo(m_livello + 1);
            Comando((m_puntoIstruzione ? QStringLiteral("RELEASE SAVEPOINT cardello_istruzione; ") : QString())
                    + QStringLiteral("SAVEPOINT ") + PuntoDiRipristino(m_livello) + punto);
            m_puntoIstruzione = !punto.isEmpty();
        }
        ++m_livello;
    });
}

// The outermost transaction on SQLite, begun as a writer and then checked.
// It waits for another program's write as the wait of the file decides: as
// long as the busy timeout allows, or as long as `attesa`; the first write
// of an opening that has not yet recorded its session as long as the other
// writes (AttesaOccupato, IstruzioneInAttesa::InizioSenzaLimite). The check
// runs at level 1, so that what it queues for the commit (DopoConferma) goes
// with the transaction.
void Connessione::IniziaScrittrice(std::optional<std::chrono::milliseconds> attesa)
{
    const auto inizia = [this] { Comando(QStringLiteral("BEGIN IMMEDIATE")); };
    if (!m_attesa) {
        inizia();
    } else if (m_verifica && m_verifica->AttesaSenzaLimite()) {
        m_attesa->Inizia(inizia, IstruzioneInAttesa::InizioSenzaLimite);
    } else {
        m_attesa->Inizia(inizia, IstruzioneInAttesa::Inizio,
                         attesa ? std::optional<qint64>(attesa->count()) : std::nullopt);
    }
    m_livello = 1;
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
            const QString punto = PuntoDopo(m_livello - 1);
            Comando(QStringLiteral("RELEASE SAVEPOINT ") + PuntoDiRipristino(m_livello - 1) + punto);
            m_puntoIstruzione = !punto.isEmpty();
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
        if (m_durevoli > 0 && m_registro) m_registro->Sincronizza();
        for (const AzioneInAttesa& a : confermate) EseguiDopoLaConferma(a.azione);
    });
}

void Connessione::IniziaDurevole()
{
    if (m_registro) m_registro->Sincronizza();
    ++m_durevoli;
}

void Connessione::FineDurevole()
{
    if (m_durevoli > 0) --m_durevoli;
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
        const QString annulla = QStringLiteral("ROLLBACK TO SAVEPOINT ") + PuntoDiRipristino(m_livello);
        const QString rilascia = QStringLiteral("RELEASE SAVEPOINT ") + PuntoDiRipristino(m_livello);
        if (m_dialetto != Dialetto::Postgres) {
            // Qt's SQLite driver runs one statement a text.
            Comando(annulla);
            Comando(rilascia);
            return;
        }
        const QString punto = PuntoDopo(m_livello);
        Comando(annulla + QStringLiteral("; ") + rilascia + punto);
        m_puntoIstruzione = !punto.isEmpty();
    });
}
