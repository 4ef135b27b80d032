#include "frame/files/selezionemovimenti.h"

#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

QString CondizioneMovimenti(const SelezioneEsportazione& s, Dialetto d)
{
    if (!s.riestrazione) {
        return QStringLiteral(" Where MovPnTesFatt.Trasferito Is Null And MovPnTesFatt.DataDoc <= ") +
               UtilComuni::ValoreSql(s.finoAData, TipoData, d);
    }
    const QString numero = SqlDialetto::Val(d, QStringLiteral("MovPnTesFatt.NumDoc"));
    QString where = QStringLiteral(" Where MovPnTesFatt.Trasferito = 'S'");
    if (!s.prefisso.trimmed().isEmpty()) {
        where += QStringLiteral(" And MovPnTesFatt.PreDoc = ") + UtilComuni::ValoreSql(s.prefisso, TipoTesto, d);
    }
    if (s.numeroDa != 0) {
        where += QStringLiteral(" And ") + numero + QStringLiteral(" >= ") +
                 UtilComuni::ValoreSql(qlonglong(s.numeroDa), TipoLungo, d);
    }
    if (s.numeroA != 0) {
        where += QStringLiteral(" And ") + numero + QStringLiteral(" <= ") +
                 UtilComuni::ValoreSql(qlonglong(s.numeroA), TipoLungo, d);
    }
    if (s.dataDa.isValid()) where += QStringLiteral(" And MovPnTesFatt.DataDoc >= ") + UtilComuni::ValoreSql(s.dataDa, TipoData, d);
    if (s.dataA.isValid()) where += QStringLiteral(" And MovPnTesFatt.DataDoc <= ") + UtilComuni::ValoreSql(s.dataA, TipoData, d);
    return where;
}
