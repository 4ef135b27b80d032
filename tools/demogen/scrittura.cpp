/*
 * Builds, caches and runs the INSERT statements of the demo data. Inserisci gets the statement of
 * the table from Prepara, checks the column names against those it was prepared with, passes each
 * value through Converti and executes. The cache lives as long as the Scrittura object, so the
 * first row written to a table fixes its columns.
 */
#include "tools/demogen/scrittura.h"

#include "platform/util/currency.h"
#include "platform/util/errore.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <cstring>

struct Scrittura::Istruzione {
    QString testo;
    // Holds the caller's pointers, not copies, so column names must outlive the Scrittura object;
    // string literals do.
    std::vector<const char*> colonne;
    QSqlQuery query;
};

Scrittura::Scrittura(QSqlDatabase db, Dialetto dialetto) : m_db(db), m_dialetto(dialetto) {}

Scrittura::~Scrittura() = default;

Scrittura::Istruzione& Scrittura::Prepara(const char* tabella, const std::vector<Campo>& campi)
{
    auto trovata = m_istruzioni.find(QLatin1String(tabella));
    if (trovata != m_istruzioni.end()) return **trovata;

    auto istruzione = std::make_shared<Istruzione>();
    QStringList nomi;
    QStringList segnaposto;
    for (const Campo& campo : campi) {
        istruzione->colonne.push_back(campo.nome);
        nomi << QLatin1String(campo.nome);
        segnaposto << QStringLiteral("?");
    }
    // A table name starting with a digit is not a plain SQL identifier and has to be quoted.
    const QString nomeTabella = QChar(tabella[0]).isDigit() ? QStringLiteral("\"%1\"").arg(QLatin1String(tabella))
                                                            : QString(QLatin1String(tabella));
    istruzione->testo = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(nomeTabella, nomi.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", ")));
    istruzione->query = QSqlQuery(m_db);
    if (!istruzione->query.prepare(istruzione->testo)) {
        throw ErroreRuntime(0,
                            QStringLiteral("Errore nella preparazione di:\n%1\n%2")
                                .arg(istruzione->testo, istruzione->query.lastError().text()),
                            QStringLiteral("Scrittura"));
    }
    // Cached only after a successful prepare, so a failed statement is never reused. The map holds
    // shared pointers, which keeps the returned reference valid when later tables are added.
    m_istruzioni.insert(QLatin1String(tabella), istruzione);
    return *istruzione;
}

QVariant Scrittura::Converti(const QVariant& valore) const
{
    // Applies to every dialect, hence before the SQLite test. A null amount becomes a null of type
    // double, not 0.
    if (valore.metaType() == QMetaType::fromType<Currency>()) {
        return valore.isNull() ? QVariant(QMetaType::fromType<double>())
                               : QVariant(valore.value<Currency>().toDouble());
    }
    if (m_dialetto != Dialetto::Sqlite || valore.isNull()) return valore;
    if (valore.metaType() == QMetaType::fromType<QDate>()) {
        return valore.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (valore.metaType() == QMetaType::fromType<QDateTime>()) {
        return valore.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return valore;
}

void Scrittura::Inserisci(const char* tabella, const std::vector<Campo>& campi)
{
    Istruzione& istruzione = Prepara(tabella, campi);
    // Checked first, so that the loop below can index colonne without running past its end.
    if (istruzione.colonne.size() != campi.size()) {
        throw ErroreRuntime(0, QStringLiteral("Colonne diverse per la tabella %1").arg(QLatin1String(tabella)),
                            QStringLiteral("Scrittura"));
    }
    int posizione = 0;
    for (const Campo& campo : campi) {
        // Values are bound by position, so a swapped column would otherwise land silently in the
        // wrong field.
        if (std::strcmp(campo.nome, istruzione.colonne[posizione]) != 0) {
            throw ErroreRuntime(0,
                                QStringLiteral("Colonna %1 fuori posto nella tabella %2")
                                    .arg(QLatin1String(campo.nome), QLatin1String(tabella)),
                                QStringLiteral("Scrittura"));
        }
        istruzione.query.bindValue(posizione++, Converti(campo.valore));
    }
    if (!istruzione.query.exec()) {
        throw ErroreRuntime(0,
                            QStringLiteral("Errore nell'istruzione:\n%1\n%2")
                                .arg(istruzione.testo, istruzione.query.lastError().text()),
                            QStringLiteral("Scrittura"));
    }
}
