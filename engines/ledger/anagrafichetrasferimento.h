#pragma once

#include "engines/footer/anagrafichescadenze.h"
#include "engines/ledger/anagrafichecontabili.h"
#include "engines/ledger/copiatabella.h"
#include "frame/core/contestoazienda.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <optional>

// The payment terms of a payment code, as the open items of a transfer read
// them; empty when Pagamenti lacks the code.
struct DatiPagamento {
    QString regIncAut;
    QString pagTipo;
    QString scadValuta;
    int numScad = 0;
};

// A currency's amount decimals and exchange operator (LeggiMoneta).
struct DatiMoneta {
    int decimali = 0;
    QString operatore;
};

// The master rows a transfer reads, each read once per run and kept by the
// literal of its code: causals, payment terms, accounts and currencies are
// not written by the transfer, so every registration would read the same
// values again. The rows of the payment schedules are kept the same way (an
// account is read once, with the columns both the open items and their
// schedule take of it), and
// so are the personal setting that signs the open items, the company
// parameters the transfer reads and the copies of the rows into their target
// tables, whose statements are built from the tables' columns. All of the
// company it is built for.
class AnagraficheTrasferimento {
public:
    explicit AnagraficheTrasferimento(const ContestoAzienda& contesto);
    const DatiPagamento& Pagamento(const QVariant& codice);
    // Bank, current account and RagRb of an account of PianoConti; empty when it is missing.
    DatiConto Conto(const QString& gruppo, const QString& mastro, const QString& conto);
    const DatiMoneta& Moneta(const QString& codice);
    // The causal's fields, by its code trimmed and without case.
    const DatiCausale& Causale(const QString& codice);
    AnagraficheScadenze& Scadenze() { return m_scadenze; }
    const QString& NotaCredInvSegno();
    // A company parameter, asked of the company's menu the first time.
    QString Parametro(const QString& chiave);
    // The copy of the rows of `origine` into `destinazione`; it stays where
    // it is while the object lives.
    const CopiaTabella& Copia(const QString& origine, const QString& destinazione);

private:
    ContestoAzienda m_contesto;
    QHash<QString, DatiPagamento> m_pagamenti;
    QHash<QString, DatiMoneta> m_monete;
    QHash<QString, DatiCausale> m_causali;
    AnagraficheScadenze m_scadenze;
    std::optional<QString> m_notaCredInvSegno;
    QHash<QString, QString> m_parametri;
    std::map<QString, CopiaTabella> m_copie;  // by the three tables' names
};
