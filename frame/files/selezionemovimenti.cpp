/*
 * Builds the SQL text of the ledger exports and runs nothing. One condition from
 * CondizioneMovimenti serves both row queries, because each joins MovPnTesFatt, the table the
 * condition names. Both sort by Anno and NumReg first, the order RighePerMovimento needs. The
 * pieces passed in are inserted as they are, so they must already be valid SQL.
 */
#include "frame/files/selezionemovimenti.h"

#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

QString CondizioneMovimenti(const ContestoAzienda& contesto, const SelezioneEsportazione& s)
{
    // A first extraction uses only finoAData; prefix, numbers and the other dates are ignored.
    if (!s.riestrazione) {
        return QStringLiteral(" Where MovPnTesFatt.Trasferito Is Null And MovPnTesFatt.DataDoc <= ")
               + contesto.Lit(s.finoAData, TipoData);
    }
    // Compared as a number, since as text "10" would come before "9".
    const QString numero = SqlDialetto::Val(contesto.dialetto, QStringLiteral("MovPnTesFatt.NumDoc"));
    QString where = QStringLiteral(" Where MovPnTesFatt.Trasferito = 'S'");
    if (!s.prefisso.trimmed().isEmpty()) {
        where += QStringLiteral(" And MovPnTesFatt.PreDoc = ") + contesto.Lit(s.prefisso, TipoTesto);
    }
    if (s.numeroDa != 0) {
        where +=
            QStringLiteral(" And ") + numero + QStringLiteral(" >= ") + contesto.Lit(qlonglong(s.numeroDa), TipoLungo);
    }
    if (s.numeroA != 0) {
        where +=
            QStringLiteral(" And ") + numero + QStringLiteral(" <= ") + contesto.Lit(qlonglong(s.numeroA), TipoLungo);
    }
    // A default QDate is not valid, so a date never set adds no condition.
    if (s.dataDa.isValid()) where += QStringLiteral(" And MovPnTesFatt.DataDoc >= ") + contesto.Lit(s.dataDa, TipoData);
    if (s.dataA.isValid()) where += QStringLiteral(" And MovPnTesFatt.DataDoc <= ") + contesto.Lit(s.dataA, TipoData);
    return where;
}

namespace {

QString UnioneTestate(const QString& tabella, const QString& unione)
{
    // Both %1 take the table name; `unione` is added after arg(), so a percent sign in it is not
    // taken for a placeholder.
    return QStringLiteral(" Inner Join MovPnTesFatt On MovPnTesFatt.Anno = %1.Anno And MovPnTesFatt.NumReg = %1.NumReg")
               .arg(tabella)
           + unione;
}

}  // namespace

QString SqlRigheMovimenti(const QString& where, const QString& unione, const QString& colonne)
{
    // The left joins keep a row whose account or payment kind is not found, with nulls in those
    // columns; an inner join would drop it from the export.
    return QStringLiteral("Select ") + colonne + QStringLiteral(" From MovPnDettFatt")
           + UnioneTestate(QStringLiteral("MovPnDettFatt"), unione)
           + QStringLiteral(
               " Left Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
               " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
               " And MovPnDettFatt.ContoPartita = PianoConti.Conto"
               " Left Join Pagamenti On Pagamenti.Pagamento = PianoConti.Pagamento")
           + where
           + QStringLiteral(
               " Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv, MovPnDettFatt.RigReg");
}

QString SqlIvaMovimenti(const QString& where, const QString& unione)
{
    return QStringLiteral("Select MovPnIvaFatt.* From MovPnIvaFatt")
           + UnioneTestate(QStringLiteral("MovPnIvaFatt"), unione) + where
           + QStringLiteral(" Order By MovPnIvaFatt.Anno, MovPnIvaFatt.NumReg, MovPnIvaFatt.RigaIva");
}
