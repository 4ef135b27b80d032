#pragma once

#include <string>
#include <vector>

// The tokens of a C++ source as the name check reads them: comments left out,
// string and character literals whole (raw strings included), preprocessor
// lines apart, and the brackets paired.

enum class TipoToken { Identificatore, Numero, Letterale, Simbolo };

struct Token {
    TipoToken tipo;
    std::string testo;
    int riga;
};

// A preprocessor line with its continuations joined and its comments left
// out, without the '#': "include \"a/b.h\"", "define NOME(a) a + 1".
struct Direttiva {
    std::string testo;
    int riga;
};

struct Lessico {
    std::vector<Token> token;
    std::vector<Direttiva> direttive;
    // For each bracket ( [ {, the index of the one that closes it, and for
    // each closing one the index of the one it closes; -1 elsewhere and for a
    // bracket left unpaired.
    std::vector<long> coppia;
};

// Reads `testo`. The lines of an "#if 0" block are left out; every other
// branch of a conditional is read, as each may be compiled. A string or
// character literal ends at the end of its line at the latest, so that an
// apostrophe outside the code cannot swallow the rest of the file.
Lessico AnalizzaLessico(const std::string& testo);

// The tokens given, with their brackets paired: a macro's expansion.
Lessico LessicoDaToken(std::vector<Token> token);

// Whether `testo` is a C++ keyword (or one of Qt's, which read as keywords).
bool ParolaChiave(const std::string& testo);
