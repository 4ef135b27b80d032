#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

class scCalcPiedeFat;

// The head of one invoice as the transfer selection reads it.
struct TestataTrasferimento {
    QString estrazione;  // "E" first extraction, "R" re-extraction
    QString conto;       // GruppoCli, MastroCli and ContoCli joined
    QVariant dataDoc;
    QVariant preDoc;
    QVariant numDoc;
    QVariant pagamento;
    QVariant segno;
    QVariant ivaSosp;
    QString cambio;  // "-1", "-2" or the rate in invariant form
    QVariant acconto;
};

// The line group of one invoice in the transfer file: the T line, a D line
// per counter-account of each VAT line, an I line per VAT line, in the order
// the footer built its VAT summary. Throws ErroreDato when a value cannot go
// into the file; nothing of the invoice is written then.
QByteArray LineeFattura(const TestataTrasferimento& testata, const scCalcPiedeFat& piede);
