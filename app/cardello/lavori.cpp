#include "app/cardello/lavori.h"

#include "engines/stock/dialoghi/finestremagazzinoreali.h"
#include "frame/launch/registromaschere.h"
#include "jobs/purge/registracancellazioni.h"

// Each job dialog adds its registration here as it is built:
//     RegistraMaschera(QStringLiteral("frmCancFat"), [] { return new FrmCancFat; });
void RegistraLavori()
{
    // The windows of the stock engine, for the whole life of the program.
    static FinestreMagazzinoReali* const finestreMagazzino = new FinestreMagazzinoReali;
    ImpostaFinestreMagazzino(finestreMagazzino);
    RegistraCancellazioni();
}
