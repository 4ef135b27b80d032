/*
 * Keeps in DdtCaricati the link between a DDT as the file identifies it and the local year and
 * number it was loaded under. Cerca goes from the file's identity to the local DDT and judges how
 * complete that is; Registra replaces the link and Cancella drops it by local key. None of them
 * opens a transaction, so the caller's must cover the several statements of Registra.
 */
#include "jobs/ddtexchange/run/registrocaricati.h"

#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

namespace {

// The condition on DdtCaricati that finds the record of `origine`, its
// columns named after `prefisso` (an alias and a point, or nothing).
QString DellOrigine(const ContestoAzienda& contesto, const OrigineDdt& o, const QString& prefisso)
{
    // With prefix "c." this gives "c.AnnoFile = ..." for the aliased SELECT; the DELETE has no
    // alias and passes an empty prefix.
    const auto uguale = [&](const char* colonna, const QString& valore) {
        return prefisso + QLatin1String(colonna) + QStringLiteral(" = ") + valore;
    };
    // All seven values must match: the same year and number with another customer account or date
    // is a different origin.
    return QStringList{uguale("AnnoFile", contesto.Lit(o.anno, TipoIntero)),
                       uguale("NumRifFile", contesto.Lit(qlonglong(o.numero), TipoLungo)),
                       uguale("NumDoc", contesto.Lit(qlonglong(o.numDoc), TipoLungo)),
                       uguale("DataRif", contesto.Lit(o.data, TipoData)),
                       uguale("GruppoCli", contesto.Lit(o.gruppo, TipoTesto)),
                       uguale("MastroCli", contesto.Lit(o.mastro, TipoTesto)),
                       uguale("ContoCli", contesto.Lit(o.conto, TipoTesto))}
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
    // Ends with the parenthesis that closes the subquery it is appended to; it serves both the
    // detail count and the EXISTS, each with its own alias x.
    const QString delDdt = QStringLiteral(" WHERE x.Anno = c.Anno AND x.NumRif = c.NumRif)");
    // The EXISTS ignores a record whose header row is gone, so a DDT deleted since its load counts
    // as never loaded and can be created again.
    Cursore c(*contesto.db, contesto.connessione,
              QStringLiteral("SELECT c.Anno, c.NumRif, (SELECT Count(*) FROM DdtDett x") + delDdt
                  + QStringLiteral(", (SELECT Count(*) FROM LockGest l WHERE l.Tipo = 'D' AND l.Anno = c.Anno"
                                   " AND l.NumReg = c.NumRif) FROM DdtCaricati c WHERE ")
                  + DellOrigine(contesto, origine, QStringLiteral("c."))
                  + QStringLiteral(" AND EXISTS (SELECT 1 FROM DdtTest x") + delDdt);
    if (!c.Avanza()) return std::nullopt;
    DdtCaricato ddt{c.Valore(0).toInt(), long(c.Valore(1).toLongLong())};
    // Live detail rows decide first: with 3 rows the default state stays, lock or not. With 0
    // rows, a lock row gives InElaborazione and no lock row gives Incompleto.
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
    // The two deletes clear different rows. If file DDT 2024/1 was recorded as 2024/8 and is now
    // created as 2024/12, the first removes the record of 8, and this one whatever other origin
    // was still recorded under 12.
    Cancella(contesto, anno, numero);
    db.Execute(
        contesto.connessione,
        QStringLiteral("INSERT INTO DdtCaricati (Anno, NumRif, AnnoFile, NumRifFile, NumDoc, DataRif, "
                       "GruppoCli, MastroCli, ContoCli) VALUES (")
            + QStringList{contesto.Lit(anno, TipoIntero), contesto.Lit(qlonglong(numero), TipoLungo),
                          contesto.Lit(origine.anno, TipoIntero), contesto.Lit(qlonglong(origine.numero), TipoLungo),
                          contesto.Lit(qlonglong(origine.numDoc), TipoLungo), contesto.Lit(origine.data, TipoData),
                          contesto.Lit(origine.gruppo, TipoTesto), contesto.Lit(origine.mastro, TipoTesto),
                          contesto.Lit(origine.conto, TipoTesto)}
                  .join(QStringLiteral(", "))
            + u')');
}

// Works on the local year and number, not the origin; when no record matches, the DELETE simply
// removes nothing.
void Cancella(const ContestoAzienda& contesto, int anno, long numero)
{
    contesto.db->Execute(contesto.connessione, QStringLiteral("DELETE FROM DdtCaricati WHERE Anno = ")
                                                   + contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND NumRif = ")
                                                   + contesto.Lit(qlonglong(numero), TipoLungo));
}

}  // namespace RegistroCaricati
