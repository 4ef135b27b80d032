#pragma once

// Whether the command line asks for the program's usage: "cardello --help".
bool ChiedeUso(int argc, char** argv);
// Prints how the program is started on standard output, without opening any
// window and without the menu; the exit code, 0.
int MostraUso();
