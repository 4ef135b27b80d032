/*
 * Loads the stamp-duty settings into a TabellaBolli, closing the recordset before returning. One
 * query joins the first row of TaBolli to the VAT code it names. LeggiImporti then runs twice on
 * that row, since the euro and lire amounts sit side by side in columns that differ only by a
 * suffix.
 */
#include "engines/footer/tabellabolli.h"

#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

ImportiBollo LeggiImporti(const RecDat& rs, const QString& nome, const QString& suffisso)
{
    // The suffix completes the column name: MaxNoBollo is read as TaBolli.MaxNoBollo for euro and
    // TaBolli.MaxNoBolloLire for lire.
    const auto importo = [&](const QString& colonna) {
        return Currency::fromVariant(rs.Value(nome, QStringLiteral("TaBolli.") + colonna + suffisso));
    };
    ImportiBollo importi;
    importi.maxNoBollo = importo(QStringLiteral("MaxNoBollo"));
    importi.bolloEsente = importo(QStringLiteral("BolloEsente"));
    importi.arrotond = importo(QStringLiteral("Arrotond"));
    for (size_t i = 0; i < 5; ++i) {
        // The array counts from 0 and the columns from 1: element 0 comes from Sca1BolRB and
        // Bollo1RB, element 4 from Sca5BolRB and Bollo5RB.
        const QVariant limite = rs.Value(nome, QStringLiteral("TaBolli.Sca%1BolRB").arg(i + 1) + suffisso);
        // A bracket without limit has none: the largest amount the table can hold.
        importi.scaglione[i] = Currency::fromVariant(UtilComuni::Minimo({limite, QVariant(99999999999999.0)}));
        importi.bollo[i] = importo(QStringLiteral("Bollo%1RB").arg(i + 1));
    }
    return importi;
}

}  // namespace

TabellaBolli LeggiTabellaBolli(const ContestoAzienda& contesto, RecDat& rs)
{
    if (!contesto.db)
        throw ErroreRuntime(3420, QStringLiteral("Il database dell'azienda non è aperto"),
                            QStringLiteral("CalcPiedeFat"));
    // The left join keeps the stamp row even when CodEseBollo matches no VAT code; the VAT columns
    // are then Null.
    const QString nome =
        rs.Open(*contesto.db, contesto.connessione, QString(),
                QStringLiteral("Select TaBolli.* , Tabiva.*")
                    + QStringLiteral(" FROM TaBolli left join Tabiva on TaBolli.CodEseBollo = TabIva.Iva"),
                false, RsSolaLettura);
    TabellaBolli tabella;
    tabella.presente = !rs.NoRecords(nome);
    // On an empty table the fields keep their initial values, so `presente` has to be tested
    // before the amounts are used.
    if (tabella.presente) {
        tabella.codEseBollo = rs.Value(nome, QStringLiteral("TaBolli.CodEseBollo")).toString();
        tabella.gruppo = rs.Value(nome, QStringLiteral("TaBolli.GruppoBol")).toString();
        tabella.mastro = rs.Value(nome, QStringLiteral("TaBolli.MastroBol")).toString();
        tabella.conto = rs.Value(nome, QStringLiteral("TaBolli.ContoBol")).toString();
        tabella.percBolloTratte = Currency::fromVariant(rs.Value(nome, QStringLiteral("TaBolli.PercBolloTratte")));
        tabella.euro = LeggiImporti(rs, nome, QString());
        tabella.lire = LeggiImporti(rs, nome, QStringLiteral("Lire"));
        tabella.iva = Piede::LeggiAttributiIva(rs, nome);
    }
    rs.Close(nome);
    return tabella;
}
