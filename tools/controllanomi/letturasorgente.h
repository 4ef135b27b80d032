#pragma once

#include "tools/controllanomi/lessico.h"

#include <map>
#include <string>
#include <vector>

// What a source or a header declares that another source compiled in the
// same unit can meet: its names at namespace scope, the names it declares
// inside its functions, its using-directives, its macros and its includes.

enum class Genere { Tipo, Alias, Funzione, Variabile, Enumeratore, Spazio, AliasSpazio, Macro };

// A name declared at namespace scope (or a macro, which has none).
struct Dichiarazione {
    std::string nome;
    // The namespace lookup finds it in ("Mag::Dati", "" for the global one):
    // an anonymous namespace's names are found in the namespace around it.
    std::string ambito;
    // Which entity it is: the namespace with its anonymous ones, which a unit
    // merges into one, and the name.
    std::string identita;
    Genere genere;
    // A definition, not only a declaration (a class's body, a function's,
    // a variable that is not extern).
    bool definizione;
    // What an alias stands for: two sources may repeat the same alias.
    std::string testo;
    // The macro call that declares it, when a macro does (TEST_F(Suite, Caso)).
    std::string chiamata;
    int riga;
    // A function's parameters: how many a call passes at least and at most
    // (-1: any number), and the names in their types.
    int minimoArgomenti = 0;
    int massimoArgomenti = 0;
    std::vector<std::string> nomiParametri;
};

// A type or a variable (a parameter included) declared inside a function:
// it hides a name of the namespaces around the function.
struct Locale {
    std::string nome;
    std::string ambito;
    bool tipo;
    int riga;
};

// "using namespace <spazio>;" at namespace scope: it reaches what follows it
// in the unit, the sources after this one included.
struct UsoSpazio {
    std::string ambito;
    std::string spazio;
    int riga;
};

struct Macro {
    std::string nome;
    bool funzione;
    std::vector<std::string> parametri;
    std::vector<Token> corpo;
    int riga;
};

// The macros of the project, by name: a declaration that begins with a call
// of one is read in its expansion.
using TabellaMacro = std::map<std::string, Macro>;

struct LetturaSorgente {
    std::vector<Dichiarazione> dichiarazioni;
    std::vector<Locale> locali;
    std::vector<UsoSpazio> usi;
    // The files of #include "..." as written, the path from the project's root.
    std::vector<std::string> inclusioni;
};

// The macros a file defines and does not undefine, and its includes.
std::vector<Macro> MacroDefinite(const Lessico& lessico);
std::vector<std::string> Inclusioni(const Lessico& lessico);

// Reads what a file declares; `macro` are the project's macros.
LetturaSorgente LeggiSorgente(const Lessico& lessico, const TabellaMacro& macro);
