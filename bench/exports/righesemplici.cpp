/*
 * Builds the column list of a SELECT together with the catalogue's types, and reads the result
 * typed by position. Colonne gathers columns in the order of the calls and gives their text for
 * the SQL; Righe takes the types from the same list, runs the query and passes what it reads
 * through Tipizza. The SQL must therefore select the columns in the list's order.
 */
#include "bench/exports/righesemplici.h"

#include "platform/util/errore.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

namespace EsportazioniSemplici {

Colonne& Colonne::Tutte(const QString& tabella, const QString& alias)
{
    for (const CampoTabella& c : Campi(tabella))
        m_colonne.append({alias.isEmpty() ? tabella : alias, c.nome, c.grafia, c.tipo});
    return *this;
}

// A name found in the catalogue, whatever its case, takes the catalogue's spelling and type; one
// not found is kept as given and read as text.
Colonne& Colonne::Una(const QString& tabella, const QString& colonna, const QString& alias)
{
    Colonna c{alias.isEmpty() ? tabella : alias, colonna, colonna, TipoTesto};
    for (const CampoTabella& campo : Campi(tabella)) {
        if (campo.nome.compare(colonna, Qt::CaseInsensitive) == 0) {
            c.nome = campo.nome;
            c.grafia = campo.grafia;
            c.tipo = campo.tipo;
        }
    }
    m_colonne.append(c);
    return *this;
}

Colonne& Colonne::Alcune(const QString& tabella, std::initializer_list<const char*> colonne, const QString& alias)
{
    for (const char* colonna : colonne) Una(tabella, QLatin1String(colonna), alias);
    return *this;
}

// With no table, Testo writes the expression as it stands, without a prefix.
Colonne& Colonne::Espressione(const QString& espressione, int tipo)
{
    m_colonne.append({QString(), espressione, espressione, tipo});
    return *this;
}

QString Colonne::Testo() const
{
    QStringList testo;
    for (const Colonna& c : m_colonne) testo << (c.tabella.isEmpty() ? c.nome : c.tabella + u'.' + c.nome);
    return testo.join(QStringLiteral(", "));
}

// A column added with an alias is found by that alias, not by its table's name.
int Colonne::Indice(const QString& tabella, const QString& colonna) const
{
    for (qsizetype i = 0; i < m_colonne.size(); ++i) {
        if (m_colonne[i].tabella.compare(tabella, Qt::CaseInsensitive) == 0
            && m_colonne[i].nome.compare(colonna, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    throw ErroreRuntime(0, QStringLiteral("Colonna assente: %1.%2").arg(tabella, colonna));
}

QList<CampoTabella> Colonne::Campi(const QString& tabella)
{
    auto trovati = m_campi.constFind(tabella.toLower());
    // The catalogue is asked once for a table, under its lower-case name, however many columns are
    // added one by one.
    if (trovati == m_campi.constEnd()) trovati = m_campi.insert(tabella.toLower(), m_db.Campi(m_conn, tabella));
    return *trovati;
}

QVariant Tipizza(const QVariant& valore, int tipo)
{
    // A Null becomes an invalid value, so callers can test isValid to see that a left join found
    // nothing.
    if (!valore.isValid() || valore.isNull()) return QVariant();
    bool ok = false;
    switch (tipo) {
    case TipoValuta:
    case TipoDouble:
    case TipoSingolo: {
        // A value that does not convert is given back unchanged rather than as 0.
        const double d = valore.toDouble(&ok);
        return ok ? QVariant(d) : valore;
    }
    case TipoIntero:
    case TipoLungo: {
        const qlonglong n = valore.toLongLong(&ok);
        return ok ? QVariant(n) : valore;
    }
    case TipoData: {
        if (valore.typeId() == QMetaType::QDate || valore.typeId() == QMetaType::QDateTime) return valore;
        const QString testo = valore.toString();
        // Up to 10 characters is a date, "2024-03-15"; a longer text has a time, and its blank
        // becomes the "T" of the ISO form.
        if (testo.size() <= 10) {
            const QDate data = QDate::fromString(testo, Qt::ISODate);
            return data.isValid() ? QVariant(data) : valore;
        }
        const QDateTime ora = QDateTime::fromString(QString(testo).replace(u' ', u'T'), Qt::ISODate);
        return ora.isValid() ? QVariant(ora) : valore;
    }
    default: return valore.typeId() == QMetaType::QString ? valore : QVariant(valore.toString());
    }
}

Righe::Righe(const ContestoAzienda& contesto, const QString& sql, const Colonne& colonne, const QVariantList& valori)
    : m_query(contesto.db->Database(contesto.connessione))
{
    for (const Colonna& c : colonne.Elenco()) m_tipi.push_back(c.tipo);
    // Has to be set before the query is executed.
    m_query.setForwardOnly(true);
    bool riuscita = false;
    if (valori.isEmpty()) {
        riuscita = m_query.exec(sql);
    } else {
        riuscita = m_query.prepare(sql);
        for (qsizetype i = 0; riuscita && i < valori.size(); ++i) m_query.bindValue(int(i), valori[i]);
        riuscita = riuscita && m_query.exec();
    }
    if (!riuscita) throw ErroreRuntime(0, m_query.lastError().text() + QStringLiteral(": ") + sql);
    // Types are matched by position, so a different number of columns would type values wrongly.
    if (m_query.record().count() != int(m_tipi.size()))
        throw ErroreRuntime(0, QStringLiteral("Colonne inattese: ") + sql);
    m_lettura = std::make_unique<LetturaSemplice>(m_query);
}

}  // namespace EsportazioniSemplici
