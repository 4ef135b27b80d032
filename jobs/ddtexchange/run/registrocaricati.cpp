#include "jobs/ddtexchange/run/registrocaricati.h"

#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

namespace {

// The condition on DdtCaricati that finds the record of `origine`, its
// columns named after `prefisso` (an alias and a point, or nothing).
QString DellOrigine(const ContestoAzienda& contesto, const OrigineDdt& o, const QString& prefisso)
{
    const auto sql = [&](const QVariant& v, int tipo) { return UtilComuni::ValoreSql(v, tipo, contesto.dialetto); };
    const auto uguale = [&](const char* colonna, const QString& valore) {
        return prefisso + QLatin1String(colonna) + QStringLiteral(" = ") + valore;
    };
    return QStringList{uguale("AnnoFile", sql(o.anno, TipoIntero)),
                       uguale("NumRifFile", sql(qlonglong(o.numero), TipoLungo)),
                       uguale("NumDoc", sql(qlonglong(o.numDoc), TipoLungo)),
                       uguale("DataRif", sql(o.data, TipoData)),
                       uguale("GruppoCli", sql(o.gruppo, TipoTesto)),
                       uguale("MastroCli", sql(o.mastro, TipoTesto)),
                       uguale("ContoCli", sql(o.conto, TipoTesto))}
        .join(QStringLiteral(" AND "));
}

}  // namespace

QString OrigineDdt::Nome() const
{
    return QStringLiteral("DDT Anno %1 Numero %2 del file").arg(anno).arg(numero);
}

namespace RegistroCaricati {

std::optional<DdtCaricato> Cerca(const ContestoAzienda& contesto, const OrigineDdt& origine)
{
    const QString delDdt = QStringLiteral(" WHERE x.Anno = c.Anno AND x.NumRif = c.NumRif)");
    Cursore c(*contesto.db, contesto.connessione,
              QStringLiteral("SELECT c.Anno, c.NumRif, (SELECT Count(*) FROM DdtDett x") + delDdt
                  + QStringLiteral(", (SELECT Count(*) FROM LockGest l WHERE l.Tipo = 'D' AND l.Anno = c.Anno"
                                   " AND l.NumReg = c.NumRif) FROM DdtCaricati c WHERE ")
                  + DellOrigine(contesto, origine, QStringLiteral("c."))
                  + QStringLiteral(" AND EXISTS (SELECT 1 FROM DdtTest x") + delDdt);
    if (!c.Avanza()) return std::nullopt;
    DdtCaricato ddt{c.Valore(0).toInt(), long(c.Valore(1).toLongLong())};
    if (c.Valore(2).toLongLong() == 0) {
        ddt.stato = c.Valore(3).toLongLong() > 0 ? DdtCaricato::InElaborazione : DdtCaricato::Incompleto;
    }
    return ddt;
}

void Registra(const ContestoAzienda& contesto, const OrigineDdt& origine, int anno, long numero)
{
    // An older record of the origin, or of the key, names a DDT that is gone.
    DbAzienda& db = *contesto.db;
    db.Execute(contesto.connessione,
               QStringLiteral("DELETE FROM DdtCaricati WHERE ") + DellOrigine(contesto, origine, QString()));
    Cancella(contesto, anno, numero);
    const auto sql = [&](const QVariant& v, int tipo) { return UtilComuni::ValoreSql(v, tipo, contesto.dialetto); };
    db.Execute(
        contesto.connessione,
        QStringLiteral("INSERT INTO DdtCaricati (Anno, NumRif, AnnoFile, NumRifFile, NumDoc, DataRif, "
                       "GruppoCli, MastroCli, ContoCli) VALUES (")
            + QStringList{sql(anno, TipoIntero), sql(qlonglong(numero), TipoLungo), sql(origine.anno, TipoIntero),
                          sql(qlonglong(origine.numero), TipoLungo), sql(qlonglong(origine.numDoc), TipoLungo),
                          sql(origine.data, TipoData), sql(origine.gruppo, TipoTesto), sql(origine.mastro, TipoTesto),
                          sql(origine.conto, TipoTesto)}
                  .join(QStringLiteral(", "))
            + u')');
}

void Cancella(const ContestoAzienda& contesto, int anno, long numero)
{
    contesto.db->Execute(contesto.connessione,
                         QStringLiteral("DELETE FROM DdtCaricati WHERE Anno = ")
                             + UtilComuni::ValoreSql(anno, TipoIntero, contesto.dialetto)
                             + QStringLiteral(" AND NumRif = ")
                             + UtilComuni::ValoreSql(qlonglong(numero), TipoLungo, contesto.dialetto));
}

}  // namespace RegistroCaricati
