#pragma once

// The command "cardello --togli-presenze <company file>": the administrator's
// removal of the presence entries of programs that no longer run, which the
// programs do not take for ended by themselves where SQLite's locks do not
// reach between the ways to the file (osservatorepresenze.h). It watches the
// entries for a few of their periods, names each one (who, which computer,
// which way) and says whether its program runs. Before it asks, it says that
// a suspended, sleeping or paused computer is not a closed one: its program
// would write again when woken. For each entry that does not change, it asks
// to confirm that its program is closed, and removes it only on "s"; where a
// process of this computer still holds the company file open (the share's
// server keeps it so while the program it serves runs or is suspended), it
// names that process and removes the entry only when "togli" confirms it
// once more. It asks for "togli" too wherever it cannot see who holds the
// file (through a network folder, or run by a user who does not see every
// process of the computer), saying why and where to run it instead. The
// entries of the programs that run are never offered. What stands under an
// entry's name and is no file (a pipe, a link, a folder) is named for what
// it is, never opened, and removed on "s": no program writes its entry so.

// True when the command line asks for it (its first argument).
bool ChiedeTogliPresenze(int argc, char** argv);

// Runs it, with the answers from the standard input (none: nothing is
// removed): 0 when it ran, 1 when the entries could not be read or one
// could not be removed (the message on the error output), 2 for a wrong
// command line (with its usage on the error output).
int EseguiTogliPresenze(int argc, char** argv);
