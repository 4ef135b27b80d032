/*
 * Loads once, ahead of the posting, the causals and parameter accounts that the plain SQL side
 * looks up for its invoices. LeggiAnagraficheContabSql takes the causals from the database and the
 * accounts from the menu's parameters, and Causale then answers from memory without another query.
 * Filling and lookup both turn the code to upper case, so the two must change together.
 */
#include "bench/posting/anagrafichecontabsql.h"

#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"

#include <QSqlError>
#include <QSqlQuery>

const CausaleSql& AnagraficheContabSql::Causale(const QString& codice) const
{
    // Static, so the reference returned for an unknown code stays valid; its segnoPrinc is still
    // the default "D". A reference to a causal that was found lasts only until the hash changes.
    static const CausaleSql nessuna;
    const auto trovata = causali.constFind(codice.toUpper());
    return trovata == causali.constEnd() ? nessuna : *trovata;
}

AnagraficheContabSql LeggiAnagraficheContabSql(QSqlDatabase& db, MenuClient& menu)
{
    AnagraficheContabSql a;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Causale, InValuta, SegnoPrinc, CausRit, IvaGruppo, IvaMastro, IvaConto, "
                               "PartGruppo, PartMastro, PartConto FROM Causali")))
        throw ErroreRuntime(1, QStringLiteral("Causali non lette: ") + q.lastError().text(),
                            QStringLiteral("LeggiAnagraficheContabSql"));
    while (q.next()) {
        CausaleSql c;
        c.inValuta = q.value(1);
        // A NULL or empty side keeps the default "D".
        if (!q.value(2).toString().isEmpty()) c.segnoPrinc = q.value(2).toString();
        c.causRit = q.value(3).toString();
        c.iva = {q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
        c.partita = {q.value(7).toString(), q.value(8).toString(), q.value(9).toString()};
        // Codes that differ only in case share one key, and the row read last wins.
        a.causali.insert(q.value(0).toString().toUpper(), c);
    }
    const auto parametro = [&menu](const char* chiave) {
        return menu.LeggiPar(QStringLiteral("CauCon.") + QLatin1String(chiave), QString()).toString();
    };
    // Joins three parameters by suffix: "Ant" reads CauCon.GruppoAnt, CauCon.MastroAnt and
    // CauCon.ContoAnt.
    const auto conto = [&](const char* nome) {
        const QString n = QLatin1String(nome);
        return ContoSql{menu.LeggiPar(QStringLiteral("CauCon.Gruppo") + n, QString()).toString(),
                        menu.LeggiPar(QStringLiteral("CauCon.Mastro") + n, QString()).toString(),
                        menu.LeggiPar(QStringLiteral("CauCon.Conto") + n, QString()).toString()};
    };
    a.omaggi = conto("Omaggi");
    a.anticipi = conto("Ant");
    a.abbuoni = conto("AbbPass");
    a.ritenute = conto("RitAccVen");
    a.causaleOmaggi = parametro("CausOmaggi");
    a.causaleAnticipi = parametro("CausAnticipi");
    a.causaleRitenute = parametro("CausRit");
    a.causaleFatture = parametro("CausFatt");
    a.moneta = gsMonetaDitta;
    return a;
}
