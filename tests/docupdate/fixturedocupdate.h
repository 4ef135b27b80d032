#pragma once

#include "frame/core/contestoazienda.h"
#include "platform/progress/avanzamento.h"
#include "tests/footer/fixturepiede.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/stampatesti.h"

#include <QString>
#include <QStringList>

// The company of the footer tests with what the document update reads
// besides: agents ("T1" on the goods total with sub-agent "S1" at 2 %, "P1"
// on the weight, "L1" per row on quantity × price, "Q1" per row on the
// quantity, "R1" per row on the row value with sub-agent "S1", "U1" like R1 but
// paid in the invoice's currency), the customer account 06 01 000001 that
// accepts bank charges and 06 01 000002 that does not, the currency USD at
// 1,25 per euro, and the invoice's journal row helpers. Every test runs with
// the scripted message service.
class SuAggiornamento : public SuPiede {
protected:
    void SetUp() override;

    ContestoAzienda Contesto();
    // A LockGest row.
    void Lock(const QString& tipo, int anno, int numReg, const QString& stato, const QString& gestione = "F");
    // The journal row of invoice (2024, numRif) opened in ggGestRs(), as the recovery stands on it.
    QString ApriLock(int numRif, const QString& tipo = "F", int anno = 2024);
    // The invoice's header recordset (FatTest, FattDocumenti, Monete) and rows
    // recordset (FatDett, FatLiv, Articoli, TabIva) opened in ggGestRs().
    QString ApriTestata(int numRif);
    QString ApriRighe(int numRif);

    // Rows of a query as "value|value|...": numbers with up to four decimals
    // and no trailing zeros, Null as "~", in the order of the query.
    QStringList Righe(const QString& sql);
    QString Valore(const QString& sql);

    MessaggiScriptati m_messaggi;
    // The progress the update's stock runs report on.
    AvanzamentoNullo m_avanzamento;
};
