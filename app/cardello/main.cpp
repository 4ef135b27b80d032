/*
 * Tries the command line modes in order and returns from the first that matches; only a normal
 * start reaches EseguiCardello and hands it RegistraLavori.
 */
#include "app/cardello/eseguiaggiornamentoazienda.h"
#include "app/cardello/eseguitoglipresenze.h"
#include "app/cardello/lavori.h"
#include "app/cardello/usocardello.h"
#include "frame/startup/eseguicardello.h"

int main(int argc, char** argv)
{
    if (ChiedeUso(argc, argv)) return MostraUso();
    if (ChiedeAggiornamento(argc, argv)) return EseguiAggiornamentoAzienda(argc, argv);
    if (ChiedeTogliPresenze(argc, argv)) return EseguiTogliPresenze(argc, argv);
    return EseguiCardello(argc, argv, &RegistraLavori);
}
