#pragma once

#include <QString>

// The header, row and VAT-row tables of a journal family: "N" the general
// ledger, "F" the second set, "A" the transit set (any case); empty names for
// any other kind.
struct TabellePrimaNota {
    QString testate;
    QString righe;
    QString iva;

    static TabellePrimaNota DiTipo(const QString& tipo);
    bool Valide() const { return !testate.isEmpty(); }
};
