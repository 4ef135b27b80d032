#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class MenuClient;

// An account of the chart of accounts.
struct ContoSql {
    QString gruppo, mastro, conto;
    // Without one of its three codes it names no account.
    bool Completo() const { return !gruppo.isEmpty() && !mastro.isEmpty() && !conto.isEmpty(); }
    bool operator==(const ContoSql&) const = default;
};

// The fields of a causal that the posting of an invoice reads.
struct CausaleSql {
    QVariant inValuta;                         // as stored: a registration's header takes it as it is
    QString segnoPrinc = QStringLiteral("D");  // the side of the registration's principal rows
    QString causRit;                           // the withholding causal of an invoice's causal
    ContoSql iva;                              // the VAT account of an invoice's causal
    ContoSql partita;                          // the account of a withholding causal
};

// What the plain SQL of the posting reads once per run: the causals, and the
// accounts and causals of the company's parameters for gifts, advances,
// discounts and withholding tax.
struct AnagraficheContabSql {
    QHash<QString, CausaleSql> causali;  // by upper-case code
    ContoSql omaggi, anticipi, abbuoni, ritenute;
    QString causaleOmaggi, causaleAnticipi, causaleRitenute, causaleFatture;
    QString moneta;  // the company's currency, that of every registration

    // The causal of `codice`; one without fields when Causali lacks it.
    const CausaleSql& Causale(const QString& codice) const;
};

AnagraficheContabSql LeggiAnagraficheContabSql(QSqlDatabase& db, MenuClient& menu);
