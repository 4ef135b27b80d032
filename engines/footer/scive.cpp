/*
 * Creates a VAT line that knows its own key and hands its ownership to the summary's collection.
 */
#include "engines/footer/scive.h"

#include <memory>

void scIve::AddIva(const QString& psIva)
{
    auto riga = std::make_unique<scIva>();
    riga->osIva = psIva;
    ocCollIva.Aggiungi(std::move(riga), psIva);
}
