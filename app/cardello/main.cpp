#include "app/cardello/lavori.h"
#include "frame/startup/eseguicardello.h"

int main(int argc, char** argv)
{
    return EseguiCardello(argc, argv, &RegistraLavori);
}
