/*
 * Finishes the worklist that an interrupted run left behind, in two passes over the same entries.
 * The first names in a notice those whose invoice header no longer exists; the second hands the
 * others to ChiusuraFatture. Both passes build their query with SqlLista and differ only in the
 * EXISTS test, so an entry falls into one or the other.
 */
#include "jobs/recovery/run/chiudilistaevasione.h"

#include "engines/docupdate/chiusurafatture.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>

namespace {

// The worklist entries of the run of `utente`; `testata` is "EXISTS" for
// those whose invoice header is there, "NOT EXISTS" for the others.
QString SqlLista(const StatoRipristino& stato, const QString& utente, const QString& testata)
{
    const Dialetto d = stato.contesto.dialetto;
    // The final underscore is the SQL pattern character for exactly one character: "EvaRipriEddt"
    // matches, "EvaRipriEdd" alone does not.
    return QStringLiteral("Select DocDaElab.* from DocDaElab where Utente = ") + stato.contesto.Lit(utente, TipoTesto)
           + QStringLiteral(" and ")
           + SqlDialetto::Simile(d, QStringLiteral("Programma"),
                                 stato.contesto.Lit(QStringLiteral("EvaRipriEdd_"), TipoTesto))
           + QStringLiteral(" and Comando = ") + stato.contesto.Lit(QStringLiteral("C"), TipoTesto)
           + QStringLiteral(" and ") + testata
           + QStringLiteral(
               " (SELECT 1 FROM FatTest WHERE FatTest.Anno = DocDaElab.Anno AND FatTest.NumRif = "
               "DocDaElab.NumReg)");
}

}  // namespace

void ChiudiListaEvasione(StatoRipristino& stato, const QString& utente, int anno)
{
    RecDat& rs = stato.mgGestRs;
    DbAzienda& db = *stato.contesto.db;
    const QString mancanti = rs.Open(db, stato.contesto.connessione, QString(),
                                     SqlLista(stato, utente, QStringLiteral("NOT EXISTS"))
                                         + QStringLiteral(" Order by DocDaElab.Anno, DocDaElab.NumReg"),
                                     false, RsSolaLettura);
    // Collected as year/number, for example "2023/57, 2023/58", so that one notice covers them
    // all.
    QStringList fatture;
    for (; !rs.Eof(mancanti); rs.MoveNext(mancanti))
        fatture << QStringLiteral("%1/%2")
                       .arg(rs.Value(mancanti, QStringLiteral("Anno")).toInt())
                       .arg(rs.Value(mancanti, QStringLiteral("NumReg")).toLongLong());
    // Closed before the notice and before ChiusuraFatture starts working with the same RecDat.
    rs.Close(mancanti);
    if (!fatture.isEmpty())
        stato.Avviso(
            QStringLiteral("Queste fatture della lista da chiudere non esistono più e restano nella lista:\r\n")
            + fatture.join(QStringLiteral(", ")));

    QString errori;
    int numErrori = 0;
    ChiusuraFatture(stato.contesto, rs)
        .ChiudiLista(SqlLista(stato, utente, QStringLiteral("EXISTS")), static_cast<int16_t>(anno), errori, numErrori);
    // Reported errors end in a notice and a normal return, so the caller carries on.
    if (numErrori > 0) stato.Avviso(QStringLiteral("Errori nella chiusura delle fatture:\r\n") + errori);
}
