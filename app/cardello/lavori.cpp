#include "app/cardello/lavori.h"

#include "jobs/purge/registracancellazioni.h"
#include "jobs/repricing/registraricalcolo.h"

// One call per job: each job's registration function registers its dialogs
// with RegistraMaschera under their job names.
void RegistraLavori()
{
    RegistraCancellazioni();
    RegistraRicalcoloPrezzi();
}
