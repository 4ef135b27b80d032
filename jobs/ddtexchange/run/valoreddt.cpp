/*
 * Gives the text of one value for a field of the exchange file, keeping it free of the TAB and CR
 * LF characters.
 */
#include "jobs/ddtexchange/run/valoreddt.h"

#include "platform/util/valori.h"

#include <QDateTime>

namespace ValoreDdt {

QString Testo(const QVariant& valore, bool memo)
{
    if (Valori::Nullo(valore)) return QString();
    QString testo;
    const QDate soloOra(1899, 12, 30);
    // The day decides, not the time: midnight on 30/12/1899 comes out as "00:00:00".
    if (valore.userType() == QMetaType::QDateTime && valore.toDateTime().date() == soloOra) {
        testo = valore.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    } else if (valore.userType() == QMetaType::QTime) {
        testo = valore.toTime().toString(QStringLiteral("HH:mm:ss"));
    } else {
        testo = Valori::TestoValore(valore);
    }
    // Only the pair CR LF is replaced; a lone CR or LF stays.
    testo.replace(QStringLiteral("\r\n"), memo ? QStringLiteral("~§") : QStringLiteral(" "));
    testo.replace(u'\t', u' ');
    return testo;
}

}  // namespace ValoreDdt
