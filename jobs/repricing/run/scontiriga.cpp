#include "jobs/repricing/run/scontiriga.h"

#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/livello_assente.h"
#include "frame/arith/separa_conto.h"
#include "frame/core/globali.h"
#include "frame/messages/msgerrori.h"
#include "jobs/repricing/run/letturaanagrafiche.h"
#include "platform/data/sqldialetto.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

namespace {

bool Uguale(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Lit(const QVariant& v, int tipo)
{
    return UtilComuni::ValoreSql(v, tipo);
}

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

QString SqlLivello(const QString& tabella, int numero, const Livello& l, const ChiaviSconto& c, bool confrontaTipo,
                   const QVariant& quantita)
{
    QString gruppo = QStringLiteral("~ç");
    QString mastro = QStringLiteral("~ç");
    QString conto = gsLivelloAssente;
    QString tipo = QStringLiteral("~");
    if (l.cliente) {
        SeparaConto(c.conto, gruppo, mastro, conto);
        tipo = c.tipo;
    }
    QString sql = QStringLiteral("SELECT ") + Lit(numero, TipoIntero) + QStringLiteral(" AS Ord, ") + tabella
                  + QStringLiteral(".* FROM ") + tabella + QStringLiteral(" WHERE Articolo = ")
                  + Lit(l.articolo ? c.articolo : gsLivelloAssente, TipoTesto) + QStringLiteral(" AND Gruppo = ")
                  + Lit(gruppo, TipoTesto) + QStringLiteral(" AND Mastro = ") + Lit(mastro, TipoTesto)
                  + QStringLiteral(" AND Conto = ") + Lit(conto, TipoTesto);
    if (confrontaTipo) sql += QStringLiteral(" AND Tipo = ") + Lit(tipo, TipoTesto);
    sql += QStringLiteral(" AND ArtGruppo = ") + Lit(l.gruppo ? c.artGruppo : gsLivelloAssente, TipoTesto)
           + QStringLiteral(" AND ArtSottoGru = ") + Lit(l.sottoGruppo ? c.artSottoGru : gsLivelloAssente, TipoTesto)
           + QStringLiteral(" AND Categoria = ") + Lit(l.categoria ? c.categoria : gsLivelloAssente, TipoTesto);
    if (ConQuantita(quantita))
        sql += QStringLiteral(" AND DaQuantita <= ") + Lit(UtilComuni::ConvDouble(quantita), TipoDouble);
    return sql;
}

}  // namespace

QString SqlScontoPrior(const QString& tabella, bool confrontaTipo, const ChiaviSconto& c, const QVariant& quantita)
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
    QStringList parti;
    int precedente = -1;
    for (const Voce& v : voci) {
        if (v.clienti ? !cliente : !articoli) continue;
        precedente = v.numero >= 0 ? v.numero : precedente + 1;
        parti.append(SqlLivello(tabella, precedente, v.livello, c, confrontaTipo, quantita));
    }
    return parti.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY Ord")
           + (articoli ? QStringLiteral(", DaQuantita DESC") : QString());
}

namespace {

const QStringList kColonneSconto{QStringLiteral("Prezzo"), QStringLiteral("PrezzoLire"), QStringLiteral("Sconto")};

double PrezzoInMoneta(const QVariantList& riga, const QString& moneta)
{
    if (Uguale(moneta, gsCodLira)) return UtilComuni::ConvDouble(riga.at(1));
    if (Uguale(moneta, gsCodEuro)) return UtilComuni::ConvDouble(riga.at(0));
    return 0;
}

}  // namespace

ScontoTrovato LeggiScontiQta(LetturaAnagrafiche& lettura, Dialetto dialetto, const ChiaviSconto& chiavi,
                             const QVariant& quantita)
{
    ScontoTrovato trovato;
    if (Uguale(ggMenuClient->LeggiPar(QStringLiteral("Fat.ScontoQta"), QString()).toString(), QStringLiteral("N")))
        return trovato;
    try {
        if (!(UtilComuni::ConvDouble(quantita) > 0)) return trovato;
        const std::optional<QVariantList> riga = lettura.Prima(
            SqlDialetto::Limita(dialetto, SqlScontoPrior(QStringLiteral("ScoQua"), false, chiavi, quantita), 1),
            kColonneSconto + QStringList{QStringLiteral("ScoTabSost"), QStringLiteral("ScoCliSost")});
        if (riga) {
            trovato.prezzo = PrezzoInMoneta(*riga, chiavi.moneta);
            trovato.sconto = riga->at(2).toString();
            int codice = 0;
            if (Uguale(riga->at(3).toString(), QStringLiteral("S"))) codice += 2;
            if (Uguale(riga->at(4).toString(), QStringLiteral("S"))) codice += 1;
            trovato.codice = QString::number(codice);
        }
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
    }
    return trovato;
}

ScontoTrovato LeggiScontiTab(LetturaAnagrafiche& lettura, Dialetto dialetto, const ChiaviSconto& chiavi)
{
    ScontoTrovato trovato;
    if (UtilComuni::Vuoto(chiavi.conto)) return trovato;
    try {
        const std::optional<QVariantList> riga =
            lettura.Prima(SqlDialetto::Limita(dialetto, SqlScontoPrior(QStringLiteral("Sconti"), true, chiavi, -1), 1),
                          kColonneSconto + QStringList{QStringLiteral("SommaSost")});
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
