#pragma once

#include <QString>

// The tables of one document family: header, rows, levels, expenses,
// numbering, serials and lots, each with its "App" staging twin where it has
// one, and the e-invoice tables of invoices. Invoices and DDTs share the
// numbering table "NumerDdt". One update routine serves every
// family by taking this value; a name a family lacks is empty.
struct FamigliaDocumento {
    QString Testata{};
    QString Dettagli{};
    QString DettagliApp{};
    QString Livelli{};
    QString LivelliApp{};
    QString Spese{};
    QString Numerazione{};
    QString Matricole{};
    QString MatricoleApp{};
    QString Rintraccia{};
    QString RintracciaApp{};
    QString TestataFe{};
    QString DettagliFe{};
    QString DettagliFeApp{};

    static FamigliaDocumento Ddt();
    static FamigliaDocumento Fatture();
    static FamigliaDocumento MovimentiMagazzino();

    // The global table-name set (gsTabTesta ...) read into a value, and set from one.
    static FamigliaDocumento Corrente();
    void RendiCorrente() const;

    bool operator==(const FamigliaDocumento&) const = default;
};
