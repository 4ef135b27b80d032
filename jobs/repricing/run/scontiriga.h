#pragma once

#include "frame/core/contestoazienda.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class LetturaAnagrafiche;

// The keys by which a row's discounts are looked up in the quantity-discount
// table ScoQua and the discount table Sconti.
struct ChiaviSconto {
    QString articolo;
    QString conto;  // customer account, group, ledger and account joined; empty without customer
    QString tipo;   // the header's Tipo, matched on the customer levels of Sconti
    QString categoria;
    QString artGruppo;
    QString artSottoGru;
    QString priorita;  // the document type's TabSconti: "1" puts the article levels first
    QString moneta;
};

// The row a lookup chose: its price in the document currency (0 when the
// currency is neither the lira nor the euro), its discount and its code:
// "T" when no row applies; for ScoQua "0" to "3" (1 replaces the customer
// discount, 2 the table discount, 3 both); for Sconti its SommaSost.
struct ScontoTrovato {
    double prezzo = 0;
    QString codice = QStringLiteral("T");
    QString sconto;
};

// A statement with placeholders and the values they take, in order.
struct SqlConValori {
    QString sql;
    QList<QVariant> valori;
};

// One key level of a priority lookup: its place in the order (the lowest
// that has a row applies) and the values its keys take, in the order of the
// table's columns Articolo, Gruppo, Mastro, Conto, Tipo (when compared),
// ArtGruppo, ArtSottoGru and Categoria, then the quantity when one is given
// (the highest DaQuantita not above it applies).
struct LivelloSconto {
    int numero = 0;
    QList<QVariant> chiavi;
};

// The key levels that apply to a lookup (the customer levels only with a
// customer, the article and group levels only with a quantity of 0 or more).
QList<LivelloSconto> LivelliScontoPrior(bool confrontaTipo, const ChiaviSconto& chiavi, const QVariant& quantita);

// The SELECT of a priority lookup, reading `colonne` (first, in that order):
// one SELECT per key level that applies (the customer levels only with a
// customer, the article and group levels only with a quantity of 0 or more),
// joined by UNION and ordered so that the first row is the one that applies:
// the lowest level, then the highest DaQuantita not above the quantity. The
// keys and the quantity are bound, so that the statement of each shape is
// prepared once.
SqlConValori SqlScontoPrior(const ContestoAzienda& contesto, const QString& tabella, bool confrontaTipo,
                            const QStringList& colonne, const ChiaviSconto& chiavi, const QVariant& quantita);

// The columns the two lookups read first, and their statements, limited to the first row.
const QStringList& ColonneScontiQta();
const QStringList& ColonneScontiTab();
SqlConValori SqlScontiQta(const ContestoAzienda& contesto, const ChiaviSconto& chiavi, const QVariant& quantita);
SqlConValori SqlScontiTab(const ContestoAzienda& contesto, const ChiaviSconto& chiavi);

// The quantity discount of a row: none when the company's menu parameter
// "Fat.ScontoQta" is "N" or the quantity is not above 0. A failing lookup is
// shown and answers what was set before it.
ScontoTrovato LeggiScontiQta(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura, const ChiaviSconto& chiavi,
                             const QVariant& quantita);
// The discount-table discount of a row with a customer; as LeggiScontiQta on failure.
ScontoTrovato LeggiScontiTab(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura, const ChiaviSconto& chiavi);
