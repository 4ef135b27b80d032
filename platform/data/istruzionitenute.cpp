/*
 * Keeps, for one connection, the statements already prepared and the column maps already built,
 * each found again by its text or shape. A lookup returns the kept entry if it can be used now;
 * otherwise a new one is made or the caller gets null. Prepared statements and maps are stored
 * only after they were built without error, so a failure leaves no broken entry. Most entries are
 * shared pointers, so emptying a table does not destroy a statement that a caller still holds.
 */
#include "platform/data/istruzionitenute.h"

#include "platform/data/catalogo.h"
#include "platform/data/comandiodbc.h"
#include "platform/data/erroridb.h"
#include "platform/data/esecuzioneodbc.h"
#include "platform/data/istruzionesqlite.h"

namespace {

constexpr qsizetype MassimoTenute = 512;

}  // namespace

std::shared_ptr<QSqlQuery> NuovaQuery(const QSqlDatabase& db)
{
    auto q = std::make_shared<QSqlQuery>(db);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    return q;
}

IstruzioniTenute::IstruzioniTenute(const QSqlDatabase& db, sqlite3* sqlite, Catalogo& catalogo, Dialetto dialetto)
    : m_db(db), m_sqlite(sqlite), m_catalogo(catalogo), m_dialetto(dialetto)
{
}

// Defined here, where ComandiOdbc is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
IstruzioniTenute::~IstruzioniTenute() = default;

// The reference points into the hash, so it must not be kept across another call that may insert
// or clear.
IstruzioniTenute::Tenuta& IstruzioniTenute::Preparata(const QString& sql)
{
    auto trovata = m_preparate.find(sql);
    if (trovata != m_preparate.end()) return *trovata;
    if (m_preparate.size() >= MassimoTenute) m_preparate.clear();
    auto q = NuovaQuery(m_db);
    if (!q->prepare(sql)) throw ErroreIstruzione(*q, m_dialetto, QStringLiteral("DbAzienda"));
    return *m_preparate.insert(sql, Tenuta{q, nullptr});
}

std::shared_ptr<IstruzioneSqlite> IstruzioniTenute::Nativa(const QString& sql, bool provaSoltanto, bool* tenuta)
{
    const auto trovata = m_native.constFind(sql);
    if (trovata != m_native.constEnd()) {
        // Running the kept statement again would cut off whoever is still reading its rows, as
        // when the same query is nested in its own loop.
        if ((*trovata)->InUso()) return std::make_shared<IstruzioneSqlite>(m_sqlite, sql);
        if (tenuta) *tenuta = true;
        return *trovata;
    }
    // Skips a preparation known to fail. Without `provaSoltanto` the text is tried again, so that
    // the caller gets SQLite's own error.
    if (provaSoltanto && m_nonPreparabili.contains(sql)) return nullptr;
    std::shared_ptr<IstruzioneSqlite> istruzione;
    try {
        istruzione = std::make_shared<IstruzioneSqlite>(m_sqlite, sql);
    } catch (const ErroreRuntime&) {
        if (!provaSoltanto) throw;
        if (m_nonPreparabili.size() >= MassimoTenute) m_nonPreparabili.clear();
        m_nonPreparabili.insert(sql);
        return nullptr;
    }
    if (m_native.size() >= MassimoTenute) m_native.clear();
    m_native.insert(sql, istruzione);
    if (tenuta) *tenuta = true;
    return istruzione;
}

std::shared_ptr<const MappaColonne> IstruzioniTenute::Mappa(const QSqlRecord& record, const QString& chiave,
                                                            const QString& sql)
{
    const auto nota = m_mappe.constFind(chiave);
    // The same key can meet other columns, for instance when a computed column changes type; the
    // map is then rebuilt and the insert below replaces the old one.
    if (nota != m_mappe.constEnd() && MappaColonne::StessaForma(nota->record, record)) return nota->mappa;
    auto mappa = MappaColonne::Costruisci(record, sql, m_catalogo, m_dialetto);
    if (m_mappe.size() >= MassimoTenute) m_mappe.clear();
    m_mappe.insert(chiave, {record, mappa});
    return mappa;
}

std::shared_ptr<EsecuzioneOdbc> IstruzioniTenute::Testuale(const QString& chiave) const
{
    const auto trovata = m_testuali.constFind(chiave);
    if (trovata == m_testuali.constEnd() || (*trovata)->InLettura()) return nullptr;
    return *trovata;
}

void IstruzioniTenute::TieniTestuale(const QString& chiave, std::shared_ptr<EsecuzioneOdbc> esecuzione)
{
    if (m_testuali.size() >= MassimoTenute) m_testuali.clear();
    m_testuali.insert(chiave, std::move(esecuzione));
}

ComandiOdbc* IstruzioniTenute::Comandi()
{
    // The flag remembers a null answer, so a driver without such a handle is asked once and not at
    // every transaction.
    if (!m_comandi && !m_senzaComandi) {
        m_comandi = ComandiOdbc::Di(m_db, m_dialetto);
        m_senzaComandi = !m_comandi;
    }
    return m_comandi.get();
}

// The flag is cleared too, so the next Comandi asks the driver again. Statements still held
// elsewhere outlive this call, and their holders must release them before the database closes.
void IstruzioniTenute::Svuota()
{
    m_comandi.reset();
    m_senzaComandi = false;
    m_preparate.clear();
    m_testuali.clear();
    m_native.clear();
    m_nonPreparabili.clear();
    m_mappe.clear();
}
