/*
 * Turns a list of tokens into the names a source declares. LeggiSorgente takes the quoted includes
 * and the macros from the preprocessor lines, then a Lettore walks the tokens and decides, at the
 * head of each declaration, whether it is a macro call, a linkage block, a namespace, a class, a
 * function or a simple declaration. Nested constructs are read by recursion on half-open index
 * ranges [a, b), with the namespace path passed down as an argument. A call of a project macro is
 * read by a second Lettore over the expanded tokens, which appends to the same result as the
 * first.
 */
#include "tools/controllanomi/letturasorgente.h"

#include "tools/controllanomi/scorritoken.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

// The reading follows the declarations at namespace scope, skips the bodies of
// classes (their members are not at namespace scope) but reads the functions
// they define, and looks inside every function for the types and variables it
// declares. It reads C++ as this project writes it, not every program the
// language allows: what it cannot place it leaves out.

namespace {

using Percorso = std::vector<std::string>;  // "" stands for an anonymous namespace

// Skips the anonymous parts, since their names are found from the namespace around: {"Mag", "",
// "Dati"} gives "Mag::Dati", and {""} gives "" like the global namespace.
std::string Ambito(const Percorso& percorso)
{
    std::string esito;
    for (const std::string& parte : percorso) {
        if (parte.empty()) continue;
        if (!esito.empty()) esito += "::";
        esito += parte;
    }
    return esito;
}

// Keeps the anonymous parts, so that names with the same Ambito can still be told apart: {"Mag",
// ""} gives "Mag::(anonimo)" here and "Mag" there.
std::string Identita(const Percorso& percorso)
{
    std::string esito;
    for (const std::string& parte : percorso) {
        if (!esito.empty()) esito += "::";
        esito += parte.empty() ? "(anonimo)" : parte;
    }
    return esito;
}

// GoogleTest's macros that define a test's class, <Suite>_<Caso>_Test.
bool MacroDiProva(const std::string& testo)
{
    return Contiene({"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P"}, testo);
}

// GoogleTest's macros that instantiate a suite under a prefix: they define
// functions and a variable named after the prefix and the suite.
bool MacroDiIstanza(const std::string& testo)
{
    return Contiene({"INSTANTIATE_TEST_SUITE_P", "INSTANTIATE_TEST_CASE_P", "INSTANTIATE_TYPED_TEST_SUITE_P",
                     "INSTANTIATE_TYPED_TEST_CASE_P"},
                    testo);
}

// Where a class or a function is defined: its names are recorded at namespace
// scope, as locals of a function, or not at all for a class's members.
enum class Luogo { Spazio, Membro, Locale };

// The methods that read a whole construct give back the index from which the caller goes on, so a
// loop over k moves forward only by what they return. What they find goes straight into m_esito.
class Lettore : public ScorriToken {
public:
    // `espansi`: the macros whose expansion is being read, which do not
    // expand again inside it, as the preprocessor's rule is.
    Lettore(const Lessico& lessico, const TabellaMacro& macro, LetturaSorgente& esito,
            std::set<std::string> espansi = {})
        : ScorriToken(lessico), m_macro(macro), m_esito(esito), m_espansi(std::move(espansi))
    {
    }

    // The declarations of tokens [a, b), in namespace `p`.
    void Spazio(size_t a, size_t b, const Percorso& p)
    {
        size_t k = a;
        while (k < b) {
            // A "}" met here closes nothing this range opened; stepping over it keeps the loop
            // moving.
            if (E(k, ";") || E(k, "}") || MacroSenzaArgomenti(k)) {
                ++k;
                continue;
            }
            // Tried before the general reading because a macro call need not end with ";" and
            // would otherwise be joined to the declaration after it. Chiamata has already moved k
            // when it gives true.
            if (Chiamata(k, b, p)) continue;
            // extern "C" { ... } opens no namespace, so its content is read with the same p.
            if (E(k, "extern") && Letterale(k + 1) && E(k + 2, "{")) {
                Spazio(k + 3, Chiusa(k + 2, b), p);
                k = Dopo(k + 2, b);
                continue;
            }
            const size_t testa = SaltaPrefissi(k, b);
            Apertura apertura = Apertura::Inizializzatore;
            const size_t e = FineDichiarazione(testa, b, apertura);
            // A declaration without a body ends at e. The last one of a range may have no ";",
            // hence the min.
            if (e >= b || !E(e, "{")) {
                Semplice(testa, std::min(e, b), p);
                k = e + 1;
                continue;
            }
            switch (apertura) {
            case Apertura::Spazio: k = SpazioAnnidato(testa, e, b, p); break;
            case Apertura::Classe: k = ClasseDefinita(testa, e, b, p, Luogo::Spazio); break;
            case Apertura::Funzione: k = FunzioneDefinita(testa, e, b, p, Luogo::Spazio); break;
            // A brace that opens none of the three kinds above is passed over whole, and nothing
            // is recorded.
            case Apertura::Inizializzatore: k = Dopo(e, b); break;
            }
        }
    }

private:
    // The reference given back points into the vector and holds only until the next name is added,
    // so it has to be used at once. For "Lim" in {"Mag", ""} the ambito is "Mag" and the identita
    // "Mag::(anonimo)::Lim"; at global scope the identita is the bare name, with no "::" before
    // it.
    Dichiarazione& Aggiungi(const std::string& nome, Genere genere, bool definizione, const Percorso& p, int riga,
                            std::string testo = {}, std::string chiamata = {})
    {
        const std::string identita = Identita(p);
        return m_esito.dichiarazioni.emplace_back(Dichiarazione{nome,
                                                                Ambito(p),
                                                                identita.empty() ? nome : identita + "::" + nome,
                                                                genere,
                                                                definizione,
                                                                std::move(testo),
                                                                std::move(chiamata),
                                                                riga,
                                                                0,
                                                                0,
                                                                {}});
    }

    // A function's parameters, in the parentheses at k: a parameter with a
    // default may be left out, a pack or "..." takes any number.
    void Parametri(size_t k, size_t b, Dichiarazione& d) const
    {
        // Example: (int a, int b = 1) gives minimum 1 and maximum 2; with ", ..." added the
        // minimum stays 1 and the maximum becomes -1.
        const size_t fine = Chiusa(k, b);
        int angoli = 0;
        bool vuoto = true;
        bool facoltativo = false;
        bool variadico = false;
        // Closes the parameter read so far. With nothing read it counts nothing, which is how "()"
        // gives 0 and 0.
        const auto chiudi = [&] {
            if (vuoto) return;
            ++d.massimoArgomenti;
            if (!facoltativo) ++d.minimoArgomenti;
            vuoto = true;
            facoltativo = false;
        };
        for (size_t j = k + 1; j < fine; ++j) {
            // A comma inside template arguments, as in std::map<int, int> m, does not end the
            // parameter; angoli counts how many of them are open.
            if (E(j, ",") && angoli == 0) {
                chiudi();
                continue;
            }
            if (E(j, "...")) variadico = facoltativo = true;
            if (E(j, "=") && angoli == 0) facoltativo = true;
            if (E(j, "<") && Nome(j - 1)) ++angoli;
            if (E(j, ">") && angoli > 0) --angoli;
            // Names are gathered only until the default value begins, as those in it say nothing
            // about the parameter's type.
            if (Nome(j) && !facoltativo) d.nomiParametri.push_back(m_t[j].testo);
            // A lone "void" just before the closing parenthesis means no parameters, whereas in
            // "void* p" it is part of a type and counts.
            if (!(E(j, "void") && j + 1 == fine)) vuoto = false;
            // Jumps over a nested group, so that the comma of a default such as f(1, 2) is not
            // taken for the end of a parameter.
            if (Fra(j, {"(", "[", "{"})) j = Chiusa(j, fine);
        }
        chiudi();
        // Replaces the count reached, while the minimum still holds the parameters that must be
        // passed.
        if (variadico) d.massimoArgomenti = -1;
    }

    // The scope recorded is the namespace around the function, not the function, because that is
    // where the names it may hide are.
    void AggiungiLocale(size_t k, const Percorso& p, bool tipo)
    {
        m_esito.locali.push_back({m_t[k].testo, Ambito(p), tipo, m_t[k].riga});
    }

    // Reads a macro call at the head of a declaration at k, and moves k past
    // what it reads.
    bool Chiamata(size_t& k, size_t b, const Percorso& p)
    {
        // The order of the branches counts: the last one records no name for the call, so a test
        // macro or a macro of the project that got that far would lose its declarations.
        if (!Id(k)) return false;
        const std::string& nome = m_t[k].testo;
        if ((MacroDiProva(nome) || MacroDiIstanza(nome)) && E(k + 1, "(")) {
            const std::vector<std::string> argomenti = Argomenti(k + 1, b);
            // TEST_F(Suite, Caso) is recorded as the type "Suite_Caso_Test". With fewer than two
            // arguments no name is recorded, but the call is still passed over.
            if (argomenti.size() >= 2 && MacroDiProva(nome)) {
                Aggiungi(argomenti[0] + '_' + argomenti[1] + "_Test", Genere::Tipo, true, p, m_t[k].riga, {},
                         nome + '(' + argomenti[0] + ", " + argomenti[1] + ')');
            } else if (argomenti.size() >= 2) {
                // INSTANTIATE_TEST_SUITE_P(Pre, Suite, ...) is recorded as the variable
                // "gtest_PreSuite_dummy_".
                Aggiungi("gtest_" + argomenti[0] + argomenti[1] + "_dummy_", Genere::Variabile, true, p, m_t[k].riga,
                         {}, nome + '(' + argomenti[0] + ", " + argomenti[1] + ", ...)");
            }
            k = CorpoDellaChiamata(Dopo(k + 1, b), b, p);
            return true;
        }
        const auto macro = m_macro.find(nome);
        // A function-like macro named without "(" is not a call, as in the preprocessor. The look
        // into m_espansi ends the recursion for a macro whose expansion begins with its own name.
        if (macro != m_macro.end() && m_espansi.count(nome) == 0 && (!macro->second.funzione || E(k + 1, "("))) {
            k = CorpoDellaChiamata(Espandi(macro->second, k, b, p), b, p);
            return true;
        }
        if (Maiuscolo(nome) && E(k + 1, "(")) {
            // A library's macro (Q_DECLARE_METATYPE(T)...): it names no new
            // name of this source.
            k = CorpoDellaChiamata(Dopo(k + 1, b), b, p);
            return true;
        }
        return false;
    }

    // The body a macro call may have (TEST(...) { ... }) at k: its locals.
    size_t CorpoDellaChiamata(size_t k, size_t b, const Percorso& p)
    {
        // Without a body k comes back unchanged, and a ";" after the call is left to the caller's
        // loop.
        if (!E(k, "{")) return k;
        Locali(k + 1, Chiusa(k, b), Contesto::Blocco, p);
        return Dopo(k, b);
    }

    // Reads the call of `macro` at k in its expansion, each of its tokens on
    // the call's line, and gives the token after the call.
    size_t Espandi(const Macro& macro, size_t k, size_t b, const Percorso& p)
    {
        std::vector<std::vector<Token>> argomenti;
        size_t resto = k + 1;
        if (macro.funzione) {
            const size_t fine = Chiusa(k + 1, b);
            // The first argument exists even when the parentheses are empty, so F() passes one
            // empty argument, not none.
            argomenti.emplace_back();
            for (size_t j = k + 2; j < fine; ++j) {
                if (E(j, ",")) {
                    argomenti.emplace_back();
                    continue;
                }
                // A bracketed group is copied whole, so the commas inside it do not split: F(a,
                // g(b, c)) has two arguments, "a" and "g(b, c)".
                const size_t da = j;
                if (Fra(j, {"(", "[", "{"})) j = Chiusa(j, fine);
                for (size_t x = da; x <= j && x < fine; ++x) argomenti.back().push_back(m_t[x]);
            }
            resto = std::min(fine + 1, b);
        }
        std::vector<Token> espansione;
        for (size_t j = 0; j < macro.corpo.size(); ++j) {
            const Token& t = macro.corpo[j];
            // Glues the right operand's text to the last token already written: with X standing
            // for Dati, "X ## Tipo" becomes the single token "DatiTipo". The pre-increment
            // consumes the right operand, so it is not written a second time.
            if (t.testo == "##" && !espansione.empty() && j + 1 < macro.corpo.size()) {
                espansione.back().testo += Sostituito(macro, argomenti, macro.corpo[++j]);
                continue;
            }
            if (t.testo == "#" && j + 1 < macro.corpo.size()) {
                espansione.push_back(
                    {TipoToken::Letterale, '"' + Sostituito(macro, argomenti, macro.corpo[++j]) + '"', 0});
                continue;
            }
            bool parametro = false;
            for (size_t n = 0; n < macro.parametri.size(); ++n) {
                // "..." takes every argument from its position on, with the commas put back: for
                // parameters (a, ...) the call F(1, 2, 3) turns __VA_ARGS__ into "2, 3". A named
                // parameter takes just its own argument, and one for which the call passes nothing
                // disappears from the expansion.
                const bool variadico = macro.parametri[n] == "..." && t.testo == "__VA_ARGS__";
                if (t.testo != macro.parametri[n] && !variadico) continue;
                parametro = true;
                for (size_t a = n; a < argomenti.size() && (a == n || variadico); ++a) {
                    if (a > n) espansione.push_back({TipoToken::Simbolo, ",", 0});
                    espansione.insert(espansione.end(), argomenti[a].begin(), argomenti[a].end());
                }
            }
            if (!parametro) espansione.push_back(t);
        }
        // A name found in the expansion is thus reported where the macro is called, not where it
        // is defined.
        for (Token& t : espansione) t.riga = m_t[k].riga;
        const Lessico espanso = LessicoDaToken(std::move(espansione));
        // The set is copied, not changed: the macro is barred only inside its own expansion, and
        // this reader can expand it again at a later call.
        std::set<std::string> espansi = m_espansi;
        espansi.insert(macro.nome);
        Lettore(espanso, m_macro, m_esito, std::move(espansi)).Spazio(0, espanso.token.size(), p);
        return resto;
    }

    // A token of a macro's body as its call writes it, for # and ##.
    static std::string Sostituito(const Macro& macro, const std::vector<std::vector<Token>>& argomenti, const Token& t)
    {
        // Gives the argument's tokens as one text without spaces; a token that is no parameter
        // stands for itself.
        for (size_t n = 0; n < macro.parametri.size() && n < argomenti.size(); ++n) {
            if (macro.parametri[n] != t.testo) continue;
            std::string esito;
            for (const Token& a : argomenti[n]) esito += a.testo;
            return esito;
        }
        return t.testo;
    }

    // namespace A::B { ... } or namespace { ... }, its "{" at e.
    size_t SpazioAnnidato(size_t testa, size_t e, size_t b, const Percorso& p)
    {
        Percorso interno = p;
        // The head is either "namespace" or "inline namespace", hence one or two tokens to pass.
        size_t j = SaltaPrefissi(testa + (E(testa, "inline") ? 2 : 1), e);
        bool anonimo = true;
        while (j < e) {
            if (E(j, "inline")) {
                ++j;
                continue;
            }
            // Each name is recorded in the path built so far, then added to it: for "namespace
            // A::B", A is declared in p and B in p::A.
            if (Nome(j)) {
                Aggiungi(m_t[j].testo, Genere::Spazio, true, interno, m_t[j].riga);
                interno.push_back(m_t[j].testo);
                anonimo = false;
            }
            ++j;
        }
        // The empty part stands for the anonymous namespace: Ambito leaves it out and Identita
        // writes it as "(anonimo)".
        if (anonimo) interno.emplace_back();
        Spazio(e + 1, Chiusa(e, b), interno);
        return Dopo(e, b);
    }

    // A class, struct, union or enum defined with its body at e, and the
    // declarators after the body ("} kNome;").
    size_t ClasseDefinita(size_t testa, size_t e, size_t b, const Percorso& p, Luogo luogo)
    {
        // In "typedef struct Punto { ... } P;" the keyword is one token further on; Punto is
        // recorded as a type and P as an alias.
        const bool alias = E(testa, "typedef");
        const size_t chiave = alias ? testa + 1 : testa;
        const bool enumerazione = E(chiave, "enum");
        const bool conAmbito = enumerazione && Fra(chiave + 1, {"class", "struct"});
        const size_t j = SaltaPrefissi(chiave + (conAmbito ? 2 : 1), e);
        const size_t chiusa = Chiusa(e, b);
        // A name followed by "::" or "<" belongs to a class declared elsewhere, as in "struct A::B
        // {", or to a specialisation, as in "struct H<int> {", so neither adds a new name.
        if (Nome(j) && !E(j + 1, "::") && !E(j + 1, "<")) {
            if (luogo == Luogo::Spazio) Aggiungi(m_t[j].testo, Genere::Tipo, true, p, m_t[j].riga);
            if (luogo == Luogo::Locale) AggiungiLocale(j, p, true);
        }
        if (enumerazione) {
            // Only an unscoped enum puts its enumerators in the namespace around it; those of an
            // enum class are reached through its name and stay out.
            if (!conAmbito && luogo == Luogo::Spazio) Enumeratori(e + 1, chiusa, p);
        } else {
            Classe(e + 1, chiusa, p);
        }
        // Looks for the ";" that ends the declarators, jumping over bracketed groups so that a ";"
        // inside an initializer's braces does not stop it early.
        size_t fine = std::min(chiusa + 1, b);
        while (fine < b && !E(fine, ";")) fine = Fra(fine, {"(", "[", "{"}) ? Dopo(fine, b) : fine + 1;
        for (size_t n : NomiDeiDichiaratori(std::min(chiusa + 1, b), fine)) {
            if (luogo == Luogo::Spazio) {
                Aggiungi(m_t[n].testo, alias ? Genere::Alias : Genere::Variabile, true, p, m_t[n].riga,
                         alias ? Unisci(testa, fine, " ") : std::string());
            }
            if (luogo == Luogo::Locale) AggiungiLocale(n, p, alias);
        }
        return std::min(fine + 1, b);
    }

    // A function defined with its body at e: its name, then its parameters
    // and its body's locals.
    size_t FunzioneDefinita(size_t testa, size_t e, size_t b, const Percorso& p, Luogo luogo)
    {
        const Dichiaratore d = Funzione(testa, e);
        // A member defined outside its class, such as Dati::Leggi, adds no name at namespace
        // scope. Its parameters and body are read all the same, since what they declare counts as
        // local.
        if (luogo == Luogo::Spazio && !d.qualificato && d.nome != kNessuno) {
            Parametri(d.parentesi, e, Aggiungi(m_t[d.nome].testo, Genere::Funzione, true, p, m_t[d.nome].riga));
        }
        if (d.parentesi != kNessuno && d.parentesi < e)
            Locali(d.parentesi + 1, Chiusa(d.parentesi, e), Contesto::Parametri, p);
        Locali(e + 1, Chiusa(e, b), Contesto::Blocco, p);
        return Dopo(e, b);
    }

    // A name counts only at the start or right after a comma: "A = B, C" gives A and C, not B.
    // Groups are jumped over, or the X of "A = f(1, X)" would pass for an enumerator.
    void Enumeratori(size_t a, size_t b, const Percorso& p)
    {
        for (size_t k = a; k < b; ++k) {
            if (Fra(k, {"(", "[", "{"})) {
                k = Chiusa(k, b);
                continue;
            }
            if (Nome(k) && (k == a || E(k - 1, ","))) Aggiungi(m_t[k].testo, Genere::Enumeratore, true, p, m_t[k].riga);
        }
    }

    // A declaration that ends with ";", from `testa` (past its prefixes) to `fine`.
    void Semplice(size_t testa, size_t fine, const Percorso& p)
    {
        // An explicit instantiation, "template class V<int>;" or its extern form, concerns a
        // template that is already declared and adds no name.
        if (testa >= fine || Fra(testa, {"template", "static_assert", "friend"})) return;
        if (E(testa, "extern") && E(testa + 1, "template")) return;
        const int riga = m_t[testa].riga;
        if (E(testa, "using")) {
            if (E(testa + 1, "namespace")) {
                std::string spazio = Unisci(testa + 2, fine);
                // "using namespace ::Mag" and "using namespace Mag" are both recorded as "Mag".
                if (spazio.rfind("::", 0) == 0) spazio.erase(0, 2);
                m_esito.usi.push_back({Ambito(p), spazio, riga});
            } else if (Nome(testa + 1) && E(testa + 2, "=")) {
                Aggiungi(m_t[testa + 1].testo, Genere::Alias, true, p, riga, Unisci(testa + 3, fine, " "));
            } else if (Nome(fine - 1)) {
                // "using Mag::Dati;" brings in its last name, so Dati is recorded with the whole
                // qualified name as its text.
                Aggiungi(m_t[fine - 1].testo, Genere::Alias, true, p, riga, Unisci(testa + 1, fine, " "));
            }
            return;
        }
        if (E(testa, "namespace") && Nome(testa + 1) && E(testa + 2, "=")) {
            Aggiungi(m_t[testa + 1].testo, Genere::AliasSpazio, true, p, riga, Unisci(testa + 3, fine));
            return;
        }
        if (E(testa, "typedef")) {
            // One record for each declarator: "typedef int A, *B;" gives A and B, both with the
            // text of the whole declaration.
            for (size_t n : NomiDeiDichiaratori(testa + 1, fine)) {
                Aggiungi(m_t[n].testo, Genere::Alias, true, p, riga, Unisci(testa + 1, fine, " "));
            }
            return;
        }
        const size_t inizio = E(testa, "extern") && Letterale(testa + 1) ? testa + 2 : testa;
        if (TestaClasse(inizio, fine)) {
            const size_t nome = SaltaPrefissi(inizio + (Fra(inizio + 1, {"class", "struct"}) ? 2 : 1), fine);
            // Only a declaration without a body gets here: the name comes last, as in "class
            // Dati;", or is followed by the enum's underlying type, as in "enum class E : int;".
            // Hence the false for definizione.
            if (Nome(nome) && (nome + 1 == fine || E(nome + 1, ":"))) {
                Aggiungi(m_t[nome].testo, Genere::Tipo, false, p, m_t[nome].riga);
            }
            return;
        }
        bool esterno = false;
        // "extern" is looked for among the tokens before the first name, as in "extern const int
        // kMax;".
        for (size_t k = inizio; k < fine && !Nome(k); ++k) esterno = esterno || E(k, "extern");
        const Dichiaratore d = Funzione(inizio, fine);
        if (d.trovato) {
            if (d.qualificato || d.nome == kNessuno) return;
            // A variable initialised in parentheses reads as a function's
            // declaration: a literal among its arguments tells it apart.
            bool letterale = false;
            for (size_t k = d.parentesi; k < Chiusa(d.parentesi, fine); ++k) {
                letterale = letterale || m_t[k].tipo == TipoToken::Letterale || m_t[k].tipo == TipoToken::Numero;
            }
            Dichiarazione& dichiarata = Aggiungi(m_t[d.nome].testo, letterale ? Genere::Variabile : Genere::Funzione,
                                                 letterale, p, m_t[d.nome].riga);
            if (!letterale) Parametri(d.parentesi, fine, dichiarata);
            return;
        }
        // What is neither a class nor a function declares variables, one for each declarator: "int
        // a, *b;" gives a and b. They are definitions unless "extern" was found.
        for (size_t n : NomiDeiDichiaratori(inizio, fine)) {
            Aggiungi(m_t[n].testo, Genere::Variabile, !esterno, p, m_t[n].riga);
        }
        // The lambdas of its initializers.
        Locali(inizio, fine, Contesto::Altro, p);
    }

    // The members of a class, [a, b): only what the functions it defines
    // declare inside them.
    void Classe(size_t a, size_t b, const Percorso& p)
    {
        size_t k = a;
        while (k < b) {
            if (E(k, ";") || MacroSenzaArgomenti(k)) {
                ++k;
                continue;
            }
            // Goes on to the ":" because a label may have two words, as in "public slots:".
            if (Fra(k, {"public", "private", "protected", "signals", "slots", "Q_SIGNALS", "Q_SLOTS"})) {
                while (k < b && !E(k, ":") && !E(k, ";")) ++k;
                ++k;
                continue;
            }
            // Inside a class such a call is passed over without being expanded, since the members
            // it may declare would not be recorded anyway.
            if (Id(k) && Maiuscolo(m_t[k].testo) && E(k + 1, "(")) {
                k = Dopo(k + 1, b);
                continue;
            }
            const size_t testa = SaltaPrefissi(k, b);
            Apertura apertura = Apertura::Inizializzatore;
            const size_t e = FineDichiarazione(testa, b, apertura);
            if (e >= b || !E(e, "{")) {
                // The member's own name is not recorded; its tokens are read only for what a
                // lambda in its initializer declares.
                Locali(testa, std::min(e, b), Contesto::Altro, p);
                k = e + 1;
            } else if (apertura == Apertura::Classe) {
                k = ClasseDefinita(testa, e, b, p, Luogo::Membro);
            } else if (apertura == Apertura::Funzione) {
                k = FunzioneDefinita(testa, e, b, p, Luogo::Membro);
            } else {
                k = Dopo(e, b);
            }
        }
    }

    // What the tokens [a, b) declare inside a function: its local types and
    // variables, its lambdas' parameters. `contesto` is what [a, b) is.
    void Locali(size_t a, size_t b, Contesto contesto, const Percorso& p)
    {
        // One level for each open bracket, on top of the one for the range itself. `parola` keeps
        // the keyword before a condition, which DichiarazioneLocale takes together with the
        // context to judge a name.
        struct Livello {
            Contesto contesto;
            std::string parola;
        };
        std::vector<Livello> pila{{contesto, {}}};
        for (size_t k = a; k < b; ++k) {
            const Livello cima = pila.back();
            if (E(k, "{")) {
                // The brace alone does not tell a local class from a block, so the reading goes
                // back to the start of the statement.
                const size_t inizio = SaltaPrefissi(InizioIstruzione(k, a), k);
                if (cima.contesto == Contesto::Blocco
                    && (TestaClasse(inizio, k + 1) || (E(inizio, "typedef") && TestaClasse(inizio + 1, k + 1)))) {
                    ClasseDefinita(inizio, k, b, p, Luogo::Locale);
                    // Lands on the "}", which the loop then steps past. No level was pushed for
                    // this class, so letting its "}" through the closing branch would pop the
                    // level of the block around it.
                    k = Chiusa(k, b);
                    continue;
                }
                pila.push_back({ApreBlocco(k) ? Contesto::Blocco : Contesto::Altro, {}});
                continue;
            }
            if (E(k, "(")) {
                // A "(" after "]" opens a lambda's parameters. The test on k guards the unsigned k
                // - 1 at the first token.
                if (k > 0 && E(k - 1, "]")) {
                    pila.push_back({Contesto::Parametri, {}});
                } else if (k > 0 && Fra(k - 1, {"for", "if", "while", "switch", "catch"})) {
                    pila.push_back({Contesto::Condizione, m_t[k - 1].testo});
                } else {
                    pila.push_back({Contesto::Altro, {}});
                }
                continue;
            }
            if (E(k, "[")) {
                // "auto [chiave, valore]" declares two locals. The level is pushed for these
                // brackets as for others, so that the "]" has its own level to pop.
                if (cima.contesto != Contesto::Altro && Strutturata(k)) {
                    for (size_t j = k + 1; j < Chiusa(k, b); ++j) {
                        if (Nome(j) && Fra(j + 1, {",", "]"})) AggiungiLocale(j, p, false);
                    }
                }
                pila.push_back({Contesto::Altro, {}});
                continue;
            }
            if (Fra(k, {")", "]", "}"})) {
                // The lowest level is never popped, so pila.back() stays valid even when a closing
                // bracket has no partner.
                if (pila.size() > 1) pila.pop_back();
                continue;
            }
            if (cima.contesto == Contesto::Blocco && E(k, "using") && Nome(k + 1) && E(k + 2, "=")) {
                AggiungiLocale(k + 1, p, true);
                continue;
            }
            if (cima.contesto == Contesto::Blocco && E(k, "typedef")) {
                // The whole typedef is consumed here and k ends on its ";", so that its tokens are
                // not tested again as variables.
                size_t fine = k;
                while (fine < b && !E(fine, ";")) fine = Fra(fine, {"(", "[", "{"}) ? Dopo(fine, b) : fine + 1;
                for (size_t n : NomiDeiDichiaratori(k + 1, fine)) AggiungiLocale(n, p, true);
                k = fine;
                continue;
            }
            if (Nome(k) && DichiarazioneLocale(k, cima.contesto, cima.parola)) AggiungiLocale(k, p, false);
        }
    }

    // Held by reference: the table and the result must outlive the reader, and the reader of an
    // expansion shares both with the one that started it.
    const TabellaMacro& m_macro;
    LetturaSorgente& m_esito;
    const std::set<std::string> m_espansi;
};

// The directive's words after its first one ("define", "include"...), or
// nothing when it is another.
bool DopoLaParola(const std::string& testo, std::string_view parola, std::string& resto)
{
    // `parola` must be a whole word: "include_next" does not pass for "include". `resto` is
    // written only on success and loses its leading blanks, so "define  NOME 1" gives "NOME 1".
    if (testo.compare(0, parola.size(), parola) != 0) return false;
    if (testo.size() > parola.size() && !std::isspace(static_cast<unsigned char>(testo[parola.size()]))) return false;
    resto = testo.substr(parola.size());
    resto.erase(0, resto.find_first_not_of(" \t"));
    return true;
}

}  // namespace

// The directives are applied in file order, so the result is the state at the end of the file: a
// macro defined, undefined and defined again is there once, with its last definition.
std::vector<Macro> MacroDefinite(const Lessico& lessico)
{
    std::vector<Macro> esito;
    for (const Direttiva& d : lessico.direttive) {
        std::string resto;
        if (DopoLaParola(d.testo, "undef", resto)) {
            const std::string nome = resto.substr(0, resto.find_first_of(" \t"));
            std::erase_if(esito, [&nome](const Macro& m) { return m.nome == nome; });
            continue;
        }
        if (!DopoLaParola(d.testo, "define", resto)) continue;
        size_t fine = 0;
        while (fine < resto.size() && (std::isalnum(static_cast<unsigned char>(resto[fine])) || resto[fine] == '_')) {
            ++fine;
        }
        if (fine == 0) continue;
        // The "(" must touch the name, as the preprocessor requires: "F(a) a" is function-like,
        // while "F (a)" is a plain macro whose body is "(a)".
        Macro macro{resto.substr(0, fine), fine < resto.size() && resto[fine] == '(', {}, {}, d.riga};
        std::string corpo = resto.substr(fine);
        if (macro.funzione) {
            const size_t chiusa = corpo.find(')');
            // A parameter list that never closes leaves nothing reliable to read, so the directive
            // is dropped.
            if (chiusa == std::string::npos) continue;
            std::string parametro;
            // For "(a, b) a + b" the closing parenthesis is at 5 and the four characters from 1,
            // "a, b", give the parameters a and b. A "..." is kept as a parameter with that name,
            // which is what Espandi looks for.
            for (char c : corpo.substr(1, chiusa - 1)) {
                if (c == ',') {
                    macro.parametri.push_back(parametro);
                    parametro.clear();
                } else if (!std::isspace(static_cast<unsigned char>(c))) {
                    parametro += c;
                }
            }
            // The last parameter has no comma after it; with "()" it is empty and is not added.
            if (!parametro.empty()) macro.parametri.push_back(parametro);
            corpo = corpo.substr(chiusa + 1);
        }
        macro.corpo = AnalizzaLessico(corpo).token;
        // A new definition replaces the earlier one, so each name appears at most once.
        std::erase_if(esito, [&macro](const Macro& m) { return m.nome == macro.nome; });
        esito.push_back(std::move(macro));
    }
    return esito;
}

std::vector<std::string> Inclusioni(const Lessico& lessico)
{
    std::vector<std::string> esito;
    for (const Direttiva& d : lessico.direttive) {
        std::string resto;
        // Only the quoted form is taken; <vector> and the like are left out. The emptiness test
        // has to come before resto[0] is compared.
        if (!DopoLaParola(d.testo, "include", resto) || resto.empty() || resto[0] != '"') continue;
        const size_t chiusa = resto.find('"', 1);
        if (chiusa != std::string::npos) esito.push_back(resto.substr(1, chiusa - 1));
    }
    return esito;
}

LetturaSorgente LeggiSorgente(const Lessico& lessico, const TabellaMacro& macro)
{
    LetturaSorgente esito;
    esito.inclusioni = Inclusioni(lessico);
    for (const Macro& m : MacroDefinite(lessico)) {
        // The "#define " in the identita keeps a macro apart from a C++ entity with the same name,
        // since no namespace path can produce it.
        esito.dichiarazioni.push_back({m.nome, {}, "#define " + m.nome, Genere::Macro, true, {}, {}, m.riga, 0, 0, {}});
    }
    // The empty path is the global namespace. The table passed on is the whole project's, so a
    // call can be expanded even when its macro is defined in another file.
    Lettore(lessico, macro, esito).Spazio(0, lessico.token.size(), {});
    return esito;
}
