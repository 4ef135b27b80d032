#pragma once

#include <QDate>
#include <QString>

struct ContestoAzienda;

// Whether the journal entry of an invoice or credit note falls under
// cash-basis VAT: "S" or "N". Texts are compared without regard to case;
// date texts are "dd/mm/yyyy" (an empty one has no value).
//
// Plain invoice: "S" when the customer may use cash basis (`ivaCassaDisabil`
// not "S", a VAT number), none of the causal flags excludes it, it is not a
// split payment, and the reference date lies in the cash-basis period
// [`ivaPerCassaDa`, `ivaPerCassaA`] (an empty end: open).
// Credit note: outside the period (limits excluded) "N"; a year after the
// credited invoice, the customer's insolvency period (`dataProcConcDa`,
// `dataProcConcA`, an empty end: open) must cover it; then the flag stored on
// the journal entry of the credited invoice (read from the company), or else
// the plain-invoice rule.
// Errors are shown to the user and give "N".
QString IvaPerCassa(const ContestoAzienda& contesto, const QString& ivaCassaDisabil, const QString& partitaIva,
                    const QString& intraCee, const QString& revCharge, const QString& importNoCee,
                    const QString& importAutRsm, const QString& fattDett, const QString& regimeMargine,
                    const QDate& dataRiferimento, const QString& ivaPerCassaDa, const QString& ivaPerCassaA,
                    int notaVariazione, int splitPayment, const QString& contoCliente, const QString& preDocOrig,
                    const QString& numDocOrig, const QDate& dataDocOrig, const QString& dataProcConcDa,
                    const QString& dataProcConcA);
