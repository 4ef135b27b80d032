#include "app/cardello/lavori.h"

#include "app/finestremagazzino/finestremagazzinoreali.h"
#include "frame/launch/registromaschere.h"
#include "jobs/ddtexchange/registrascambioddt.h"
#include "jobs/exports/generico/registrascamofat.h"
#include "jobs/exports/passepartout/registrascamofapass.h"
#include "jobs/exports/pragma/registrascamofapragma.h"
#include "jobs/exports/teamsystem/registrascamofateams.h"
#include "jobs/exports/trasffat/registratrasffat.h"
#include "jobs/exports/vansales/registratentatavendita.h"
#include "jobs/exports/zucchetti/registrazucchetti.h"
#include "jobs/purge/registracancellazioni.h"
#include "jobs/recovery/registraripristini.h"
#include "jobs/repricing/registraricalcolo.h"

#include <QGuiApplication>

// One call per job: each job's registration function registers its dialogs
// with RegistraMaschera under their job names.
void RegistraLavori()
{
    // The windows of the stock engine, for the whole life of the program.
    // Without a screen none: the engine's reports go through the message
    // service, which answers them instead of waiting on a hidden window.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        static FinestreMagazzinoReali* const finestreMagazzino = new FinestreMagazzinoReali;
        ImpostaFinestreMagazzino(finestreMagazzino);
    }
    RegistraCancellazioni();
    RegistraRicalcoloPrezzi();
    RegistraTrasfFat();
    RegistraScaMoFat();
    RegistraTentataVendita();
    RegistraScaMoFaTeamS();
    RegistraScaMoFaPragma();
    RegistraZucchetti();
    RegistraScaMoFaPass();
    RegistraScambioDdt();
    RegistraRipristini();
}
