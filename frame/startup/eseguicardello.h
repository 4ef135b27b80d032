#pragma once

#include <functional>

// Runs the program: builds the application (offscreen, with the message
// service of ServizioSenzaSchermo, when there is no screen), lets
// `registraLavori` register the job forms, runs Main and then the message
// loop until the close ends the process. Returns the exit code: 0 for a
// regular end, 1 for one on an error (a start-up that failed, a job that
// could not be opened: SegnaFineConErrore).
int EseguiCardello(int argc, char** argv, const std::function<void()>& registraLavori);
