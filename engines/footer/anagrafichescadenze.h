#pragma once

#include "frame/core/contestoazienda.h"
#include "platform/data/nomeci.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class RecDat;

// The current row of a recordset as it was read: its columns by name, found
// without regard to case, each value as the database gave it (Null stays Null).
class RigaAnagrafica {
public:
    RigaAnagrafica(const RecDat& rec, const QString& rs);
    bool HaCampo(const QString& colonna) const;
    // As RecDat::Value: Null, and a column the row lacks, read as an empty text.
    QVariant Value(const QString& colonna) const;

private:
    QHash<NomeCI, QVariant> m_valori;
};

// The master rows a payment schedule reads: the terms of a payment code
// (Pagamenti) and the customer's account (PianoConti, by the columns of its
// excluded months and those `altreColonneCliente` names, which the owner
// reads of the same account), each read from the company `contesto` at its
// first use and then kept as read, a row the table lacks kept as missing. A
// run that computes many schedules while nobody writes those tables passes
// one object to every computation; a read that fails keeps nothing.
class AnagraficheScadenze {
public:
    explicit AnagraficheScadenze(const ContestoAzienda& contesto, const QStringList& altreColonneCliente = {});

    // nullptr when Pagamenti has no row of the code.
    const RigaAnagrafica* Pagamento(const QString& psPagamento);
    // nullptr when PianoConti has no row of the account.
    const RigaAnagrafica* Cliente(const QString& psGruppo, const QString& psMastro, const QString& psConto);

private:
    const RigaAnagrafica* Trovata(QHash<QString, std::optional<RigaAnagrafica>>& righe, const QString& chiave,
                                  const QString& sql);

    ContestoAzienda m_contesto;
    QString m_colonneCliente;                                   // the select list of the customer's account
    QHash<QString, std::optional<RigaAnagrafica>> m_pagamenti;  // by the literal of the code
    QHash<QString, std::optional<RigaAnagrafica>> m_clienti;    // by the query that reads the account
};
