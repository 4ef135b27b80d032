#pragma once

#include <QString>

// The document table-name set: the family of document tables that the shared
// update and restore routines work on (the start-up sets the DDT family).
inline QString gsTabTesta;
inline QString gsTabDett;
inline QString gsTabDettApp;
inline QString gsTabLiv;
inline QString gsTabLivApp;
inline QString gsTabSpese;
inline QString gsTabNumer;
inline QString gsTabMatr;
inline QString gsTabMatrApp;
inline QString gsTabRintraccia;
inline QString gsTabRintracciaApp;
inline QString gsTabTestFe;
inline QString gsTabDetFe;
inline QString gsTabDetFeApp;
