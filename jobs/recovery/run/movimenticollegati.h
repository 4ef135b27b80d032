#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>

class RecDat;

// Where the update or restore of a summary invoice stopped among the stock
// movements of its DDTs. The linked-DDT list (movements numbered above 0) and
// those movements' own journal rows ("M") decide; a movement that was
// finished has no journal row left, so it is passed over, never taken as a
// stop.
struct MovimentoCollegato {
    enum class Esito {
        NonTrovato,   // no listed movement, or a started child lock of the invoice names none of them
        NonIniziato,  // every listed movement is locked and none is started: nothing was changed
        Riprendi,     // the list stands on the movement to resume (past its end: only what follows is left)
    };
    Esito esito = Esito::NonTrovato;
    int ripresa = 1;  // the resume point of the linked-movement engine
};

// The resume point of the linked-movement engine for a movement at journal
// phase `fase`: "2" 2, "4" 3, "B" or "3" 4, any other 1.
int PuntoRipresa(const QString& fase);

// Decides on the linked-DDT list `lista` of `rs` of invoice (anno, numero) and
// leaves the list on the movement to resume from.
MovimentoCollegato CercaMovimentoCollegato(const ContestoAzienda& contesto, RecDat& rs, const QString& lista, int anno,
                                           long numero);
