/*
 * Finds the discount row that applies to an article row, in ScoQua by quantity and in Sconti by
 * customer. The keys become numbered levels, each level becomes one SELECT of a UNION, and the
 * first row of the ordered result is the answer. LeggiScontiQta and LeggiScontiTab run the
 * statement through LetturaAnagrafiche and decode the row by column position. The statement uses
 * positional placeholders, so the order of the values and that of the conditions must change
 * together.
 */
#include "jobs/repricing/run/scontiriga.h"

#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/livello_assente.h"
#include "frame/arith/separa_conto.h"
#include "frame/messages/msgerrori.h"
#include "jobs/repricing/run/letturaanagrafiche.h"
#include "platform/data/sqldialetto.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

namespace {

bool UgualeCodice(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Used both where the values are listed and where the conditions are written, so that the
// DaQuantita placeholder and its value are present or absent together. A quantity of -1 or an
// empty one gives neither.
bool ConQuantita(const QVariant& quantita)
{
    return UtilComuni::ConvDouble(quantita) >= 0 && !quantita.toString().trimmed().isEmpty();
}

// One key level: which of the keys it uses (the others hold the marker).
struct Livello {
    bool articolo;
    bool cliente;
    bool categoria;
    bool gruppo;
    bool sottoGruppo;
};

LivelloSconto ChiaviLivello(int numero, const Livello& l, const ChiaviSconto& c, bool confrontaTipo,
                            const QVariant& quantita)
{
    // The statement compares every key with "=", so a key that the level does not use must carry
    // the same marker as the table row. Group, ledger and type have markers of their own,
    // different from the one of the other keys.
    QString gruppo = QStringLiteral("~ç");
    QString mastro = QStringLiteral("~ç");
    QString conto = gsLivelloAssente;
    QString tipo = QStringLiteral("~");
    if (l.cliente) {
        SeparaConto(c.conto, gruppo, mastro, conto);
        tipo = c.tipo;
    }
    LivelloSconto livello{.numero = numero, .chiavi = {}};
    // This order must be that of the placeholders in SqlScontoPrior; a value out of place would be
    // compared with another column.
    livello.chiavi << (l.articolo ? c.articolo : gsLivelloAssente) << gruppo << mastro << conto;
    if (confrontaTipo) livello.chiavi << tipo;
    livello.chiavi << (l.gruppo ? c.artGruppo : gsLivelloAssente) << (l.sottoGruppo ? c.artSottoGru : gsLivelloAssente)
                   << (l.categoria ? c.categoria : gsLivelloAssente);
    if (ConQuantita(quantita)) livello.chiavi << UtilComuni::ConvDouble(quantita);
    return livello;
}

}  // namespace

// With a customer, a quantity of 0 or more and a priority other than "1", the order is A1=0, C1=1,
// C2=2, A2=3, B1=4, C3=5, C4=6, D1=7, D2=8. With priority "1" it is A1=0, A2=1, B1=2, C1=3, C2=4,
// and the rest is unchanged.
QList<LivelloSconto> LivelliScontoPrior(bool confrontaTipo, const ChiaviSconto& c, const QVariant& quantita)
{
    const bool cliente = !UtilComuni::Vuoto(c.conto);
    const bool articoli = UtilComuni::ConvDouble(quantita) >= 0;
    const bool primaArticolo = c.priorita == QLatin1String("1");
    struct Voce {
        Livello livello;
        bool clienti;
        int numero;  // -1: the previous level's number plus 1
    };
    const Voce voci[] = {
        {{true, true, false, false, false}, true, 0},                      // A1 article and customer
        {{true, false, true, false, false}, true, primaArticolo ? 1 : 3},  // A2 article and category
        {{true, false, false, false, false}, false, -1},                   // B1 article
        {{false, true, false, true, true}, true, primaArticolo ? -1 : 1},  // C1 customer, group and subgroup
        {{false, true, false, true, false}, true, -1},                     // C2 customer and group
        {{false, false, true, true, true}, true, articoli ? 5 : 4},        // C3 category, group and subgroup
        {{false, false, true, true, false}, true, -1},                     // C4 category and group
        {{false, false, false, true, true}, false, -1},                    // D1 group and subgroup
        {{false, false, false, true, false}, false, -1},                   // D2 group
    };
    QList<LivelloSconto> livelli;
    // Starting from -1 gives number 0 to the first level when it has none fixed: without a
    // customer the levels are B1=0, D1=1, D2=2.
    int precedente = -1;
    for (const Voce& v : voci) {
        // A level that does not apply is skipped before numbering, so it does not advance the
        // count. With quantity -1 and a customer, C3 and C4 are therefore 4 and 5.
        if (v.clienti ? !cliente : !articoli) continue;
        precedente = v.numero >= 0 ? v.numero : precedente + 1;
        livelli.append(ChiaviLivello(precedente, v.livello, c, confrontaTipo, quantita));
    }
    return livelli;
}

SqlConValori SqlScontoPrior(const ContestoAzienda& contesto, const QString& tabella, bool confrontaTipo,
                            const QStringList& colonne, const ChiaviSconto& c, const QVariant& quantita)
{
    const bool articoli = UtilComuni::ConvDouble(quantita) >= 0;
    const QString elenco = colonne.join(QStringLiteral(", "));
    SqlConValori uscita;
    for (const LivelloSconto& livello : LivelliScontoPrior(confrontaTipo, c, quantita)) {
        // Ord and DaQuantita follow the requested columns, so the positions the callers read do
        // not move.
        QString sql = QStringLiteral("SELECT ") + elenco + QStringLiteral(", ")
                      + contesto.Lit(livello.numero, TipoIntero) + QStringLiteral(" AS Ord");
        if (articoli) sql += QStringLiteral(", DaQuantita");  // for the ORDER BY
        sql += QStringLiteral(" FROM ") + tabella
               + QStringLiteral(" WHERE Articolo = ? AND Gruppo = ? AND Mastro = ? AND Conto = ?");
        if (confrontaTipo) sql += QStringLiteral(" AND Tipo = ?");
        sql += QStringLiteral(" AND ArtGruppo = ? AND ArtSottoGru = ? AND Categoria = ?");
        if (ConQuantita(quantita)) sql += QStringLiteral(" AND DaQuantita <= ?");
        if (!uscita.sql.isEmpty()) uscita.sql += QStringLiteral(" UNION ");
        uscita.sql += sql;
        // The values of each level are appended as its SELECT is, which keeps them in step with
        // the placeholders across the UNION.
        uscita.valori += livello.chiavi;
    }
    uscita.sql += QStringLiteral(" ORDER BY Ord");
    if (articoli) uscita.sql += QStringLiteral(", DaQuantita DESC");
    return uscita;
}

namespace {

// PrezzoInMoneta and the two lookups read these by index: 0 and 1 are the prices, 2 the discount.
// The columns each lookup adds start at 3.
const QStringList kColonneSconto{QStringLiteral("Prezzo"), QStringLiteral("PrezzoLire"), QStringLiteral("Sconto")};

double PrezzoInMoneta(const QVariantList& riga, const QString& moneta)
{
    if (UgualeCodice(moneta, gsCodLira)) return UtilComuni::ConvDouble(riga.at(1));
    if (UgualeCodice(moneta, gsCodEuro)) return UtilComuni::ConvDouble(riga.at(0));
    return 0;
}

}  // namespace

const QStringList& ColonneScontiQta()
{
    static const QStringList colonne =
        kColonneSconto + QStringList{QStringLiteral("ScoTabSost"), QStringLiteral("ScoCliSost")};
    return colonne;
}

const QStringList& ColonneScontiTab()
{
    static const QStringList colonne = kColonneSconto + QStringList{QStringLiteral("SommaSost")};
    return colonne;
}

SqlConValori SqlScontiQta(const ContestoAzienda& contesto, const ChiaviSconto& chiavi, const QVariant& quantita)
{
    SqlConValori sql = SqlScontoPrior(contesto, QStringLiteral("ScoQua"), false, ColonneScontiQta(), chiavi, quantita);
    sql.sql = SqlDialetto::Limita(contesto.dialetto, sql.sql, 1);
    return sql;
}

SqlConValori SqlScontiTab(const ContestoAzienda& contesto, const ChiaviSconto& chiavi)
{
    // The quantity -1 leaves out the levels without a customer as well as the DaQuantita condition
    // and ordering.
    SqlConValori sql = SqlScontoPrior(contesto, QStringLiteral("Sconti"), true, ColonneScontiTab(), chiavi, -1);
    sql.sql = SqlDialetto::Limita(contesto.dialetto, sql.sql, 1);
    return sql;
}

ScontoTrovato LeggiScontiQta(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura, const ChiaviSconto& chiavi,
                             const QVariant& quantita)
{
    ScontoTrovato trovato;
    if (UgualeCodice(contesto.menu->LeggiPar(QStringLiteral("Fat.ScontoQta"), QString()).toString(),
                     QStringLiteral("N")))
        return trovato;
    try {
        if (!(UtilComuni::ConvDouble(quantita) > 0)) return trovato;
        const SqlConValori sql = SqlScontiQta(contesto, chiavi, quantita);
        const std::optional<QVariantList> riga = lettura.PrimaConValori(sql.sql, sql.valori);
        if (riga) {
            trovato.prezzo = PrezzoInMoneta(*riga, chiavi.moneta);
            trovato.sconto = riga->at(2).toString();
            // The two flags add up: ScoTabSost "S" alone gives "2", ScoCliSost "S" alone gives
            // "1", both give "3" and neither gives "0".
            int codice = 0;
            if (UgualeCodice(riga->at(3).toString(), QStringLiteral("S"))) codice += 2;
            if (UgualeCodice(riga->at(4).toString(), QStringLiteral("S"))) codice += 1;
            trovato.codice = QString::number(codice);
        }
    } catch (const ErroreRuntime& errore) {
        // If the lookup itself failed, the code is still "T", so LeggiScontiRiga goes on as if no
        // quantity row applied.
        MsgErrfrm(errore);
    }
    return trovato;
}

ScontoTrovato LeggiScontiTab(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura, const ChiaviSconto& chiavi)
{
    ScontoTrovato trovato;
    // This lookup has only customer levels, so without a customer there would be no SELECT to join
    // and only an ORDER BY would be left.
    if (UtilComuni::Vuoto(chiavi.conto)) return trovato;
    try {
        const SqlConValori sql = SqlScontiTab(contesto, chiavi);
        const std::optional<QVariantList> riga = lettura.PrimaConValori(sql.sql, sql.valori);
        if (riga) {
            trovato.prezzo = PrezzoInMoneta(*riga, chiavi.moneta);
            trovato.sconto = riga->at(2).toString();
            trovato.codice = riga->at(3).toString();
        }
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
    }
    return trovato;
}
