#pragma once

#include "frame/core/contestoazienda.h"

#include <QList>
#include <QString>

class RecDat;

// The agents' commissions of one invoice, deleted when a restore from print
// takes the invoice back to not printed. A commission header belongs to the
// invoice when it carries one of the invoice's agents and the invoice's
// customer account, date, document type, prefix and number (a column
// without value matches a header column without value).
class ProvvigioniFattura {
public:
    // `rsTesta`: the invoice header of `rs` (FatTest joined with its document
    // type), standing on the invoice. Agent 2 counts only when set.
    ProvvigioniFattura(const ContestoAzienda& contesto, RecDat& rs, const QString& rsTesta);

    // Looks up the journal row of each agent's commission header (type "V",
    // number IdTest), without taking one; an agent without header has none.
    // A failed look-up raises ErroreRuntime before anything is deleted.
    void CercaBlocchi();
    // Deletes each agent's commission rows and header, then the journal row
    // found by CercaBlocchi.
    void Cancella();

private:
    struct Agente {
        QString codice;
        QString lock;  // the lock recordset standing on its header's journal row; empty when none
    };
    QString Filtro(const Agente& agente) const;

    ContestoAzienda m_contesto;
    RecDat& m_rs;
    QString m_filtro;
    QList<Agente> m_agenti;
};
