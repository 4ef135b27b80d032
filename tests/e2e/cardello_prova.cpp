#include "frame/startup/eseguicardello.h"
#include "tests/frame/formprova.h"

// The program with the test job forms in place of the real jobs.
int main(int argc, char** argv)
{
    return EseguiCardello(argc, argv, &RegistraFormProva);
}
