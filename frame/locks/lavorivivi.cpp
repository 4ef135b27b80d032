#include "frame/locks/lavorivivi.h"

#include "frame/locks/chiavelavoro.h"
#include "frame/locks/giornale.h"
#include "frame/locks/marchepostgres.h"
#include "frame/locks/marchepresenza.h"
#include "frame/locks/marchesqlite.h"
#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/fileaperto.h"
#include "platform/data/presenzafile.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/processopresente.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QThread>
#include <limits>
#include <memory>
#include <utility>

namespace {

// How many job marks a program holds before those of rows no longer in the
// journal are looked for, and how many more before it looks again.
constexpr int kSogliaPulizia = 128;

// How many seconds a new row waits for one that no other program marks.
constexpr int kSecondiNuovoLavoro = 5;

// How long a claim waits for the marks of a program that has just ended:
// PostgreSQL drops a session's locks only once its server process has seen
// the connection close, a moment after the program was killed.
constexpr int kMillisecondiAttesaPresa = 3000;
constexpr int kMillisecondiTraPrese = 100;

// What this program wants on a key and what the backend holds for it: they
// differ only after a release failed, which the next use of the company retries.
struct Marca {
    bool lavoro = false;
    int prese = 0;
    TenuteMarca tenute;

    TenuteMarca Volute() const { return {.lavoro = lavoro, .presa = prese > 0}; }
};

// The marks of one company as this program holds them.
struct Sede {
    std::shared_ptr<SedeMarche> marche;  // none: the company keeps no marks
    quint64 apertura = 0;                // the opening of the connection `marche` was built for
    // On SQLite: the operating-system marks, kept for the program's life,
    // whatever opening of the file.
    std::shared_ptr<SedeMarche> sistema;
    bool senzaSistema = false;  // the others learn of its jobs only from its entry
    bool identificata = false;  // who works in the program was read from the menu for `marche`
    QHash<ChiaveLavoro, Marca> marcate;
    int lavori = 0;               // the keys of `marcate` whose job mark the program wants
    int soglia = kSogliaPulizia;  // job marks from which the gone rows' marks are dropped
    bool daRiprovare = false;     // a change of the backend failed: some key holds what is no longer wanted
};

QHash<QString, Sede>& Sedi()
{
    static QHash<QString, Sede> sedi;
    return sedi;
}

QList<QList<std::pair<QString, ChiaveLavoro>>>& Ambiti()
{
    static QList<QList<std::pair<QString, ChiaveLavoro>>> ambiti;
    return ambiti;
}

DbAzienda& DbLavori(const ContestoAzienda& contesto)
{
    if (!contesto.db)
        throw ErroreRuntime(ErroriDb::OggettoNonValido, QStringLiteral("Il database aziendale non è aperto."),
                            QStringLiteral("MarcheLavori"));
    return *contesto.db;
}

// Whether the company of the context's connection is a database of that
// connection alone (SQLite in memory): no other program can reach it.
bool SoloQui(const ContestoAzienda& contesto)
{
    DbAzienda& db = DbLavori(contesto);
    return db.DialettoConn(contesto.connessione) == Dialetto::Sqlite && !db.FileDi(contesto.connessione);
}

// The marks of a SQLite company for the opening `file`, as it places them
// (FileAperto::MarcheDiSistema, MarcheNellaVoce): the operating-system marks,
// with this program's presence entry where its connection keeps one (or
// should); what the program holds goes into a new entry as it is.
void CostruisciSqlite(Sede& sede, const FileAperto& file, quint64 apertura)
{
    if (file.MarcheDiSistema() && !sede.sistema) {
        try {
            sede.sistema = std::make_shared<MarcheSqlite>(file.File() + QStringLiteral("-lavori"), file.File());
        } catch (const ErroreRuntime&) {
            // A folder that cannot be written, or a file system without such
            // locks: the company is kept as one on a network, by the entries.
        }
    }
    const std::shared_ptr<SedeMarche> sistema = file.MarcheDiSistema() ? sede.sistema : nullptr;
    const std::shared_ptr<PresenzaPropria> voce = file.Presenza().VocePropria();
    sede.marche = file.MarcheNellaVoce() ? std::make_shared<MarchePresenza>(sistema, voce, file.Presenza().ErroreVoce(),
                                                                            file.Presenza().Altri())
                                         : sistema;
    sede.senzaSistema = !sistema;
    sede.apertura = apertura;
    sede.identificata = false;
    if (voce) {
        voce->Marche(sistema != nullptr);
        for (auto it = sede.marcate.cbegin(); it != sede.marcate.cend(); ++it) {
            voce->Lavoro(it.key().Impronta(), it->tenute.lavoro);
            voce->Presa(it.key().Impronta(), it->tenute.presa);
        }
    }
}

// The marks of the company, built for the opening of the context's
// connection at its first use there; nothing where it keeps none. The
// company of a SQLite file is named by its file, one of PostgreSQL by the
// opening of its connection: a session's locks end with it.
Sede* SedeDi(const ContestoAzienda& contesto, QString& nome)
{
    DbAzienda& db = DbLavori(contesto);
    const QString& connessione = contesto.connessione;
    const Dialetto dialetto = db.DialettoConn(connessione);
    const quint64 apertura = db.Apertura(connessione);
    std::shared_ptr<const FileAperto> file;
    if (dialetto == Dialetto::Postgres) {
        nome = QStringLiteral("pg|%1|%2").arg(connessione).arg(apertura);
    } else {
        if (dialetto == Dialetto::Sqlite) file = db.FileDi(connessione);
        // Another server, or a database of the connection alone, in memory.
        if (!file) return nullptr;
        nome = QStringLiteral("sqlite|") + file->File();
    }
    Sede& sede = Sedi()[nome];
    if (sede.apertura != apertura) {
        if (file) {
            CostruisciSqlite(sede, *file, apertura);
        } else {
            // The company's database object may be another one with the same
            // connection: the statements go to the connection of this call. One
            // opening belongs to one database object, alive while it is open.
            sede.marche = std::make_shared<MarchePostgres>(db, connessione);
            sede.apertura = apertura;
            sede.identificata = false;
        }
    }
    return sede.marche ? &sede : nullptr;
}

// Who works in this program, from the menu, for the others to read where it
// holds a key: once for the marks of an opening, and anew with `sempre`.
void Identifica(const ContestoAzienda& contesto, Sede& sede, bool sempre)
{
    if (!contesto.menu || (sede.identificata && !sempre)) return;
    ImpostaUtenteEPostazione(contesto.menu->Utente(), contesto.menu->IdPostazione());
    sede.identificata = true;
}

// Brings what the backend holds on `chiave` to what the program wants: false
// when another program refuses it.
bool Allinea(Sede& sede, const ChiaveLavoro& chiave)
{
    Marca& marca = sede.marcate[chiave];
    const TenuteMarca volute = marca.Volute();
    if (marca.tenute == volute) return true;
    try {
        if (!sede.marche->Cambia(chiave, marca.tenute, volute)) return false;
    } catch (const ErroreRuntime&) {
        sede.daRiprovare = true;
        throw;
    }
    marca.tenute = volute;
    if (volute.Nessuna()) sede.marcate.remove(chiave);
    return true;
}

// Whether the program wants the job mark of `chiave`, the count of those it wants kept.
void VuoleLavoro(Sede& sede, const ChiaveLavoro& chiave, bool lavoro)
{
    Marca& marca = sede.marcate[chiave];
    if (marca.lavoro != lavoro) sede.lavori += lavoro ? 1 : -1;
    marca.lavoro = lavoro;
}

// Retries the releases that failed before (a statement refused inside a
// transaction that had already failed); whatever fails again waits for the next use.
void RiprovaRilasci(Sede& sede)
{
    if (!sede.daRiprovare) return;
    sede.daRiprovare = false;
    QList<ChiaveLavoro> differenti;
    for (auto it = sede.marcate.cbegin(); it != sede.marcate.cend(); ++it)
        if (it->tenute != it->Volute()) differenti.append(it.key());
    for (const ChiaveLavoro& chiave : differenti) {
        try {
            Allinea(sede, chiave);
        } catch (const ErroreRuntime&) {
            return;
        }
    }
}

// Gives up what the program no longer wants on `chiave`; a failure is
// retried at the next use of the company, the backend then still holding
// the mark (a recovery elsewhere waits, nothing is lost).
void Lascia(Sede& sede, const ChiaveLavoro& chiave)
{
    try {
        Allinea(sede, chiave);
    } catch (const ErroreRuntime&) {
    }
}

// Drops the job marks of rows no longer in the journal, once what this
// connection wrote is committed: a long run that works on many documents
// keeps no more marks than rows, and PostgreSQL's table of locks does not fill.
void Pulisci(const ContestoAzienda& contesto, const QString& nome)
{
    auto trovata = Sedi().find(nome);
    if (trovata == Sedi().end()) return;
    Sede& sede = trovata.value();
    QSet<ChiaveLavoro> presenti;
    {
        Cursore cursore(DbLavori(contesto), contesto.connessione,
                        QStringLiteral("SELECT Tipo, Anno, NumReg, Ora FROM LockGest"));
        while (cursore.Avanza())
            presenti.insert(ChiaveLavoro::Di(cursore.Valore(0).toString(), cursore.Valore(1).toInt(),
                                             static_cast<long>(cursore.Valore(2).toLongLong()),
                                             cursore.Valore(3).toDateTime()));
    }
    QList<ChiaveLavoro> andate;
    for (auto it = sede.marcate.cbegin(); it != sede.marcate.cend(); ++it)
        if (it->lavoro && !presenti.contains(it.key())) andate.append(it.key());
    for (const ChiaveLavoro& chiave : andate) {
        VuoleLavoro(sede, chiave, false);
        Lascia(sede, chiave);
    }
    sede.soglia = std::max(kSogliaPulizia, 2 * sede.lavori);
}

// MarcaLavoro of `chiave` on the marks `sede` of the company named `nome`.
bool MarcaSu(const ContestoAzienda& contesto, const QString& nome, Sede& sedeMarche, const ChiaveLavoro& chiave)
{
    Sede* sede = &sedeMarche;
    RiprovaRilasci(*sede);
    if (sede->marcate.value(chiave).lavoro) return true;
    if (sede->lavori >= sede->soglia) {
        // Looked for again after as many more, should this transaction be rolled back.
        sede->soglia = sede->lavori + kSogliaPulizia;
        DbLavori(contesto).DopoConferma(contesto.connessione, [contesto, nome] { Pulisci(contesto, nome); });
        // Outside a transaction it ran at once and may have changed the table.
        sede = &Sedi()[nome];
    }
    VuoleLavoro(*sede, chiave, true);
    bool presa = false;
    try {
        presa = Allinea(*sede, chiave);
    } catch (const ErroreRuntime&) {
        VuoleLavoro(*sede, chiave, false);
        Lascia(*sede, chiave);
        throw;
    }
    if (!presa) {
        VuoleLavoro(*sede, chiave, false);
        Lascia(*sede, chiave);
        return false;
    }
    if (!Ambiti().isEmpty()) Ambiti().last().append(std::pair{nome, chiave});
    return true;
}

// The current time to the second, as a row's Ora holds it. The conversion to
// local time is done once a second: a run writes many rows in each.
QDateTime SecondoCorrente()
{
    thread_local qint64 ultimo = std::numeric_limits<qint64>::min();
    thread_local QDateTime secondo;
    const qint64 adesso = QDateTime::currentSecsSinceEpoch();
    if (adesso != ultimo) {
        secondo = QDateTime::fromSecsSinceEpoch(adesso);
        ultimo = adesso;
    }
    return secondo;
}

// The key as the company's claims name it.
QString TestoChiave(const ChiaveLavoro& chiave)
{
    return QStringLiteral("%1").arg(chiave.Impronta(), 16, 16, QChar(u'0'));
}

// Who holds a key claimed in the company, as that program's session names it.
TitolareLavoro TitolareDi(const AltraSessione& altra)
{
    return TitolareLavoro{.utente = altra.utente,
                          .postazione = altra.postazione.isEmpty() ? altra.host : altra.postazione,
                          .stessaMacchina = altra.host == QuestoProcesso().host};
}

bool Recente(const VoceGiornale& voce)
{
    if (!voce.ora.isValid()) return false;
    return std::abs(voce.ora.secsTo(QDateTime::currentDateTime())) < kMinutiLavoroRecente * 60;
}

}  // namespace

bool MarcaLavoro(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg, const QDateTime& ora)
{
    QString nome;
    Sede* sede = SedeDi(contesto, nome);
    if (!sede) return true;
    Identifica(contesto, *sede, false);
    return MarcaSu(contesto, nome, *sede, ChiaveLavoro::Di(tipo, anno, numReg, ora));
}

std::optional<QDateTime> MarcaNuovoLavoro(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg)
{
    QString nome;
    Sede* sede = SedeDi(contesto, nome);
    if (!sede) return SecondoCorrente();
    Identifica(contesto, *sede, false);
    for (int tentativo = 0; tentativo < kSecondiNuovoLavoro; ++tentativo) {
        if (tentativo > 0) QThread::msleep(static_cast<unsigned long>(1000 - QTime::currentTime().msec()));
        const QDateTime ora = SecondoCorrente();
        const ChiaveLavoro chiave = ChiaveLavoro::Di(tipo, anno, numReg, ora);
        if (!sede->marcate.contains(chiave) && sede->marche->Altrui(chiave)) continue;
        if (MarcaSu(contesto, nome, *sede, chiave)) return ora;
        // MarcaSu may have dropped the marks of gone rows, and the table of
        // companies may have changed with them.
        sede = &Sedi()[nome];
    }
    return std::nullopt;
}

VitaLavori::VitaLavori(const ContestoAzienda& contesto)
{
    QString nome;
    Sede* sede = SedeDi(contesto, nome);
    if (!sede) {
        m_recentiIncerte = !SoloQui(contesto);
        return;
    }
    RiprovaRilasci(*sede);
    m_recentiIncerte = sede->senzaSistema;
    m_marche = sede->marche;
    std::function<bool(const ChiaveLavoro&)> lettore = sede->marche->LettoreAltrui();
    m_altrui = [lettore](const VoceGiornale& voce) {
        return lettore(ChiaveLavoro::Di(voce.tipo, voce.anno, voce.numReg, voce.ora));
    };
}

VitaLavoro VitaLavori::Di(const VoceGiornale& voce) const
{
    if (m_altrui && m_altrui(voce)) return VitaLavoro::InCorso;
    return m_recentiIncerte && Recente(voce) ? VitaLavoro::Incerta : VitaLavoro::Ferma;
}

std::optional<TitolareLavoro> VitaLavori::Titolare(const VoceGiornale& voce) const
{
    if (!m_marche) return std::nullopt;
    return m_marche->Titolare(ChiaveLavoro::Di(voce.tipo, voce.anno, voce.numReg, voce.ora));
}

PresaLavoro::PresaLavoro(const ContestoAzienda& contesto, const VoceGiornale& voce)
    : m_contesto(contesto), m_chiave(ChiaveLavoro::Di(voce.tipo, voce.anno, voce.numReg, voce.ora))
{
    QString nome;
    Sede* sede = SedeDi(contesto, nome);
    if (!sede) {
        const bool senzaMarche = !SoloQui(contesto);
        m_esito = senzaMarche && Recente(voce) ? VitaLavoro::Incerta : VitaLavoro::Ferma;
        return;
    }
    Identifica(contesto, *sede, true);
    RiprovaRilasci(*sede);
    const ChiaveLavoro& chiave = m_chiave;
    std::optional<AltraSessione> altra;
    QElapsedTimer attesa;
    attesa.start();
    for (;;) {
        ++sede->marcate[chiave].prese;
        bool presa = false;
        try {
            presa = Allinea(*sede, chiave);
            // The company decides two claims made at once, whatever a network
            // folder shows of the entries; first it records the end of the
            // programs taken for ended, so that none of them writes after the
            // step has read its row.
            if (presa) {
                altra = DbLavori(contesto).PrendiChiave(contesto.connessione, TestoChiave(chiave));
                presa = !altra;
            }
        } catch (const ErroreRuntime&) {
            --sede->marcate[chiave].prese;
            Lascia(*sede, chiave);
            throw;
        }
        if (presa) break;
        --sede->marcate[chiave].prese;
        Lascia(*sede, chiave);
        if (attesa.elapsed() >= kMillisecondiAttesaPresa) {
            m_esito = VitaLavoro::InCorso;
            m_titolare = altra ? TitolareDi(*altra) : sede->marche->Titolare(chiave);
            return;
        }
        QThread::msleep(kMillisecondiTraPrese);
    }
    m_sede = nome;
    // Where the others' jobs reach this program only through their entries, a
    // recent row may be a job whose entry does not show it yet: the claim is
    // held while the user is asked.
    if (sede->senzaSistema && Recente(voce)) m_esito = VitaLavoro::Incerta;
}

PresaLavoro::~PresaLavoro()
{
    if (m_sede.isEmpty()) return;
    DbLavori(m_contesto).LasciaChiave(m_contesto.connessione, TestoChiave(m_chiave));
    auto sede = Sedi().find(m_sede);
    const ChiaveLavoro& chiave = m_chiave;
    if (sede == Sedi().end() || !sede->marcate.contains(chiave)) return;
    --sede->marcate[chiave].prese;
    Lascia(sede.value(), chiave);
}

AmbitoMarche::AmbitoMarche()
{
    Ambiti().emplaceBack();
}

AmbitoMarche::~AmbitoMarche()
{
    const QList<std::pair<QString, ChiaveLavoro>> marcate = Ambiti().takeLast();
    for (const auto& [nome, chiave] : marcate) {
        auto trovata = Sedi().find(nome);
        if (trovata == Sedi().end() || !trovata->marcate.contains(chiave)) continue;
        VuoleLavoro(trovata.value(), chiave, false);
        Lascia(trovata.value(), chiave);
    }
}
