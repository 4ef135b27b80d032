/*
 * Builds INSERT statements from typed fixture values, choosing each literal by the value's type,
 * and merges overrides into default rows beforehand.
 */
#include "tests/support/valoriprova.h"

#include "platform/util/utilcomuni.h"

#include <QStringList>

QString LetteraleProva(const QVariant& valore)
{
    // Tested before the type, because a null QVariant can still carry one.
    if (valore.isNull()) return QStringLiteral("Null");
    switch (valore.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return UtilComuni::ValoreSql(valore, TipoLungo);
    case QMetaType::Double: return UtilComuni::ValoreSql(valore, TipoDouble);
    case QMetaType::QDate: return UtilComuni::ValoreSql(valore, TipoData);
    default: return UtilComuni::ValoreSql(valore, TipoTesto);
    }
}

QString InserimentoProva(const QString& tabella, const Valori& valori)
{
    QStringList colonne, letterali;
    for (const auto& [colonna, valore] : valori) {
        colonne << colonna;
        letterali << LetteraleProva(valore);
    }
    // The texts are put in together, so a %1 inside a literal stays as it is.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, colonne.join(u','), letterali.join(u','));
}

Valori UnisciValori(Valori base, const Valori& altri)
{
    // The last override of a column wins: Qta=1 with qta=2 and QTA=3 gives Qta=3, in its old place
    // and spelling.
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
