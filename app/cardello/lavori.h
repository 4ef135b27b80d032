#pragma once

// Registers the job forms of the program with the dispatcher.
void RegistraLavori();
