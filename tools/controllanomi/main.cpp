#include "tools/controllanomi/controllanomi.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

// Checks that the sources each target compiles in batches keep their names to
// themselves (tools/controllanomi/controllanomi.h). The build runs it on the
// list CMake writes, and fails when it finds a clash.
//
//   cardello-controllanomi --radice <folder> --elenco <file> [--dipendenze <file> --segno <file>]
//
// The list has a line "<target><TAB><source's path>" for each source a target
// compiles in batches. With --dipendenze it writes the files it read as the
// dependencies of --segno, so that the build runs it again when one changes.

namespace {

const char* const kUso =
    "Uso: cardello-controllanomi --radice <cartella> --elenco <file> [--dipendenze <file> --segno <file>]\n";

std::optional<std::string> Leggi(const std::string& percorso)
{
    std::ifstream file(percorso, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream testo;
    testo << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return testo.str();
}

// A path the way make's dependency files write it: spaces escaped.
std::string PerDipendenze(const std::string& percorso)
{
    std::string esito;
    for (char c : percorso) {
        if (c == ' ' || c == '#' || c == '\\') esito += '\\';
        if (c == '$') esito += '$';
        esito += c;
    }
    return esito;
}

}  // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> opzioni;
    for (int i = 1; i + 1 < argc; i += 2) opzioni[argv[i]] = argv[i + 1];
    const bool conDipendenze = opzioni.count("--dipendenze") > 0;
    if (argc % 2 == 0 || opzioni.count("--radice") == 0 || opzioni.count("--elenco") == 0
        || conDipendenze != (opzioni.count("--segno") > 0) || opzioni.size() != (conDipendenze ? 4u : 2u)) {
        std::fputs(kUso, stderr);
        return 2;
    }
    const std::string radice = opzioni["--radice"];
    const std::optional<std::string> elenco = Leggi(opzioni["--elenco"]);
    if (!elenco) {
        std::fprintf(stderr, "cardello-controllanomi: impossibile leggere l'elenco dei sorgenti %s\n",
                     opzioni["--elenco"].c_str());
        return 1;
    }

    // The targets in the list's order, their sources by path from the root.
    std::vector<Bersaglio> bersagli;
    std::istringstream righe(*elenco);
    std::string riga;
    while (std::getline(righe, riga)) {
        if (riga.empty()) continue;
        const size_t tab = riga.find('\t');
        if (tab == std::string::npos) {
            std::fprintf(stderr, "cardello-controllanomi: riga dell'elenco senza bersaglio: %s\n", riga.c_str());
            return 1;
        }
        std::string sorgente = riga.substr(tab + 1);
        if (sorgente.rfind(radice + '/', 0) == 0) sorgente.erase(0, radice.size() + 1);
        const std::string nome = riga.substr(0, tab);
        if (bersagli.empty() || bersagli.back().nome != nome) bersagli.push_back({nome, {}});
        bersagli.back().sorgenti.push_back(sorgente);
    }

    const auto assoluto = [&radice](const std::string& percorso) {
        return percorso.rfind('/', 0) == 0 ? percorso : radice + '/' + percorso;
    };
    const EsitoControllo esito = ControllaNomi(bersagli, [&](const std::string& p) { return Leggi(assoluto(p)); });

    for (const std::string& mancante : esito.mancanti) {
        std::fprintf(stderr, "cardello-controllanomi: impossibile leggere il sorgente %s\n", mancante.c_str());
    }
    if (!esito.conflitti.empty()) {
        std::fputs("Nomi in conflitto fra sorgenti che un bersaglio compila a lotti:\n", stderr);
        for (const std::string& conflitto : esito.conflitti) std::fprintf(stderr, "  %s\n", conflitto.c_str());
        std::fputs(
            "In un lotto i sorgenti sono un'unica unità di compilazione: ogni sorgente deve avere nomi propri\n"
            "nel suo bersaglio (CONTRIBUTING.md, \"Build time\"). Rinominare uno dei due.\n",
            stderr);
    }
    if (!esito.mancanti.empty() || !esito.conflitti.empty()) return 1;

    if (conDipendenze) {
        std::ofstream dipendenze(opzioni["--dipendenze"], std::ios::trunc);
        dipendenze << PerDipendenze(opzioni["--segno"]) << ':';
        for (const std::string& letto : esito.letti) dipendenze << " \\\n  " << PerDipendenze(assoluto(letto));
        dipendenze << '\n';
        if (!dipendenze.flush()) {
            std::fprintf(stderr, "cardello-controllanomi: impossibile scrivere %s\n", opzioni["--dipendenze"].c_str());
            return 1;
        }
    }
    return 0;
}
