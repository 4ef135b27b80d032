/*
 * Reduces the content of a fixed list of tables to one SHA-256 digest, so that two databases can
 * be compared with a single equality. Each table is read whole, its rows are turned into text and
 * sorted, and the table name and rows are fed to one running hash.
 */
#include "tests/demogen/impronta.h"

#include "platform/util/currency.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// The order is part of the digest, since the tables feed a single hash in sequence.
const char* const Tabelle[] = {
    "Monete",       "TabIva",        "Pagamenti",    "PagTipi",  "Causali",        "MagCausali",       "FattDocumenti",
    "Spese",        "TaBolli",       "Stati",        "Cap",      "Zone",           "Decodifiche",      "TabTrascod",
    "LibriIva",     "PianoConti",    "Agenti",       "Articoli", "ArtListini",     "ArtLisPromozioni", "LivComp",
    "DdtTest",      "DdtDett",       "DdtLiv",       "DdtSpese", "DdtMatr",        "DdtRintraccia",    "FatTest",
    "FatDett",      "FatLiv",        "FatSpese",     "FatMatr",  "FattRintraccia", "FatScadenze",      "FatTestFe",
    "MovPnTesFatt", "MovPnDettFatt", "MovPnIvaFatt", "Lotti",    "LockGest",       "FatXmlTest",       "FatXmlDett",
};

QString Testo(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("<null>");
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Drivers may return one number as an integer or as a double; passing both through Currency
    // gives them the same text.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Double: return Currency::fromVariant(v).toString();
    default: return v.toString();
    }
}

}  // namespace

QByteArray ImprontaAzienda(QSqlDatabase& db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* tabella : Tabelle) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabella)))) {
            // The failure is recorded and the loop goes on, so one run reports each unreadable
            // table.
            ADD_FAILURE() << tabella << ": " << q.lastError().text().toStdString();
            continue;
        }
        QStringList righe;
        const int colonne = q.record().count();
        while (q.next()) {
            QStringList valori;
            // Values follow the column order of SELECT *, so two schemas must declare their
            // columns in the same order to give equal digests.
            for (int i = 0; i < colonne; ++i) valori << Testo(q.value(i));
            righe << valori.join(u'\t');
        }
        // Sorting here, not with ORDER BY, keeps the databases' own collations out of the result.
        righe.sort();
        hash.addData(QByteArray(tabella));
        hash.addData(righe.join(u'\n').toUtf8());
    }
    return hash.result().toHex();
}
