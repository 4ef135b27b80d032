#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The sources of a target compile together in batches (CMake's unity build):
// a batch is one unit, in which a source meets what the sources before it
// declare. The check finds, in each target, the names that would clash in
// some batch, whatever the batches' size and order:
// - two sources that declare the same name at namespace scope (their
//   anonymous namespaces included, which a unit merges into one);
// - a source that declares a name a header declares which another source of
//   the target includes and it does not;
// - a using-directive at namespace scope that makes a name ambiguous between
//   the namespace it names and the one it is written in;
// - a type or variable declared inside a function that hides a namespace-scope
//   name of another source of the target, an error under -Wshadow.

// A target and the sources it compiles in batches, by path from the
// project's root.
struct Bersaglio {
    std::string nome;
    std::vector<std::string> sorgenti;
};

// The text of a file of the project by its path from the root (an include as
// written), or nothing when there is no such file.
using LeggiFile = std::function<std::optional<std::string>(const std::string& percorso)>;

struct EsitoControllo {
    // One line for each clash, naming the files of both names, with the
    // targets where it happens.
    std::vector<std::string> conflitti;
    // Each file read, by path from the root: the check runs again when one
    // of them changes.
    std::vector<std::string> letti;
    // The sources of a target that could not be read.
    std::vector<std::string> mancanti;
};

EsitoControllo ControllaNomi(const std::vector<Bersaglio>& bersagli, const LeggiFile& leggi);
