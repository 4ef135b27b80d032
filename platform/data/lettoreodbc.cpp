/*
 * Reads the rows of an ODBC statement straight from its handle, giving each column a value of the
 * kind Qt's type for it calls for. Di or Su makes the reader, Avanza fetches a row, and Valore
 * then returns its columns, calling Leggi for those not read yet. Leggi picks the C type to ask
 * for from the column's Forma, and hands texts, numbers and binary data to loops that gather long
 * values in parts. The values read and the two growing buffers are kept from row to row. Any ODBC
 * failure goes through Verifica, which throws with the handle's diagnostics.
 */
#include "platform/data/lettoreodbc.h"

#include "platform/data/diagnosticaodbc.h"
#include "platform/data/erroridb.h"
#include "platform/data/handleodbc.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <algorithm>
#include <optional>
#include <sql.h>
#include <sqlext.h>

// Testo hands a char16_t buffer to the driver and turns byte counts into characters by this size;
// with wider characters both would be wrong.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

namespace {

// Counts UTF-16 units in the text buffer and bytes in the byte buffer; both grow when a longer
// value arrives.
constexpr std::size_t kCaratteriIniziali = 512;

QString FonteLettoreOdbc()
{
    return QStringLiteral("DbAzienda");
}

}  // namespace

// Tells whether SQLGetData may take the columns in any order. Without a handle, or if the driver
// does not answer, the result is false, and Valore then reads from left to right, which asks less
// of the driver.
bool LettoreOdbc::InOgniOrdine(const QSqlQuery& query)
{
    const QSqlDriver* driver = query.driver();
    void* connessione = driver ? HandleOdbc(driver->handle()) : nullptr;
    if (!connessione) return false;
    SQLUINTEGER estensioni = 0;
    const SQLRETURN esito = SQLGetInfo(connessione, SQL_GETDATA_EXTENSIONS, &estensioni, sizeof estensioni, nullptr);
    return SQL_SUCCEEDED(esito) && (estensioni & SQL_GD_ANY_ORDER) != 0;
}

LettoreOdbc::Forme LettoreOdbc::FormeDi(const QSqlRecord& record)
{
    Forme forme;
    forme.reserve(std::size_t(record.count()));
    for (int i = 0; i < record.count(); ++i) {
        switch (record.field(i).metaType().id()) {
        case QMetaType::Short:
        case QMetaType::Int: forme.push_back(Forma::Intero); break;
        case QMetaType::UShort:
        case QMetaType::UInt: forme.push_back(Forma::InteroSenzaSegno); break;
        case QMetaType::LongLong: forme.push_back(Forma::Lungo); break;
        case QMetaType::ULongLong: forme.push_back(Forma::LungoSenzaSegno); break;
        case QMetaType::QDate: forme.push_back(Forma::Data); break;
        case QMetaType::QTime: forme.push_back(Forma::Ora); break;
        case QMetaType::QDateTime: forme.push_back(Forma::DataOra); break;
        case QMetaType::QByteArray: forme.push_back(Forma::Binario); break;
        case QMetaType::QString: forme.push_back(Forma::Testo); break;
        // Numbers are read exactly, as their text; so is any other type.
        default: forme.push_back(Forma::Numero); break;
        }
    }
    return forme;
}

// Null when the query has no result, is not a select or does not run on an ODBC handle, so the
// caller must read it another way. The handle belongs to the query, which must outlive the reader.
std::unique_ptr<LettoreOdbc> LettoreOdbc::Di(const QSqlQuery& query, Dialetto dialetto)
{
    const QSqlResult* risultato = query.result();
    if (!risultato || !query.isSelect()) return nullptr;
    void* istruzione = HandleOdbc(risultato->handle());
    if (!istruzione) return nullptr;
    // The types Qt's driver gave the columns decide how each is read, as it reads them.
    return Su(istruzione, FormeDi(query.record()), InOgniOrdine(query), dialetto);
}

std::unique_ptr<LettoreOdbc> LettoreOdbc::Su(void* istruzione, Forme forme, bool inOgniOrdine, Dialetto dialetto)
{
    return std::unique_ptr<LettoreOdbc>(new LettoreOdbc(istruzione, std::move(forme), inOgniOrdine, dialetto));
}

LettoreOdbc::LettoreOdbc(void* istruzione, Forme forme, bool inOgniOrdine, Dialetto dialetto)
    : m_istruzione(istruzione),
      m_forme(std::move(forme)),
      m_dialetto(dialetto),
      m_inOgniOrdine(inOgniOrdine),
      m_valori(m_forme.size()),
      m_rigaLetta(m_forme.size(), 0),
      m_testo(kCaratteriIniziali),
      m_byte(int(kCaratteriIniziali), Qt::Uninitialized)
{
}

LettoreOdbc::~LettoreOdbc() = default;

bool LettoreOdbc::Avanza()
{
    // A new row number makes the marks in m_rigaLetta stale at once, so the values of the previous
    // row need no clearing; m_letti does the same for reading in order.
    ++m_riga;
    m_letti = 0;
    const SQLRETURN esito = SQLFetch(m_istruzione);
    if (esito == SQL_NO_DATA) return false;
    Verifica(esito);
    return true;
}

// ODBC gives up a column's data only once per row, so each value is kept for later requests. An
// index outside the columns gives an invalid QVariant.
QVariant LettoreOdbc::Valore(int indice)
{
    if (indice < 0 || std::size_t(indice) >= m_forme.size()) return QVariant();
    const std::size_t i = std::size_t(indice);
    if (m_inOgniOrdine) {
        if (m_rigaLetta[i] != m_riga) {
            m_valori[i] = Leggi(indice);
            m_rigaLetta[i] = m_riga;
        }
        return m_valori[i];
    }
    // Columns skipped on the way are read and kept too: asking for column 3 first reads 0 to 3,
    // and asking for 1 afterwards finds it in m_valori without touching the driver.
    for (; m_letti <= indice; ++m_letti) m_valori[std::size_t(m_letti)] = Leggi(m_letti);
    return m_valori[i];
}

// SQL_SUCCESS_WITH_INFO passes, since it also marks a value cut to the buffer. SQL_NO_DATA would
// count as a failure, so callers that expect it test for it first.
void LettoreOdbc::Verifica(short esito) const
{
    if (SQL_SUCCEEDED(esito)) return;
    throw ErroreDiagnostica(LeggiDiagnosticaOdbc(m_istruzione), m_dialetto, FonteLettoreOdbc());
}

QVariant LettoreOdbc::Leggi(int indice)
{
    // ODBC numbers columns from 1, the program from 0.
    const SQLUSMALLINT colonna = SQLUSMALLINT(indice + 1);
    SQLLEN indicatore = 0;
    switch (m_forme[std::size_t(indice)]) {
    case Forma::Intero:
    case Forma::InteroSenzaSegno: {
        const bool segno = m_forme[std::size_t(indice)] == Forma::Intero;
        SQLINTEGER valore = 0;
        Verifica(
            SQLGetData(m_istruzione, colonna, segno ? SQL_C_SLONG : SQL_C_ULONG, &valore, sizeof valore, &indicatore));
        // The variable holds nothing meaningful when the indicator says Null, so this comes before
        // the conversion. The Null keeps the column's type, as in the other fixed-size cases.
        if (indicatore == SQL_NULL_DATA) return QVariant(QMetaType::fromType<int>());
        return segno ? QVariant(int(valore)) : QVariant(uint(valore));
    }
    case Forma::Lungo:
    case Forma::LungoSenzaSegno: {
        const bool segno = m_forme[std::size_t(indice)] == Forma::Lungo;
        SQLBIGINT valore = 0;
        Verifica(SQLGetData(m_istruzione, colonna, segno ? SQL_C_SBIGINT : SQL_C_UBIGINT, &valore, sizeof valore,
                            &indicatore));
        if (indicatore == SQL_NULL_DATA) return QVariant(QMetaType::fromType<qlonglong>());
        return segno ? QVariant(qint64(valore)) : QVariant(quint64(valore));
    }
    case Forma::Data: {
        DATE_STRUCT d{};
        Verifica(SQLGetData(m_istruzione, colonna, SQL_C_TYPE_DATE, &d, sizeof d, &indicatore));
        if (indicatore == SQL_NULL_DATA) return QVariant(QMetaType::fromType<QDate>());
        return QDate(d.year, d.month, d.day);
    }
    case Forma::Ora: {
        TIME_STRUCT t{};
        Verifica(SQLGetData(m_istruzione, colonna, SQL_C_TYPE_TIME, &t, sizeof t, &indicatore));
        if (indicatore == SQL_NULL_DATA) return QVariant(QMetaType::fromType<QTime>());
        return QTime(t.hour, t.minute, t.second);
    }
    case Forma::DataOra: {
        // QTime stops at milliseconds, so the rest of the fraction is dropped: 123456789 becomes
        // 123.
        TIMESTAMP_STRUCT m{};
        Verifica(SQLGetData(m_istruzione, colonna, SQL_C_TYPE_TIMESTAMP, &m, sizeof m, &indicatore));
        if (indicatore == SQL_NULL_DATA) return QVariant(QMetaType::fromType<QDateTime>());
        // The fraction is in nanoseconds.
        return QDateTime(QDate(m.year, m.month, m.day), QTime(m.hour, m.minute, m.second, int(m.fraction / 1000000)));
    }
    case Forma::Binario: return Binario(indice);
    case Forma::Testo: return Testo(indice);
    case Forma::Numero: return Numero(indice);
    }
    return QVariant();
}

// A value longer than the buffer comes in parts: each call but the last
// fills the buffer (less its terminator) and tells how much was left
// before it, or that it cannot tell; the buffer then grows to take the rest.
QVariant LettoreOdbc::Testo(int indice)
{
    // Starts empty but not null, so that an empty text stays distinct from Null, which returns an
    // invalid QVariant below.
    QString testo = QStringLiteral("");
    for (;;) {
        SQLLEN indicatore = 0;
        const SQLRETURN esito = SQLGetData(m_istruzione, SQLUSMALLINT(indice + 1), SQL_C_WCHAR, m_testo.data(),
                                           SQLLEN(m_testo.size() * sizeof(char16_t)), &indicatore);
        // No more data after earlier parts: what was gathered is the whole value.
        if (esito == SQL_NO_DATA) break;
        Verifica(esito);
        if (indicatore == SQL_NULL_DATA) return QVariant();
        const SQLLEN spazio = SQLLEN(m_testo.size()) - 1;
        // The indicator counts bytes, so it is halved to get characters; -1 stands for a total the
        // driver does not know.
        const SQLLEN caratteri = indicatore == SQL_NO_TOTAL ? -1 : indicatore / SQLLEN(sizeof(char16_t));
        // A result with a warning is still complete when the length fits, because the warning may
        // be about something other than truncation.
        if (esito == SQL_SUCCESS || (caratteri >= 0 && caratteri <= spazio)) {
            testo.append(QStringView(m_testo.data(), caratteri));
            break;
        }
        testo.append(QStringView(m_testo.data(), spazio));
        // For 2000 characters and a buffer of 512, the first call yields 511 and 1489 remain, so
        // the buffer grows to 1490 and the second call ends the value. With no known total it
        // grows to 2 * 511 + 1 = 1023. It never shrinks, so later long values need fewer calls.
        m_testo.resize(std::max(m_testo.size(), std::size_t(caratteri < 0 ? 2 * spazio : caratteri - spazio) + 1));
    }
    return testo;
}

// Works as Testo does, but in bytes, and serves both numbers read as characters and binary data.
// Null comes out as nullopt, so that each caller can choose its own kind of Null; an empty value
// is an empty array.
std::optional<QByteArray> LettoreOdbc::Byte(int indice, bool binario)
{
    // A character value ends with the driver's terminator, which takes a byte of each part.
    const SQLSMALLINT tipo = binario ? SQL_C_BINARY : SQL_C_CHAR;
    const SQLLEN terminatore = binario ? 0 : 1;
    QByteArray dati("");
    for (;;) {
        SQLLEN indicatore = 0;
        const SQLRETURN esito =
            SQLGetData(m_istruzione, SQLUSMALLINT(indice + 1), tipo, m_byte.data(), SQLLEN(m_byte.size()), &indicatore);
        if (esito == SQL_NO_DATA) break;
        Verifica(esito);
        if (indicatore == SQL_NULL_DATA) return std::nullopt;
        const SQLLEN spazio = SQLLEN(m_byte.size()) - terminatore;
        if (esito == SQL_SUCCESS || (indicatore != SQL_NO_TOTAL && indicatore <= spazio)) {
            dati.append(m_byte.constData(), qsizetype(indicatore));
            break;
        }
        dati.append(m_byte.constData(), qsizetype(spazio));
        // What is left after this part, plus room for the terminator: 2000 characters with a
        // buffer of 512 leave 1489 and ask for 1490, while 2000 binary bytes leave 1488 and ask
        // for just that. The part was already appended, so resizing loses nothing.
        const SQLLEN resto =
            (indicatore == SQL_NO_TOTAL ? (1 + terminatore) * spazio : indicatore - spazio) + terminatore;
        if (resto > m_byte.size()) m_byte.resize(qsizetype(resto));
    }
    return dati;
}

QVariant LettoreOdbc::Numero(int indice)
{
    // The digits stay text, so a decimal is not rounded through a double. Null is an invalid
    // QVariant, as for texts.
    const std::optional<QByteArray> testo = Byte(indice, false);
    return testo ? QVariant(QString::fromUtf8(*testo)) : QVariant();
}

QVariant LettoreOdbc::Binario(int indice)
{
    // Here Null keeps the byte array type, unlike in Numero.
    const std::optional<QByteArray> dati = Byte(indice, true);
    return dati ? QVariant(*dati) : QVariant(QMetaType::fromType<QByteArray>());
}
