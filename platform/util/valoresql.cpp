/*
 * Writes values as SQL literals of a dialect. ValoreSql picks the conversion from the type code:
 * numbers go through the Conv operations, dates through dataSql and other codes through testoSql.
 * The call without a dialect uses the process-wide one, which is Sqlite until ImpostaDialetto
 * changes it, so that must be set before literals for another database are built.
 */
#include "platform/util/errore.h"
#include "platform/util/numeri_testo.h"
#include "platform/util/testoiso.h"
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

namespace {

Dialetto gDialetto = Dialetto::Sqlite;

const QString kOperazioneValoreSql = QStringLiteral("ValoreSql");

// An empty box for a number or date column stands for no value.
bool senzaValore(const QVariant& valore)
{
    return Valori::Nullo(valore) || (valore.userType() == QMetaType::QString && valore.toString().trimmed().isEmpty());
}

QString testoSql(const QVariant& valore, Dialetto dialetto)
{
    const QString testo = Valori::TestoValore(valore);
    // One text, quotes doubled as they are met: literals are built for every statement.
    QString sql;
    sql.reserve(testo.size() + 4);
    // Without the N prefix SQL Server reads the literal in a code page and can lose characters
    // outside it.
    sql += dialetto == Dialetto::SqlServer ? QLatin1String("N'") : QLatin1String("'");
    const QChar* p = testo.constData();
    const qsizetype n = testo.size();
    qsizetype copiato = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c == u'\'') {
            // Copies the run up to and including the quote, then adds the second one: for "l'ora"
            // it appends "l'", then a quote, and "ora" follows after the loop, giving 'l''ora'.
            sql.append(p + copiato, i + 1 - copiato);
            sql += u'\'';
            copiato = i + 1;
        } else if (c == u'\0') {
            // A NUL character would end the statement early in the driver: refuse it.
            throw ErroreRuntime(13, QStringLiteral("Il testo contiene un carattere nullo e non può essere scritto"),
                                QStringLiteral("UtilComuni.ValoreSql"));
        }
    }
    sql.append(p + copiato, n - copiato);
    sql += u'\'';
    return sql;
}

QString dataSql(const QVariant& valore, Dialetto dialetto)
{
    if (senzaValore(valore)) return QStringLiteral("Null");
    // A date alone has no time of day: it needs no local date-time, nor the time zone that one would consult.
    const bool soloData = valore.userType() == QMetaType::QDate;
    const QDateTime dataOra = soloData ? QDateTime() : UtilComuni::ConvDataOra(valore);
    const QDate d = soloData ? UtilComuni::ConvData(valore) : dataOra.date();
    // 01/01/100 stands for no date. Its year passes the range check below, so without this test it
    // would be written as a real date.
    if (d == UtilComuni::DataVuota()) return QStringLiteral("Null");
    // The literal has room for four year digits: year 10000 raises error 6 here.
    if (d.year() < 1 || d.year() > 9999) Valori::FuoriIntervallo(valore, kOperazioneValoreSql);
    // A date-time at midnight is written as a date alone, without "00:00:00".
    const bool conOra = !soloData && dataOra.time() != QTime(0, 0);
    const QTime ora = conOra ? dataOra.time() : QTime();
    const QString testo = TestoIso(d, conOra ? &ora : nullptr);
    switch (dialetto) {
    case Dialetto::Sqlite: return u'\'' + testo + u'\'';
    case Dialetto::Postgres: return (conOra ? QStringLiteral("TIMESTAMP '") : QStringLiteral("DATE '")) + testo + u'\'';
    case Dialetto::SqlServer:
        return (conOra ? QStringLiteral("{ts '") : QStringLiteral("{d '")) + testo + QStringLiteral("'}");
    }
    return QString();
}

}  // namespace

void UtilComuni::ImpostaDialetto(Dialetto dialetto)
{
    gDialetto = dialetto;
}

Dialetto UtilComuni::DialettoCorrente()
{
    return gDialetto;
}

QString UtilComuni::ValoreSql(const QVariant& valore, int tipo)
{
    return ValoreSql(valore, tipo, gDialetto);
}

QString UtilComuni::ValoreSql(const QVariant& valore, int tipo, Dialetto dialetto)
{
    switch (tipo) {
    // The True matters: by default ConvIntero reads a text that is not a number as 0, and that 0
    // would be written in place of an error.
    case TipoIntero: return senzaValore(valore) ? QStringLiteral("Null") : QString::number(ConvIntero(valore, true));
    case TipoLungo: return senzaValore(valore) ? QStringLiteral("Null") : QString::number(ConvNumero(valore));
    case TipoSingolo: return senzaValore(valore) ? QStringLiteral("Null") : NumeriTesto::DaFloat(ConvSingle(valore));
    case TipoDouble: return senzaValore(valore) ? QStringLiteral("Null") : NumeriTesto::DaDouble(ConvDouble(valore));
    case TipoValuta: return senzaValore(valore) ? QStringLiteral("Null") : ConvCurrency(valore).toString();
    case TipoData: return dataSql(valore, dialetto);
    // Blank text is a value for a text column, so senzaValore is not asked here: a text of two
    // blanks is written as it is, where a number column would get Null.
    default: return Valori::Nullo(valore) ? QStringLiteral("Null") : testoSql(valore, dialetto);
    }
}
