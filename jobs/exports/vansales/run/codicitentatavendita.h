#pragma once

#include "platform/collections/zonpak.h"

// The codes the customers and the articles use, gathered while their files
// are written, for the code-tables file of the same run: for each kind the
// code collection (key: the code as read; value: the code to list, empty when
// it has nothing to list) and the description collection (same key).
struct CodiciTentataVendita {
    Zonpak pagamenti;
    Zonpak pagamentiDescr;
    Zonpak categorie;
    Zonpak categorieDescr;
    Zonpak gruppi;
    Zonpak gruppiDescr;
    Zonpak iva;
    Zonpak ivaDescr;
};
