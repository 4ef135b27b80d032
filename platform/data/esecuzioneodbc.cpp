/*
 * Runs statements directly on the ODBC handles beneath a Qt query, with the values bound as Qt's
 * driver would bind them. Di builds the object, Esegui binds and runs the prepared statement or
 * EseguiTesto runs a text, and both pass their result to Eseguita, which checks it. Lettore then
 * reads the rows, or RigheToccate gives the count, and Chiudi frees the cursor for the next run.
 * The bound buffers live in m_valori, because the driver keeps their addresses. Failed ODBC calls
 * while binding or running go through Fallita, which closes the cursor and throws.
 */
#include "platform/data/esecuzioneodbc.h"

#include "platform/data/erroridb.h"
#include "platform/data/handleodbc.h"
#include "platform/util/valori.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QTime>
#include <sql.h>
#include <sqlext.h>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

// Null when the query has no result, driver or native handles, so the caller needs another way to
// run it. The object shares ownership of the query because the statement handle belongs to it and
// would die with it.
std::unique_ptr<EsecuzioneOdbc> EsecuzioneOdbc::Di(std::shared_ptr<QSqlQuery> query, Dialetto dialetto)
{
    const QSqlResult* risultato = query->result();
    const QSqlDriver* driver = query->driver();
    if (!risultato || !driver) return nullptr;
    void* istruzione = HandleOdbc(risultato->handle());
    void* connessione = HandleOdbc(driver->handle());
    if (!istruzione || !connessione) return nullptr;
    const bool unicode = driver->hasFeature(QSqlDriver::Unicode);
    return std::unique_ptr<EsecuzioneOdbc>(
        new EsecuzioneOdbc(std::move(query), connessione, istruzione, unicode, dialetto));
}

// The initialisers read m_query, since the parameter has been moved from. Members are initialised
// in the order of their declaration, so m_query must be declared before m_record, and m_record
// before m_forme.
EsecuzioneOdbc::EsecuzioneOdbc(std::shared_ptr<QSqlQuery> query, void* connessione, void* istruzione, bool unicode,
                               Dialetto dialetto)
    : m_query(std::move(query)),
      m_connessione(connessione),
      m_istruzione(istruzione),
      m_record(m_query->isSelect() ? m_query->record() : QSqlRecord()),
      m_forme(LettoreOdbc::FormeDi(m_record)),
      m_unicode(unicode),
      m_inOgniOrdine(LettoreOdbc::InOgniOrdine(*m_query)),
      m_dialetto(dialetto)
{
}

EsecuzioneOdbc::~EsecuzioneOdbc() = default;

// Tells whether Lega has a binding for the type of each value; a value of no type counts as Null.
// Esegui does not check this itself, and Lega would send another type, such as a QDateTime, as an
// empty binary, so the two switches must list the same types.
bool EsecuzioneOdbc::Legabili(const QList<QVariant>& valori)
{
    for (const QVariant& valore : valori) {
        switch (valore.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::QByteArray:
        case QMetaType::Bool:
        case QMetaType::QString: break;
        default: return false;
        }
    }
    return true;
}

void EsecuzioneOdbc::Esegui(const QList<QVariant>& valori, bool dopoUnComando)
{
    // Sized before the first binding: a later resize could move the elements, and the driver would
    // read freed memory at SQLExecute.
    m_valori.resize(std::size_t(valori.size()));
    for (qsizetype i = 0; i < valori.size(); ++i) Lega(int(i), valori[i]);
    Eseguita(SQLExecute(m_istruzione), dopoUnComando);
}

void EsecuzioneOdbc::EseguiTesto(const QString& sql, bool dopoUnComando)
{
    // The length is in characters, not bytes. The cast only satisfies the ODBC signature, which
    // takes a non-const pointer for text it just reads.
    Eseguita(SQLExecDirectW(m_istruzione, reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(sql.utf16())),
                            SQLINTEGER(sql.size())),
             dopoUnComando);
}

void EsecuzioneOdbc::Eseguita(short esito, bool dopoUnComando)
{
    m_inLettura = true;
    // SQL_NO_DATA is what an UPDATE or DELETE that touched no row returns, so it is not a failure.
    if (!SQL_SUCCEEDED(esito) && esito != SQL_NO_DATA) Fallita();
    // The text starts with a command whose result comes first, so this steps to the next one. Here
    // SQL_NO_DATA does fail: the expected second result is not there.
    if (dopoUnComando && !SQL_SUCCEEDED(SQLMoreResults(m_istruzione))) Fallita();
    SQLSMALLINT colonne = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(m_istruzione, &colonne))) Fallita();
    // The rows are read by the forms of the columns found at construction. If a SELECT * prepared
    // on 5 columns now gives 6, those forms no longer fit, so the cursor is closed and the run
    // stops. A statement that is no SELECT has an empty record and must give 0 columns.
    if (colonne != m_record.count()) {
        Chiudi();
        throw ErroreRuntime(ErroriDb::Generico,
                            QStringLiteral("Le colonne di una tabella sono cambiate mentre il lavoro le leggeva: "
                                           "ripetere l'operazione."),
                            QStringLiteral("DbAzienda"));
    }
}

// Each value is bound with the C and SQL types, sizes and lengths Qt's ODBC
// driver gives a value of its type, so the driver writes it as it writes
// Qt's: the statement does the same on either way.
void EsecuzioneOdbc::Lega(int indice, const QVariant& valore)
{
    Valore& v = m_valori[std::size_t(indice)];
    // SQL_NULL_DATA marks a Null; the 0 is replaced by the length in bytes for texts and binaries.
    // It is kept in `v` because the driver reads it at execution, after this method has returned.
    v.indicatore = Valori::NulloLegato(valore) ? SQL_NULL_DATA : 0;
    SQLLEN* const indicatore = reinterpret_cast<SQLLEN*>(&v.indicatore);
    // Types of fixed size need no length, and ODBC takes a missing indicator as "not Null", so
    // they pass one only for a Null.
    SQLLEN* const seNullo = v.indicatore == SQL_NULL_DATA ? indicatore : nullptr;
    const auto lega = [&](SQLSMALLINT tipoC, SQLSMALLINT tipoSql, SQLULEN dimensione, SQLPOINTER dati, SQLLEN lunghezza,
                          SQLLEN* ind) {
        // ODBC numbers parameters from 1, the list from 0.
        const SQLRETURN esito = SQLBindParameter(m_istruzione, SQLUSMALLINT(indice + 1), SQL_PARAM_INPUT, tipoC,
                                                 tipoSql, dimensione, 0, dati, lunghezza, ind);
        if (!SQL_SUCCEEDED(esito)) Fallita();
    };
    auto& n = v.numero;
    switch (valore.typeId()) {
    case QMetaType::QDate: {
        const QDate data = valore.toDate();
        auto* d = reinterpret_cast<DATE_STRUCT*>(n.data);
        d->year = SQLSMALLINT(data.year());
        d->month = SQLUSMALLINT(data.month());
        d->day = SQLUSMALLINT(data.day());
        return lega(SQL_C_DATE, SQL_DATE, 0, d, 0, seNullo);
    }
    case QMetaType::QTime: {
        const QTime ora = valore.toTime();
        // The structure has no fraction of a second: 10:15:30.500 is sent as 10:15:30.
        auto* t = reinterpret_cast<TIME_STRUCT*>(n.data);
        t->hour = SQLUSMALLINT(ora.hour());
        t->minute = SQLUSMALLINT(ora.minute());
        t->second = SQLUSMALLINT(ora.second());
        return lega(SQL_C_TIME, SQL_TIME, 0, t, 0, seNullo);
    }
    case QMetaType::Int: n.intero = valore.toInt(); return lega(SQL_C_SLONG, SQL_INTEGER, 0, &n.intero, 0, seNullo);
    case QMetaType::UInt:
        n.senzaSegno = valore.toUInt();
        // An unsigned value can exceed a signed SQL_INTEGER; 15 digits hold the largest,
        // 4294967295.
        return lega(SQL_C_ULONG, SQL_NUMERIC, 15, &n.senzaSegno, 0, seNullo);
    case QMetaType::Short:
        n.corto = valore.value<short>();
        return lega(SQL_C_SSHORT, SQL_SMALLINT, 0, &n.corto, 0, seNullo);
    case QMetaType::UShort:
        n.cortoSenzaSegno = valore.value<unsigned short>();
        return lega(SQL_C_USHORT, SQL_NUMERIC, 15, &n.cortoSenzaSegno, 0, seNullo);
    case QMetaType::Double: n.reale = valore.toDouble(); return lega(SQL_C_DOUBLE, SQL_DOUBLE, 0, &n.reale, 0, seNullo);
    case QMetaType::Float:
        n.realeCorto = valore.toFloat();
        return lega(SQL_C_FLOAT, SQL_REAL, 0, &n.realeCorto, 0, seNullo);
    case QMetaType::LongLong:
        n.lungo = valore.toLongLong();
        return lega(SQL_C_SBIGINT, SQL_BIGINT, 0, &n.lungo, 0, seNullo);
    case QMetaType::ULongLong:
        n.lungoSenzaSegno = valore.toULongLong();
        return lega(SQL_C_UBIGINT, SQL_BIGINT, 0, &n.lungoSenzaSegno, 0, seNullo);
    case QMetaType::Bool: n.booleano = valore.toBool(); return lega(SQL_C_BIT, SQL_BIT, 0, &n.booleano, 0, seNullo);
    case QMetaType::QByteArray: {
        // Held in `v` so that the bytes outlive this call, until SQLExecute reads them.
        v.byte = valore.toByteArray();
        const SQLLEN lunghezza = SQLLEN(v.byte.size());
        if (v.indicatore != SQL_NULL_DATA) v.indicatore = lunghezza;
        return lega(SQL_C_BINARY, SQL_LONGVARBINARY, SQLULEN(lunghezza), v.byte.data(), lunghezza, indicatore);
    }
    case QMetaType::QString:
        if (m_unicode) {
            v.testo = valore.toString();
            // Size and threshold count bytes: 127 UTF-16 units make 254 and stay SQL_WVARCHAR, 128
            // make 256 and go as SQL_WLONGVARCHAR.
            const SQLLEN byte = SQLLEN(v.testo.size() * qsizetype(sizeof(SQLWCHAR)));
            if (v.indicatore != SQL_NULL_DATA) v.indicatore = byte;
            return lega(SQL_C_WCHAR, byte > 254 ? SQL_WLONGVARCHAR : SQL_WVARCHAR, SQLULEN(byte),
                        const_cast<ushort*>(v.testo.utf16()), byte, indicatore);
        } else {
            v.byte = valore.toString().toUtf8();
            const SQLLEN lunghezza = SQLLEN(v.byte.size());
            if (v.indicatore != SQL_NULL_DATA) v.indicatore = lunghezza;
            return lega(SQL_C_CHAR, lunghezza > 254 ? SQL_LONGVARCHAR : SQL_VARCHAR, SQLULEN(lunghezza), v.byte.data(),
                        lunghezza, indicatore);
        }
    default:
        // A value of no type: Null, bound as Qt's driver binds it, an empty binary.
        v.byte = QByteArray();
        if (v.indicatore != SQL_NULL_DATA) v.indicatore = 0;
        return lega(SQL_C_BINARY, SQL_VARBINARY, 1, v.byte.data(), 1, indicatore);
    }
}

// Null when the statement has no columns to read. The reader works on this same statement handle,
// so it must be done before Chiudi or another run.
std::unique_ptr<LettoreOdbc> EsecuzioneOdbc::Lettore() const
{
    if (m_forme.empty()) return nullptr;
    return LettoreOdbc::Su(m_istruzione, m_forme, m_inOgniOrdine, m_dialetto);
}

// Counts for the current result, so after a leading command it is not that command's count; -1
// when the driver gives none.
long EsecuzioneOdbc::RigheToccate() const
{
    SQLLEN righe = 0;
    return SQLRowCount(m_istruzione, &righe) == SQL_SUCCESS ? long(righe) : -1;
}

void EsecuzioneOdbc::Chiudi()
{
    // SQL_CLOSE drops the cursor and its pending rows but keeps the prepared statement and the
    // bindings, so Esegui can run again. With no cursor open it does nothing.
    SQLFreeStmt(m_istruzione, SQL_CLOSE);
    m_inLettura = false;
}

void EsecuzioneOdbc::Fallita()
{
    // Built before Chiudi, since the next call on the statement handle discards the diagnostics it
    // is made from. Callers count on the throw and have no path for a return.
    ErroreRuntime errore = ErroreIstruzioneOdbc(m_connessione, m_istruzione, m_dialetto, QStringLiteral("DbAzienda"));
    Chiudi();
    throw errore;
}
