/*
 * Prepares one value for a bound parameter: missing values become Null first, then texts and whole
 * numbers part ways.
 */
#include "engines/ledger/valorelegato.h"

#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

#include <QString>

QVariant ValoreLegato(const QVariant& valore, int tipo)
{
    if (!valore.isValid() || valore.isNull()) return QVariant();
    if (tipo != TipoIntero && tipo != TipoLungo) {
        const QString testo = Valori::TestoValore(valore);
        // A null QString would be bound as SQL Null, so a non-null empty one replaces it.
        return testo.isNull() ? QString(QLatin1String("")) : testo;
    }
    if (valore.userType() == QMetaType::QString && valore.toString().trimmed().isEmpty()) return QVariant();
    if (tipo == TipoIntero) return UtilComuni::ConvIntero(valore, true);
    return static_cast<qlonglong>(UtilComuni::ConvNumero(valore));
}
