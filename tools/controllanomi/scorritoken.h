#pragma once

#include "tools/controllanomi/lessico.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The walk over a file's tokens that reading its declarations needs: its
// brackets, templates' argument lists, declarators, and where a statement
// declares a local name.

inline constexpr size_t kNessuno = static_cast<size_t>(-1);

// Whether `testo` is one of `parole`.
bool Contiene(std::initializer_list<std::string_view> parole, const std::string& testo);

// A name in capitals, as a macro's: Q_DECLARE_METATYPE, GTEST_ALLOW_...
bool Maiuscolo(const std::string& testo);

// What the tokens being read inside a function are: a block of statements,
// a parameter list, the condition of for, if, while, switch or catch, or
// anything else (a call's arguments, an initializer).
enum class Contesto { Blocco, Parametri, Condizione, Altro };

// What a "{" at the end of a declaration opens.
enum class Apertura { Spazio, Classe, Funzione, Inizializzatore };

// A function's declarator among a declaration's tokens: where its name and
// its parameter list are.
struct Dichiaratore {
    bool trovato = false;
    size_t nome = kNessuno;
    size_t parentesi = kNessuno;
    bool qualificato = false;  // A::f, an operator, a specialization: no new name here
};

class ScorriToken {
protected:
    explicit ScorriToken(const Lessico& lessico) : m_l(lessico), m_t(lessico.token) {}

    // The end of the declaration that begins at `testa`: its ";" (or the "}"
    // or b that ends it unterminated), or the "{" of the body it defines,
    // whose kind goes in `apertura`. The braces of its initializers are
    // passed over.
    size_t FineDichiarazione(size_t testa, size_t b, Apertura& apertura) const;

    // The token at k: `testo`, an identifier, a name (an identifier that is
    // no keyword), a literal, one of `testi`. Past the end none is.
    bool E(size_t k, std::string_view testo) const { return k < m_t.size() && m_t[k].testo == testo; }
    bool Id(size_t k) const { return k < m_t.size() && m_t[k].tipo == TipoToken::Identificatore; }
    bool Nome(size_t k) const { return Id(k) && !ParolaChiave(m_t[k].testo); }
    bool Letterale(size_t k) const { return k < m_t.size() && m_t[k].tipo == TipoToken::Letterale; }
    bool Fra(size_t k, std::initializer_list<std::string_view> testi) const;

    // A macro in capitals alone on its line, without arguments, as Qt's
    // that open a class for moc.
    bool MacroSenzaArgomenti(size_t k) const;

    // The bracket that closes the one at k (b when it is unpaired), and the
    // token after it.
    size_t Chiusa(size_t k, size_t b) const;
    size_t Dopo(size_t k, size_t b) const { return std::min(Chiusa(k, b) + 1, b); }

    // The token after the template's argument list that opens at k ("<").
    size_t SaltaAngoli(size_t k, size_t b) const;

    // Past "template <...>", attributes and alignas(...).
    size_t SaltaPrefissi(size_t k, size_t b) const;

    // The tokens [a, b) as one text, `separatore` between them: a qualified
    // name without one.
    std::string Unisci(size_t a, size_t b, const char* separatore = "") const;

    // class, struct, union or enum that heads a definition or a declaration
    // of the type (not a function returning "struct X").
    bool TestaClasse(size_t k, size_t b) const;

    // The function declarator among [a, b): the name before the first
    // parameter list outside a template's arguments and an initializer.
    Dichiaratore Funzione(size_t a, size_t b) const;

    // What the "{" at e opens, the declaration having begun at `testa`.
    Apertura TipoApertura(size_t testa, size_t e, bool uguale) const;

    // The arguments of the call whose "(" is at k, each as one text.
    std::vector<std::string> Argomenti(size_t k, size_t b) const;

    // The names of the declarators of [a, b) ("a = 1, *b, c[3]"): in each,
    // the last name before its initializer or its array bounds, or the name
    // inside a parenthesis that begins with * or & ("(*f)(int)").
    std::vector<size_t> NomiDeiDichiaratori(size_t a, size_t b) const;

    // The start of the statement that holds k, within [a, k].
    size_t InizioIstruzione(size_t k, size_t a) const;

    // Whether the "{" at k opens a block of statements, not an initializer.
    bool ApreBlocco(size_t k) const;

    // The token before the type that ends at k - 1, or kNessuno when no type
    // ends there ("const std::vector<int>& |n").
    size_t TipoPrima(size_t k) const;

    // Whether the name at k is declared there: a local variable or a
    // parameter, with its type before it.
    bool DichiarazioneLocale(size_t k, Contesto contesto, const std::string& parola) const;

    // auto [a, b] = ... or const auto& [a, b] : ..., its "[" at k.
    bool Strutturata(size_t k) const;

    const Lessico& m_l;
    const std::vector<Token>& m_t;
};
