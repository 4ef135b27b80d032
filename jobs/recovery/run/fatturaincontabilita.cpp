/*
 * Answers whether an invoice has reached the ledger with one read-only statement that counts its
 * registrations in MovPnTes and its posted headers in FatTest.
 */
#include "jobs/recovery/run/fatturaincontabilita.h"

#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

bool FatturaInContabilita(const ContestoAzienda& contesto, int anno, long numRif)
{
    const QString annoSql = contesto.Lit(anno, TipoIntero);
    const QString numSql = contesto.Lit(static_cast<qlonglong>(numRif), TipoLungo);
    // Each half of the union returns one row holding a count. With no registration and one posted
    // header the rows are 0 and 1, and the loop answers true because one count exceeds zero.
    const QString sql = QStringLiteral("Select Count(*) As Quante from MovPnTes Where AnnoFat = ") + annoSql
                        + QStringLiteral(" And NumRifFat = ") + numSql
                        + QStringLiteral(" Union All Select Count(*) As Quante from FatTest Where Anno = ") + annoSql
                        + QStringLiteral(" And NumRif = ") + numSql + QStringLiteral(" And Upper(Stato) = ")
                        + contesto.Lit(QStringLiteral("C"), TipoTesto);
    RecDat rs;
    const QString nome = rs.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsSolaLettura);
    bool trovata = false;
    for (; !rs.Eof(nome); rs.MoveNext(nome))
        trovata = trovata || UtilComuni::ConvNumero(rs.Value(nome, QStringLiteral("Quante"))) > 0;
    rs.Close(nome);
    return trovata;
}
