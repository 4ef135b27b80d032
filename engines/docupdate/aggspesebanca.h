#pragma once

#include "frame/core/contestoazienda.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

class RecDat;

// The old and the new values of what a document's bank charge depends on.
struct LatoSpesa {
    QString segno;  // sign of the document type, "+" or "-"
    QString conto;  // customer account "GG-MM-CCCCCC"
    QString pagamento;
    QString moneta;
};

// Keeps a document's expense row for the collection charge of its payment
// terms in line with them: given the old and the new side it removes the old
// charge's row, refreshes it, or replaces it by the new charge's row, and
// adds the new charge's row when there was none. A side counts when its sign
// is not "-", its account accepts bank charges (PianoConti.SpeseBan "S"), its
// terms carry a charge of type "R" with instalments and an amount, and the
// charge's currency is the document's (or both are national currencies).
// The row's Importo is the charge per instalment times the instalments.
// Opens no transaction of its own, except that a replacement (the old row
// deleted, the new one added) is one unit: a failure leaves the old row.
// Rows of other charges are never touched. An account's SpeseBan and a
// payment term with its charge are read once for the life of the object
// (one run).
class SpeseBanca {
public:
    explicit SpeseBanca(const ContestoAzienda& contesto);
    ~SpeseBanca();

    // Returns the error number (0: none), also in `numErrore`, with its
    // description in `errore`. `cambiata` tells whether an expense row was
    // added, refreshed or deleted.
    long AggSpeseBanca(const QString& tabella, int16_t anno, int32_t numero, const LatoSpesa& vecchio,
                       const LatoSpesa& nuovo, const QString& iva, long& numErrore, QString& errore,
                       bool* cambiata = nullptr);

private:
    // Finds the side's payment query; true when the side is applicable.
    bool Applicabile(const LatoSpesa& lato, bool nuovo, QString& rsPagamento, int16_t& numScad);
    // The recordset of a query on master data, opened at its first use and kept open in m_rs.
    QString Anagrafica(QHash<QString, QString>& lette, const QString& chiave, const QString& sql);
    QString EsisteSpesa(const QString& tabella, int16_t anno, int32_t numero, const QString& rsPagamento);
    int32_t UltRigaSpesa(const QString& tabella, int16_t anno, int32_t numero);
    void InsRigaSpesa(QString& rsSpesa, const QString& tabella, int16_t anno, int32_t numero,
                      const QString& rsPagamento, int16_t numScad, const QString& moneta, const QString& iva);
    void ValRigaSpesa(const QString& rsSpesa, const QString& rsPagamento, int16_t numScad, const QString& moneta,
                      const QString& iva);

    ContestoAzienda m_contesto;
    std::unique_ptr<RecDat> m_rs;
    QHash<QString, QString> m_conti;      // account "GG-MM-CCCCCC" -> its SpeseBan
    QHash<QString, QString> m_pagamenti;  // payment term -> Pagamenti joined with its charge
};
