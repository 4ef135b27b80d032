/*
 * Answers questions about a file's tokens by index, over half-open ranges [a, b), without changing
 * them. Forward walks jump over a bracketed group through the pair table, where an unpaired
 * bracket counts as closing at b, so malformed input ends a walk instead of looping.
 * FineDichiarazione finds where a declaration ends and asks TipoApertura about each brace it
 * meets, which in turn relies on TestaClasse and Funzione. Local names are read backwards:
 * DichiarazioneLocale looks at the token after the name, then has TipoPrima step over the type
 * before it.
 */
#include "tools/controllanomi/scorritoken.h"

#include <cctype>

namespace {

// The keywords that name a type, or a part of one (unsigned long).
bool TipoPredefinito(const std::string& testo)
{
    return Contiene({"auto", "bool", "char", "char8_t", "char16_t", "char32_t", "double", "float", "int", "long",
                     "short", "signed", "unsigned", "void", "wchar_t"},
                    testo);
}

}  // namespace

bool Contiene(std::initializer_list<std::string_view> parole, const std::string& testo)
{
    for (std::string_view parola : parole) {
        if (parola == testo) return true;
    }
    return false;
}

bool Maiuscolo(const std::string& testo)
{
    // A single capital, such as a template parameter T, is no macro. The casts are needed because
    // isupper and isdigit are undefined for negative char values, as the bytes of accented letters
    // can be.
    if (testo.size() < 2 || !(std::isupper(static_cast<unsigned char>(testo[0])) || testo[0] == '_')) return false;
    for (char c : testo) {
        if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_')) {
            return false;
        }
    }
    return true;
}

// `apertura` is written only when a brace is met: a declaration that ends at ";" without one
// leaves the caller's value there.
size_t ScorriToken::FineDichiarazione(size_t testa, size_t b, Apertura& apertura) const
{
    size_t e = testa;
    bool uguale = false;
    while (e < b) {
        // Groups are skipped whole, so the "=" of a default argument does not set `uguale` and
        // make the function's body look like an initializer.
        if (E(e, "(") || E(e, "[")) {
            e = Dopo(e, b);
            continue;
        }
        if (E(e, ";") || E(e, "}")) break;
        if (E(e, "=") && !E(e - 1, "operator")) uguale = true;
        if (E(e, "{")) {
            apertura = TipoApertura(testa, e, uguale);
            // In "int a{1}, b = 2;" the brace is an initializer, so the walk resumes after "}" and
            // ends at the ";". For a body it stops on the "{" itself.
            if (apertura != Apertura::Inizializzatore) break;
            e = Dopo(e, b);
            continue;
        }
        ++e;
    }
    return e;
}

bool ScorriToken::Fra(size_t k, std::initializer_list<std::string_view> testi) const
{
    return k < m_t.size() && Contiene(testi, m_t[k].testo);
}

bool ScorriToken::MacroSenzaArgomenti(size_t k) const
{
    return Id(k) && Maiuscolo(m_t[k].testo) && (k + 1 == m_t.size() || m_t[k + 1].riga > m_t[k].riga);
}

// Unlike E and Fra this does not check k against the end, so k must be a token that exists.
size_t ScorriToken::Chiusa(size_t k, size_t b) const
{
    const long c = m_l.coppia[k];
    return c < 0 ? b : std::min(static_cast<size_t>(c), b);
}

size_t ScorriToken::SaltaAngoli(size_t k, size_t b) const
{
    int profondita = 0;
    while (k < b) {
        if (Fra(k, {"(", "[", "{"})) {
            k = Dopo(k, b);
            continue;
        }
        // A ";" outside brackets means the "<" was a comparison or was never closed: stopping here
        // keeps the walk inside the statement.
        if (E(k, ";")) return k;
        if (E(k, "<")) ++profondita;
        // In "< A < B > , C >" the depth goes 1, 2, 1, 0, and the token after the last ">" is
        // returned.
        if (E(k, ">") && --profondita == 0) return k + 1;
        ++k;
    }
    return b;
}

size_t ScorriToken::SaltaPrefissi(size_t k, size_t b) const
{
    while (k < b) {
        if (E(k, "template") && E(k + 1, "<")) {
            k = SaltaAngoli(k + 1, b);
        } else if (E(k, "[") && E(k + 1, "[")) {
            k = Dopo(k, b);
        } else if (Fra(k, {"alignas", "__attribute__", "__declspec"}) && E(k + 1, "(")) {
            k = Dopo(k + 1, b);
        } else {
            return k;
        }
    }
    return k;
}

std::string ScorriToken::Unisci(size_t a, size_t b, const char* separatore) const
{
    std::string esito;
    for (size_t k = a; k < b && k < m_t.size(); ++k) {
        if (k > a) esito += separatore;
        esito += m_t[k].testo;
    }
    return esito;
}

bool ScorriToken::TestaClasse(size_t k, size_t b) const
{
    if (!Fra(k, {"class", "struct", "union", "enum"})) return false;
    size_t j = k + 1;
    if (E(k, "enum") && Fra(j, {"class", "struct"})) ++j;
    j = SaltaPrefissi(j, b);
    if (Nome(j)) {
        ++j;
        while (E(j, "::") && Nome(j + 1)) j += 2;
        if (E(j, "<")) j = SaltaAngoli(j, b);
    }
    // In "struct X f()" the token after the name is f, so this is no head of a class. When b is
    // the position of the "{", that brace is still seen, since Fra is bounded by the end of the
    // file and not by b.
    return Fra(j, {"{", ":", "final", ";"});
}

Dichiaratore ScorriToken::Funzione(size_t a, size_t b) const
{
    Dichiaratore d;
    int angoli = 0;
    for (size_t k = a; k < b; ++k) {
        if (E(k, "[")) {
            k = Chiusa(k, b);
            continue;
        }
        // An initializer begins here, and parentheses inside it are calls. Within angle brackets
        // "=" and "{" belong to template arguments and do not end the search.
        if ((E(k, "=") || E(k, "{")) && angoli == 0) return d;
        if (E(k, "<") && k > a && Nome(k - 1)) ++angoli;
        if (E(k, ">") && angoli > 0) --angoli;
        if (!E(k, "(")) continue;
        // Skips the parentheses in "std::function<void(int)> f(...)", so that f is found and not
        // void. With k == a there is no token of the range before the parenthesis to be a name.
        if (angoli > 0 || k == a) {
            k = Chiusa(k, b);
            continue;
        }
        const size_t prima = k - 1;
        if (Id(prima)
            && Fra(prima, {"decltype", "noexcept", "alignas", "__attribute__", "__declspec", "sizeof", "alignof",
                           "throw", "requires", "static_assert"})) {
            k = Chiusa(k, b);
            continue;
        }
        // The symbol may be one token, as in "operator+(", or two, as in "operator[](", hence the
        // look up to three tokens back. For "operator()(" the first pair is part of the name and
        // the parameters start after it. `nome` stays kNessuno.
        if (E(prima, "operator") || (prima > a && E(prima - 1, "operator"))
            || (prima > a + 1 && E(prima - 2, "operator"))) {
            d.trovato = true;
            d.qualificato = true;
            d.parentesi = E(prima, "operator") ? Dopo(k, b) : k;
            return d;
        }
        if (E(prima, ">")) {
            d.trovato = true;
            d.qualificato = true;
            d.parentesi = k;
            return d;
        }
        // In "void (*f)(int)" one parenthesis follows a keyword and the other a ")", so both are
        // skipped and a pointer to function is not taken for a function.
        if (!Nome(prima)) {
            k = Chiusa(k, b);
            continue;
        }
        d.trovato = true;
        d.nome = prima;
        d.parentesi = k;
        d.qualificato = prima > a && (E(prima - 1, "::") || E(prima - 1, "~"));
        return d;
    }
    return d;
}

// The order of the tests matters: after an "=" a brace is an initializer whatever the head looks
// like, and a class head is ruled out before a function is looked for.
Apertura ScorriToken::TipoApertura(size_t testa, size_t e, bool uguale) const
{
    if (E(testa, "namespace") || (E(testa, "inline") && E(testa + 1, "namespace"))) return Apertura::Spazio;
    if (uguale) return Apertura::Inizializzatore;
    if (TestaClasse(testa, e) || (E(testa, "typedef") && TestaClasse(testa + 1, e))) return Apertura::Classe;
    const Dichiaratore d = Funzione(testa, e);
    if (!d.trovato) return Apertura::Inizializzatore;
    // A constructor's member initializers (": a(x), b{y} {"): a brace
    // after a member's name or a base's type is its initializer.
    const size_t dopo = Dopo(d.parentesi, e);
    // For "A() : a(x), b{y} {" the first brace follows the name b and is an initializer.
    // FineDichiarazione then asks again at the second, which follows "}", and gets Funzione.
    for (size_t k = dopo; k < e; ++k) {
        if (E(k, "(") || E(k, "{")) k = Chiusa(k, e);
        if (E(k, ":") && (Nome(e - 1) || E(e - 1, ">"))) return Apertura::Inizializzatore;
    }
    return Apertura::Funzione;
}

std::vector<std::string> ScorriToken::Argomenti(size_t k, size_t b) const
{
    std::vector<std::string> esito;
    const size_t fine = Chiusa(k, b);
    size_t inizio = k + 1;
    for (size_t j = k + 1; j <= fine && j < b; ++j) {
        if (Fra(j, {"(", "[", "{"})) {
            j = Chiusa(j, fine);
            continue;
        }
        // Commas inside nested brackets were skipped, so "f(a, g(b, c))" gives "a" and "g(b,c)".
        // An empty list gives one empty text, not an empty vector.
        if (j == fine || E(j, ",")) {
            esito.push_back(Unisci(inizio, j));
            inizio = j + 1;
        }
    }
    return esito;
}

std::vector<size_t> ScorriToken::NomiDeiDichiaratori(size_t a, size_t b) const
{
    std::vector<size_t> esito;
    size_t ultimo = kNessuno;
    bool chiuso = false;  // past the initializer or the bounds of this declarator
    int angoli = 0;
    for (size_t k = a; k < b; ++k) {
        // The comma in "std::map<int, int> m" has `angoli` at 1 and separates no declarators.
        if (E(k, ",") && angoli == 0) {
            if (ultimo != kNessuno) esito.push_back(ultimo);
            ultimo = kNessuno;
            chiuso = false;
            continue;
        }
        if (chiuso) {
            if (Fra(k, {"(", "[", "{"})) k = Chiusa(k, b);
            continue;
        }
        if (E(k, "(") && Fra(k + 1, {"*", "&"})) {
            for (size_t j = k + 1; j < Chiusa(k, b); ++j) {
                if (Nome(j)) ultimo = j;
            }
            k = Chiusa(k, b);
            continue;
        }
        if (Fra(k, {"=", "{", "[", ":", "("})) {
            chiuso = true;
            if (Fra(k, {"(", "[", "{"})) k = Chiusa(k, b);
            continue;
        }
        if (E(k, "<") && k > a && Nome(k - 1)) ++angoli;
        if (E(k, ">") && angoli > 0) --angoli;
        // Later names replace earlier ones, so in "Tipo x" x wins over its type. A name after "::"
        // clears the candidate: "int A::n" yields nothing, while "std::string x" yields x.
        if (Nome(k) && angoli == 0 && !E(k + 1, "::")) ultimo = k > 0 && E(k - 1, "::") ? kNessuno : k;
    }
    if (ultimo != kNessuno) esito.push_back(ultimo);
    return esito;
}

size_t ScorriToken::InizioIstruzione(size_t k, size_t a) const
{
    size_t j = k;
    while (j > a) {
        if (Fra(j - 1, {";", "{", "}"})) break;
        // Jumping to the opening bracket keeps the ";" inside "for (a; b; c)" from being taken for
        // the start of the statement.
        if (Fra(j - 1, {")", "]"}) && m_l.coppia[j - 1] >= 0 && static_cast<size_t>(m_l.coppia[j - 1]) >= a) {
            j = static_cast<size_t>(m_l.coppia[j - 1]);
            continue;
        }
        --j;
    }
    return j;
}

bool ScorriToken::ApreBlocco(size_t k) const
{
    if (k == 0) return false;
    if (Fra(k - 1, {")", "else", "do", "try", ";", "{", "}", ":", "]", "mutable", "noexcept"})) return true;
    // A lambda's trailing return type: "](...) -> Tipo {".
    size_t j = k - 1;
    while (j > 0 && (Id(j) || Fra(j, {"::", "<", ">", "*", "&", ","}))) --j;
    return E(j, "->") && j > 0 && E(j - 1, ")");
}

// For "const std::vector<int>& n" it steps back over "&", "<int>", vector, std and const, and
// returns the token before const.
size_t ScorriToken::TipoPrima(size_t k) const
{
    if (k == 0) return kNessuno;
    size_t j = k - 1;
    while (j > 0 && Fra(j, {"*", "&", "&&", "const", "volatile", "..."})) --j;
    for (;;) {
        if (E(j, ">")) {
            int profondita = 0;
            while (j > 0) {
                if (E(j, ">")) ++profondita;
                if (E(j, "<") && --profondita == 0) break;
                // A statement boundary before the matching "<" means that the ">" was a
                // comparison.
                if (Fra(j, {";", "{", "}"})) return kNessuno;
                if (Fra(j, {")", "]"}) && m_l.coppia[j] >= 0) j = static_cast<size_t>(m_l.coppia[j]);
                --j;
            }
            if (j == 0 || !Nome(j - 1)) return kNessuno;
            --j;
        } else if (E(j, ")")) {
            const long aperta = m_l.coppia[j];
            if (aperta <= 0 || !E(static_cast<size_t>(aperta) - 1, "decltype")) return kNessuno;
            j = static_cast<size_t>(aperta) - 1;
        } else if (Id(j)) {
            if (ParolaChiave(m_t[j].testo)) {
                // Refuses words such as return, so that "return x;" does not declare x.
                if (!TipoPredefinito(m_t[j].testo)) return kNessuno;
                while (j > 0 && Id(j - 1) && TipoPredefinito(m_t[j - 1].testo)) --j;
            }
        } else {
            return kNessuno;
        }
        if (j >= 2 && E(j - 1, "::") && (Id(j - 2) || E(j - 2, ">"))) {
            j -= 2;
            continue;
        }
        if (j >= 1 && E(j - 1, "::")) --j;
        break;
    }
    if (j == 0) return kNessuno;
    --j;
    while (j > 0
           && Fra(j, {"const", "volatile", "static", "constexpr", "constinit", "thread_local", "inline", "mutable",
                      "register", "extern", "typename", "struct", "class", "enum", "union"})) {
        --j;
    }
    return j;
}

bool ScorriToken::DichiarazioneLocale(size_t k, Contesto contesto, const std::string& parola) const
{
    if (k == 0 || Fra(k - 1, {".", "->", "::", "~"}) || Fra(k + 1, {"::", "<"})) return false;
    // The token before the type must be a boundary of the context. In "x = y * n;" y passes for a
    // type, but "=" comes before it, so n is not declared there.
    const auto tipoDopo = [this, k](std::initializer_list<std::string_view> confini) {
        const size_t prima = TipoPrima(k);
        return prima != kNessuno && Fra(prima, confini);
    };
    switch (contesto) {
    case Contesto::Blocco: return Fra(k + 1, {"=", ";", "{", "(", "[", ","}) && tipoDopo({";", "{", "}"});
    case Contesto::Parametri: return Fra(k + 1, {",", ")", "=", "["}) && tipoDopo({"(", ","});
    case Contesto::Condizione: {
        // What may follow the name depends on the keyword: ":" serves a range for, ")" a catch. In
        // "while (a * b)" the ")" after b rules out a declaration.
        const bool seguente = parola == "for"     ? Fra(k + 1, {"=", "{", ":", ";"})
                              : parola == "catch" ? E(k + 1, ")")
                                                  : Fra(k + 1, {"=", "{"});
        return seguente && tipoDopo({"(", ";"});
    }
    case Contesto::Altro: return false;
    }
    return false;
}

// In "for (const auto& [a, b] : c)" it steps back over "&", auto and const to the "(". A subscript
// fails because no auto comes before its bracket.
bool ScorriToken::Strutturata(size_t k) const
{
    size_t j = k;
    while (j > 0 && Fra(j - 1, {"&", "&&"})) --j;
    if (j < 2 || !E(j - 1, "auto")) return false;
    j -= 2;
    while (j > 0 && Fra(j, {"const", "static", "volatile"})) --j;
    return Fra(j, {";", "{", "}", "("});
}
