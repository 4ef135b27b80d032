#include "tests/support/valoriprova.h"

#include "platform/util/utilcomuni.h"

QString LetteraleProva(const QVariant& valore)
{
    if (valore.isNull()) return QStringLiteral("Null");
    switch (valore.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return UtilComuni::ValoreSql(valore, TipoLungo);
    case QMetaType::Double: return UtilComuni::ValoreSql(valore, TipoDouble);
    case QMetaType::QDate: return UtilComuni::ValoreSql(valore, TipoData);
    default: return UtilComuni::ValoreSql(valore, TipoTesto);
    }
}

Valori UnisciValori(Valori base, const Valori& altri)
{
    for (const auto& [colonna, valore] : altri) {
        bool trovata = false;
        for (auto& voce : base) {
            if (voce.first.compare(colonna, Qt::CaseInsensitive) == 0) {
                voce.second = valore;
                trovata = true;
            }
        }
        if (!trovata) base.append(qMakePair(colonna, valore));
    }
    return base;
}
