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
// It reads the project's files only, and of them what the project writes, so
// it lets through these clashes, which stop some batch:
// - two using-directives, in two sources, of two namespaces that declare one
//   name: a use of the name after both is ambiguous (a directive is compared
//   only with the namespace it stands in);
// - the names of the headers outside the project (the standard library's,
//   Qt's): after `using namespace std` a project's `vector` is ambiguous;
// - a class's members: a macro of one source that names a member of another;
// - explicit specializations (`template <> struct Formato<int>`), defined by
//   two sources;
// - an inline namespace, whose names it takes for that namespace's only,
//   while lookup finds them in the namespace around it too;
// - `using enum`, which brings a scoped enumeration's enumerators into the
//   namespace where it stands;
// - the names that a macro from outside the project declares
//   (`Q_LOGGING_CATEGORY(nome, ...)` defines the function `nome`).
// It also refuses two things that compile in every order:
// - two functions of one namespace that a call with one number of arguments
//   could take for each other, neither taking a type its own source
//   declares: in a batch a call may bind to the other source's function,
//   silently;
// - a type or variable declared inside a function that takes the name of
//   another source's anonymous-namespace name, the function standing outside
//   that anonymous namespace: GCC's -Wshadow looks only among the names of
//   the function's own namespace.
// The tests (tests/controllanomi) keep each of these as a case, so that a
// change of what the check reads changes a test.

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
