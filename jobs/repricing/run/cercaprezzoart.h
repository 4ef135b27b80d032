#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

class LetturaAnagrafiche;

// What the price search needs of one row.
struct RichiestaPrezzo {
    QString articolo;
    QString listino;
    QString listinoIvato;    // "S": the list's prices include VAT
    QString documentoIvato;  // "S": the document's prices include VAT
    QVariant data;           // registration date of the document
    QString moneta;
    int decimaliPrezzo = 2;
    double aliquota = 0;
    // Articles with levels: the number of levels the list prices depend on and
    // the row's two level values; missing for articles without levels.
    std::optional<int> numeroLivelli;
    QVariant livello1;
    QVariant livello2;
};

// What it found. `tipo` is "M" when there is no list or no price, "P" or "Q"
// for a promotion (without or with the customer's discounts), otherwise the
// discount mode of the list price; `sconto` is the discount of a list price.
// A promotion that asks to be announced leaves its announcement in `annuncio`.
struct PrezzoTrovato {
    double prezzo = 0;
    QString tipo = QStringLiteral("M");
    QString sconto;
    std::optional<QString> annuncio;
};

// The two reads of a price search, for a request with a price list: the
// promotion, and the list price when there is no promotion; each with the
// columns it reads (the price in lire for a document in lire).
struct LettureDelPrezzo {
    QString promozione;
    QStringList colonnePromozione;
    QString listino;
    QStringList colonneListino;
};
LettureDelPrezzo SqlPrezzoArt(const ContestoAzienda& contesto, const RichiestaPrezzo& richiesta);

// The values the two reads compare Livello1 and Livello2 with; nothing when
// they cannot be told from the request.
std::optional<std::pair<QVariant, QVariant>> LivelliDellaRicerca(const ContestoAzienda& contesto,
                                                                 const RichiestaPrezzo& richiesta);

// The price of an article in a price list at a date: a promotion valid at the
// date first (the latest start), else the list price with the latest start
// not after the date; VAT added or removed so that the price is stated as the
// document states its prices; to the price decimals. The promotion's
// announcement is shown before the answer. A failure of a query is shown in
// the system message box and answers nothing.
std::optional<PrezzoTrovato> CercaPrezzoArt(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura,
                                            const RichiestaPrezzo& richiesta);
