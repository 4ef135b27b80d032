/*
 * Compiles one SQLite statement and runs it with bound values, handing out rows one at a time.
 * Esegui binds and already takes the first step, so that errors surface there and the column
 * record can follow the first row's types; m_primaRiga holds that row until Avanza delivers it.
 * Valore and Letto read the row the statement stands on, and Chiudi resets the statement and
 * clears the run's flags. Texts and blobs are bound without a copy, so m_valori and m_testi must
 * stay untouched while a run reads them. SQLite's failures leave as ErroreSqlite.
 */
#include "platform/data/istruzionesqlite.h"

#include "platform/data/erroridb.h"
#include "platform/util/valori.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>
#include <algorithm>
#include <sqlite3.h>
#include <string>

namespace {

QString FonteIstruzioneSqlite()
{
    return QStringLiteral("DbAzienda");
}

// Bounds m_altre, the descriptions kept besides the current one in m_record.
constexpr size_t MassimoDescrizioni = 4;

QString Testo16(const void* testo)
{
    // SQLite answers null where a column has no such text, as for an expression's declared type;
    // that becomes an empty QString.
    return testo ? QString(static_cast<const QChar*>(testo)) : QString();
}

// The type the Qt driver gives a declared column type.
QMetaType TipoDichiarato(const QString& dichiarato)
{
    const QString tipo = dichiarato.toLower();
    if (tipo == QLatin1String("integer") || tipo == QLatin1String("int")) return QMetaType::fromType<int>();
    // Only numeric is matched by its beginning, so NUMERIC(10,2) is a double, while VARCHAR(20)
    // and DECIMAL(10,2) match nothing and end as text.
    if (tipo == QLatin1String("double") || tipo == QLatin1String("float") || tipo == QLatin1String("real")
        || tipo.startsWith(QLatin1String("numeric")))
        return QMetaType::fromType<double>();
    if (tipo == QLatin1String("blob")) return QMetaType::fromType<QByteArray>();
    if (tipo == QLatin1String("boolean") || tipo == QLatin1String("bool")) return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

// The type of a column without declared type, from the storage class of its first value.
QMetaType TipoDelValore(int memoria)
{
    switch (memoria) {
    case SQLITE_INTEGER: return QMetaType::fromType<int>();
    case SQLITE_FLOAT: return QMetaType::fromType<double>();
    case SQLITE_BLOB: return QMetaType::fromType<QByteArray>();
    case SQLITE_TEXT: return QMetaType::fromType<QString>();
    // Reached for a NULL value and for the -1 that Descrivi passes when there is no row: the type
    // stays invalid.
    default: return QMetaType();
    }
}

// Texts go to SQLite in its own encoding, UTF-8, kept in `testi` until the
// statement runs again: SQLite would otherwise convert each UTF-16 text itself.
// An ASCII text is copied into the run's buffer, reserved before the first
// so that it never moves; any other is converted into a text of its own.
int LegaTesto(sqlite3_stmt* stmt, int posto, const QString& testo, IstruzioneSqlite::TestiLegati& testi)
{
    const qsizetype n = testo.size();
    std::string& ascii = testi.ascii;
    const size_t inizio = ascii.size();
    // Growing only within the capacity keeps the pointers already bound valid. With "abc" stored,
    // "Perù" is tried at offset 3, stops at ù, and the buffer shrinks back to 3 before the text is
    // converted to 5 bytes below.
    if (inizio + size_t(n) <= ascii.capacity()) {
        const auto* p = reinterpret_cast<const char16_t*>(testo.constData());
        ascii.resize(inizio + size_t(n));
        char* q = ascii.data() + inizio;
        qsizetype i = 0;
        for (; i < n && p[i] < 0x80; ++i) q[i] = char(p[i]);
        if (i == n) return sqlite3_bind_text(stmt, posto, q, int(n), SQLITE_STATIC);
        ascii.resize(inizio);
    }
    // The list may move its QByteArray objects as it grows, but not the bytes they own, so earlier
    // bindings still point to their texts.
    testi.altri.append(testo.toUtf8());
    const QByteArray& utf8 = testi.altri.constLast();
    return sqlite3_bind_text(stmt, posto, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

// Binds one value as the Qt driver would: texts, numbers and blobs as they
// are, dates and times as ISO text, anything else as its text.
int Lega(sqlite3_stmt* stmt, int posto, const QVariant& v, IstruzioneSqlite::TestiLegati& testi)
{
    if (Valori::NulloLegato(v)) return sqlite3_bind_null(stmt, posto);
    switch (v.typeId()) {
    case QMetaType::QString: return LegaTesto(stmt, posto, *static_cast<const QString*>(v.constData()), testi);
    case QMetaType::QByteArray: {
        const QByteArray* dati = static_cast<const QByteArray*>(v.constData());
        // SQLITE_STATIC makes SQLite read the bytes in place, inside the value held by m_valori.
        return sqlite3_bind_blob(stmt, posto, dati->constData(), int(dati->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(stmt, posto, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(stmt, posto, v.toDouble());
    case QMetaType::UInt:
    // An unsigned value can exceed a signed int, as 3000000000 does, so it is bound with 64 bits.
    case QMetaType::LongLong: return sqlite3_bind_int64(stmt, posto, v.toLongLong());
    case QMetaType::QDateTime: return LegaTesto(stmt, posto, v.toDateTime().toString(Qt::ISODateWithMs), testi);
    case QMetaType::QTime: return LegaTesto(stmt, posto, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")), testi);
    default: return LegaTesto(stmt, posto, v.toString(), testi);
    }
}

}  // namespace

IstruzioneSqlite::IstruzioneSqlite(sqlite3* db, const QString& sql) : m_db(db)
{
    const void* resto = nullptr;
    // The length is in bytes and counts the terminator: "SELECT 1" passes (8 + 1) * 2 = 18.
    const int esito = sqlite3_prepare16_v2(m_db, sql.utf16(), int((sql.size() + 1) * sizeof(QChar)), &m_stmt, &resto);
    if (esito != SQLITE_OK) {
        const QString testo = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw ErroreSqlite(esito, testo, FonteIstruzioneSqlite());
    }
    // `resto` points past the first statement. "SELECT 1; " is accepted, "SELECT 1; SELECT 2" is
    // refused. A constructor that throws gets no destructor call, so the statement is finalized
    // here by hand.
    if (resto && !Testo16(resto).trimmed().isEmpty()) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw ErroreSqlite(SQLITE_MISUSE, QStringLiteral("Unable to execute multiple statements at a time"),
                           FonteIstruzioneSqlite());
    }
    m_colonne = sqlite3_column_count(m_stmt);
}

IstruzioneSqlite::~IstruzioneSqlite()
{
    sqlite3_finalize(m_stmt);
}

void IstruzioneSqlite::Fallita(int codice)
{
    // The message is copied before the reset, another call on the same connection that may replace
    // it.
    const QString testo = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_stmt);
    m_inUso = false;
    m_primaRiga = false;
    m_finita = false;
    throw ErroreSqlite(codice, testo, FonteIstruzioneSqlite());
}

void IstruzioneSqlite::Esegui(QList<QVariant> valori)
{
    // SQLite refuses to bind to a statement in the middle of a run, and the old bindings point
    // into the values and texts replaced below.
    sqlite3_reset(m_stmt);
    m_valori = std::move(valori);
    if (sqlite3_bind_parameter_count(m_stmt) != m_valori.size()) {
        throw ErroreSqlite(SQLITE_RANGE, QStringLiteral("Parameter count mismatch"), FonteIstruzioneSqlite());
    }
    m_testi.ascii.clear();
    m_testi.altri.clear();
    size_t lunghezze = 0;
    for (const QVariant& v : std::as_const(m_valori)) {
        // An ASCII text takes one byte per character, so the sum of the sizes holds them all: "ab"
        // and "cde" reserve 5. Texts made from dates and other types are not counted and use the
        // buffer only if room is left.
        if (v.typeId() == QMetaType::QString) lunghezze += size_t(static_cast<const QString*>(v.constData())->size());
    }
    m_testi.ascii.reserve(lunghezze);
    for (qsizetype i = 0; i < m_valori.size(); ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        const int esito = Lega(m_stmt, int(i + 1), m_valori[i], m_testi);
        if (esito != SQLITE_OK) Fallita(esito);
    }
    m_inUso = true;
    // A plain INSERT completes in this step and gives SQLITE_DONE; a query stops on its first row.
    const int esito = sqlite3_step(m_stmt);
    if (esito != SQLITE_ROW && esito != SQLITE_DONE) Fallita(esito);
    m_primaRiga = esito == SQLITE_ROW;
    // Done while the statement stands on the first row, whose storage classes it reads; a
    // statement without columns has no record to describe.
    if (m_colonne > 0) Controlla(!m_primaRiga);
    if (esito == SQLITE_DONE) Finita();
}

bool IstruzioneSqlite::Avanza()
{
    // After the end the statement has been reset, and another step would run it again from the
    // start.
    if (!m_inUso || m_finita) return false;
    // Esegui already stepped onto this row. For a query of two rows the first call takes no step,
    // the second steps to row two, the third meets SQLITE_DONE.
    if (m_primaRiga) {
        m_primaRiga = false;
        return true;
    }
    const int esito = sqlite3_step(m_stmt);
    if (esito == SQLITE_ROW) return true;
    if (esito != SQLITE_DONE) Fallita(esito);
    Finita();
    return false;
}

namespace {

// A text column: its UTF-8 bytes asked for after its text, as SQLite wants.
QString Testo(sqlite3_stmt* stmt, int indice)
{
    const auto* testo = reinterpret_cast<const char*>(sqlite3_column_text(stmt, indice));
    // The byte count ends the text, so a zero character inside it is kept.
    return QString::fromUtf8(testo, sqlite3_column_bytes(stmt, indice));
}

}  // namespace

QVariant IstruzioneSqlite::Valore(int indice) const
{
    if (indice < 0 || indice >= m_colonne) return QVariant();
    // The storage class of this row's value decides the type returned, not the column's declared
    // type.
    switch (sqlite3_column_type(m_stmt, indice)) {
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(m_stmt, indice));
    case SQLITE_FLOAT: return sqlite3_column_double(m_stmt, indice);
    // A NULL is a null QString here, whereas Letto returns an invalid QVariant for it.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, indice)),
                          sqlite3_column_bytes(m_stmt, indice));
    default: return Testo(m_stmt, indice);
    }
}

QVariant IstruzioneSqlite::Letto(int indice, Lettura modo) const
{
    if (indice < 0 || indice >= m_colonne) return QVariant();
    QVariant grezzo;
    switch (sqlite3_column_type(m_stmt, indice)) {
    // Returned before any conversion, so ValoreLetto is not called for a NULL.
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: grezzo = qlonglong(sqlite3_column_int64(m_stmt, indice)); break;
    case SQLITE_FLOAT: grezzo = sqlite3_column_double(m_stmt, indice); break;
    case SQLITE_BLOB:
        grezzo = QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, indice)),
                            sqlite3_column_bytes(m_stmt, indice));
        break;
    default: grezzo = Testo(m_stmt, indice);
    }
    return modo == Lettura::Diretta ? grezzo : ValoreLetto(std::move(grezzo), modo);
}

// Past the last row the statement lets go of what it read at once, as the
// end of a read ends SQLite's read transaction outside an explicit one.
void IstruzioneSqlite::Finita()
{
    sqlite3_reset(m_stmt);
    m_finita = true;
}

long IstruzioneSqlite::RigheToccate() const
{
    // The count belongs to the connection, so it must be read before another statement changes
    // rows; a SELECT leaves the previous count in place.
    return long(sqlite3_changes(m_db));
}

void IstruzioneSqlite::Chiudi()
{
    // A query left before its last row still holds its read open; the reset ends it and keeps the
    // compiled statement.
    if (m_inUso) sqlite3_reset(m_stmt);
    m_inUso = false;
    m_primaRiga = false;
    m_finita = false;
}

// The names and tables of the columns do not change from run to run; the
// type of a column without declared type follows the first row's value.
void IstruzioneSqlite::Controlla(bool vuoto)
{
    if (!m_descritta) {
        Descrivi(vuoto);
        return;
    }
    const auto tipoOra = [&](int i) { return vuoto ? QMetaType() : TipoDelValore(sqlite3_column_type(m_stmt, i)); };
    const auto descrive = [&](const QSqlRecord& record) {
        // With no untyped columns the loop is empty and the first description serves all later
        // runs.
        for (int i : std::as_const(m_senzaTipo)) {
            if (record.field(i).metaType() != tipoOra(i)) return false;
        }
        return true;
    };
    if (descrive(m_record)) return;
    // Saved before either branch replaces m_record and mappa. For SELECT max(x), a run giving 5
    // and one giving NULL need different records; alternating between them swaps the two instead
    // of describing again.
    Descrizione attuale{m_record, mappa};
    const auto nota =
        std::find_if(m_altre.begin(), m_altre.end(), [&](const Descrizione& d) { return descrive(d.record); });
    if (nota != m_altre.end()) {
        m_record = std::move(nota->record);
        mappa = std::move(nota->mappa);
        m_altre.erase(nota);
    } else {
        Descrivi(vuoto);
        // Each description left goes to the front, so the last is the one unused for longest. A
        // description found in the list was erased, which already made room.
        if (m_altre.size() >= MassimoDescrizioni) m_altre.pop_back();
    }
    m_altre.insert(m_altre.begin(), std::move(attuale));
}

void IstruzioneSqlite::Descrivi(bool vuoto)
{
    m_record.clear();
    m_senzaTipo.clear();
    for (int i = 0; i < m_colonne; ++i) {
        const QString nome = Testo16(sqlite3_column_name16(m_stmt, i)).remove(u'"');
        const QString tabella = Testo16(sqlite3_column_table_name16(m_stmt, i)).remove(u'"');
        const QString dichiarato = Testo16(sqlite3_column_decltype16(m_stmt, i));
        const int memoria = vuoto ? -1 : sqlite3_column_type(m_stmt, i);
        QMetaType tipo;
        if (dichiarato.isEmpty()) {
            tipo = TipoDelValore(memoria);
            m_senzaTipo.append(i);
        } else {
            tipo = TipoDichiarato(dichiarato);
        }
        QSqlField campo(nome, tipo, tabella);
        // Holds the storage class seen when the record was described, -1 without a row; runs that
        // reuse the record do not refresh it.
        campo.setSqlType(memoria);
        m_record.append(campo);
    }
    m_descritta = true;
    // The old map belongs to the previous record; Controlla has already saved it with that record.
    mappa.reset();
}
