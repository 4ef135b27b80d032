#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

// The positional arguments of a benchmark: each a whole number from 1 up,
// in the order of `nomi`, each optional (its default stays in `valori`).
// Anything else (a word, 0, a negative number, one argument too many) prints
// the usage in Italian and answers false, so that a benchmark never runs on
// a size it did not understand.
inline bool LeggiArgomentiBench(int argc, char** argv, std::initializer_list<const char*> nomi,
                                std::vector<long>& valori)
{
    const std::vector<const char*> elenco(nomi);
    bool valido = argc - 1 <= static_cast<int>(elenco.size());
    for (int i = 1; valido && i < argc; ++i) {
        char* fine = nullptr;
        errno = 0;
        const long numero = std::strtol(argv[i], &fine, 10);
        valido = fine != argv[i] && *fine == '\0' && errno == 0 && numero >= 1;
        if (valido) valori[static_cast<size_t>(i - 1)] = numero;
    }
    if (valido) return true;
    std::string uso = std::string("Uso: ") + argv[0];
    for (size_t i = 0; i < elenco.size(); ++i)
        uso += std::string(" [") + elenco[i] + " = " + std::to_string(valori[i]) + "]";
    std::fprintf(stderr, "%s\nGli argomenti sono numeri interi da 1 in su, tutti facoltativi.\n", uso.c_str());
    return false;
}
