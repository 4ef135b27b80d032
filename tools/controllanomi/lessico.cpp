/*
 * Splits C++ source text into tokens and preprocessor directives, each with its line number, and
 * pairs the brackets. One cursor moves forward through the text, and each step consumes a blank, a
 * comment, a directive or a token, keeping the line count as it goes. Text under "#if 0" is still
 * scanned, so that comments, literals and lines stay in step, but its tokens are dropped. Once the
 * text ends, the tokens go to a separate pass that matches brackets, which also works on a token
 * list built elsewhere, and the directives are added to its result.
 */
#include "tools/controllanomi/lessico.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace {

// Bytes from 0x80 up count as letters, so a UTF-8 name stays one token. The parameter is unsigned
// because a plain char may be negative, and the last test would then fail.
bool InizioIdentificatore(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool ParteIdentificatore(unsigned char c)
{
    return InizioIdentificatore(c) || (c >= '0' && c <= '9');
}

bool Cifra(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The prefixes a string or character literal may have (u8"", LR"()"...).
bool PrefissoLetterale(std::string_view parola)
{
    static const std::set<std::string_view> prefissi{"u8", "u", "U", "L", "R", "u8R", "uR", "UR", "LR"};
    return prefissi.count(parola) > 0;
}

// The symbols of two and three characters read as one. "<<" and ">>" stay
// two tokens, as each may close a template's argument list.
constexpr std::array<std::string_view, 22> kSimboliLunghi{
    "...", "->*", "<=>", "::", "->", "&&", "||", "==", "!=", "<=", ">=",
    "+=",  "-=",  "*=",  "/=", "%=", "&=", "|=", "^=", "++", "--", "##"};

class Analizzatore {
public:
    // Keeps a reference to the text, which must outlive the object.
    explicit Analizzatore(const std::string& testo) : m_s(testo) {}

    // Runs once for each object, as it moves the tokens and directives out. LessicoDaToken builds
    // a new result without directives, so they are set after it.
    Lessico Esegui()
    {
        while (m_i < m_s.size()) Passo();
        Lessico esito = LessicoDaToken(std::move(m_token));
        esito.direttive = std::move(m_direttive);
        return esito;
    }

private:
    // Past the end gives '\0', which equals none of the characters looked for, so looking ahead
    // needs no bounds check.
    char Car(size_t i) const { return i < m_s.size() ? m_s[i] : '\0'; }

    void Passo()
    {
        const char c = m_s[m_i];
        if (c == '\n') {
            ++m_riga;
            ++m_i;
            m_inizioRiga = true;
            return;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++m_i;
            return;
        }
        // A continued line counts as a new line but does not set m_inizioRiga: after code, a '#'
        // on the next physical line is still no directive.
        if (c == '\\' && Car(m_i + 1) == '\n') {
            m_i += 2;
            ++m_riga;
            return;
        }
        if (c == '/' && Car(m_i + 1) == '/') {
            CommentoDiRiga();
            return;
        }
        if (c == '/' && Car(m_i + 1) == '*') {
            CommentoDiBlocco();
            return;
        }
        // Blanks and comments leave m_inizioRiga as it is, so an indented '#' or one after a block
        // comment still opens a directive.
        if (c == '#' && m_inizioRiga) {
            LeggiDirettiva();
            return;
        }
        m_inizioRiga = false;
        const int riga = m_riga;
        const size_t inizio = m_i;
        if (InizioIdentificatore(static_cast<unsigned char>(c))) {
            while (m_i < m_s.size() && ParteIdentificatore(static_cast<unsigned char>(m_s[m_i]))) ++m_i;
            const std::string_view parola(m_s.data() + inizio, m_i - inizio);
            // A prefix counts only when the quote touches it: u8"a" becomes one literal that
            // starts at the prefix, while nome"a" gives an identifier and then a literal.
            if ((Car(m_i) == '"' || Car(m_i) == '\'') && PrefissoLetterale(parola)) {
                if (parola.back() == 'R' && Car(m_i) == '"') {
                    StringaGrezza(inizio, riga);
                } else {
                    Letterale(inizio, riga, Car(m_i));
                }
                return;
            }
            Aggiungi(TipoToken::Identificatore, std::string(parola), riga);
            return;
        }
        // Tested before the symbols, so that ".5" is a number; "..." has no digit after its first
        // dot and goes on to the symbols.
        if (Cifra(static_cast<unsigned char>(c)) || (c == '.' && Cifra(static_cast<unsigned char>(Car(m_i + 1))))) {
            Numero(riga);
            return;
        }
        if (c == '"' || c == '\'') {
            Letterale(inizio, riga, c);
            return;
        }
        for (std::string_view simbolo : kSimboliLunghi) {
            if (m_s.compare(m_i, simbolo.size(), simbolo) == 0) {
                m_i += simbolo.size();
                Aggiungi(TipoToken::Simbolo, std::string(simbolo), riga);
                return;
            }
        }
        ++m_i;
        Aggiungi(TipoToken::Simbolo, std::string(1, c), riga);
    }

    void Aggiungi(TipoToken tipo, std::string testo, int riga)
    {
        // The one place where skipped text is dropped: the callers have already moved the cursor
        // and counted the lines.
        if (m_saltati == 0) m_token.push_back({tipo, std::move(testo), riga});
    }

    void CommentoDiRiga()
    {
        while (m_i < m_s.size() && m_s[m_i] != '\n') {
            // A backslash before the newline carries the comment on to the next line. The newline
            // that ends the comment is left for the caller, which needs it to count the line.
            if (m_s[m_i] == '\\' && Car(m_i + 1) == '\n') {
                ++m_riga;
                ++m_i;
            }
            ++m_i;
        }
    }

    void CommentoDiBlocco()
    {
        m_i += 2;
        while (m_i < m_s.size() && !(m_s[m_i] == '*' && Car(m_i + 1) == '/')) {
            if (m_s[m_i] == '\n') ++m_riga;
            ++m_i;
        }
        // An unclosed comment runs to the end of the text; the minimum keeps the cursor from
        // passing it.
        m_i = std::min(m_i + 2, m_s.size());
    }

    void Numero(int riga)
    {
        const size_t inizio = m_i;
        while (m_i < m_s.size()) {
            const char c = m_s[m_i];
            // The previous character decides whether a sign belongs to the number: "1e+5" is one
            // token, "1+5" is three. As in the preprocessor's own numbers, "0x1E+2" is one token
            // too.
            const char prima = m_i > inizio ? m_s[m_i - 1] : '\0';
            if (ParteIdentificatore(static_cast<unsigned char>(c)) || c == '.') {
                ++m_i;
            } else if (c == '\'' && ParteIdentificatore(static_cast<unsigned char>(Car(m_i + 1)))) {
                ++m_i;  // a digit separator
            } else if ((c == '+' || c == '-') && (prima == 'e' || prima == 'E' || prima == 'p' || prima == 'P')) {
                ++m_i;
            } else {
                break;
            }
        }
        Aggiungi(TipoToken::Numero, m_s.substr(inizio, m_i - inizio), riga);
    }

    // A string or character literal from `inizio` (its prefix included),
    // its quote at m_i.
    void Letterale(size_t inizio, int riga, char virgolette)
    {
        ++m_i;
        // Stops at a newline as well, so a lone quote, such as an apostrophe in an #error line's
        // neighbouring prose, costs one line at most and not the rest of the file.
        while (m_i < m_s.size() && m_s[m_i] != virgolette && m_s[m_i] != '\n') {
            // Skips the escaped character with its backslash, so that \" does not close the
            // literal; an escaped newline carries it on to the next line.
            if (m_s[m_i] == '\\' && m_i + 1 < m_s.size()) {
                if (m_s[m_i + 1] == '\n') ++m_riga;
                ++m_i;
            }
            ++m_i;
        }
        if (Car(m_i) == virgolette) ++m_i;
        Aggiungi(TipoToken::Letterale, m_s.substr(inizio, m_i - inizio), riga);
    }

    // R"delimiter( ... )delimiter", its quote at m_i.
    void StringaGrezza(size_t inizio, int riga)
    {
        const size_t aperta = m_s.find('(', m_i);
        if (aperta == std::string::npos) {
            Letterale(inizio, riga, '"');
            return;
        }
        // For R"x(a)" b)x" the closing text is )x" and so the )" in the middle does not end the
        // literal. Backslashes have no meaning here.
        const std::string fine = ')' + m_s.substr(m_i + 1, aperta - m_i - 1) + '"';
        const size_t chiusa = m_s.find(fine, aperta);
        // Without its closing text the literal takes all that is left.
        const size_t dopo = chiusa == std::string::npos ? m_s.size() : chiusa + fine.size();
        for (size_t k = m_i; k < dopo; ++k) {
            if (m_s[k] == '\n') ++m_riga;
        }
        m_i = dopo;
        Aggiungi(TipoToken::Letterale, m_s.substr(inizio, dopo - inizio), riga);
    }

    void LeggiDirettiva()
    {
        // Kept from the '#', since continuations and block comments may advance m_riga before the
        // directive ends.
        const int riga = m_riga;
        std::string testo;
        ++m_i;
        char virgolette = '\0';
        while (m_i < m_s.size() && m_s[m_i] != '\n') {
            const char c = m_s[m_i];
            if (c == '\\' && Car(m_i + 1) == '\n') {
                m_i += 2;
                ++m_riga;
                // A space stands for the continuation, as for a block comment below, so the words
                // on either side do not join.
                testo += ' ';
                continue;
            }
            // Comment marks inside quotes are text: the "//" in a macro's string must not cut the
            // directive short.
            if (virgolette == '\0' && c == '/' && Car(m_i + 1) == '/') {
                CommentoDiRiga();
                break;
            }
            if (virgolette == '\0' && c == '/' && Car(m_i + 1) == '*') {
                CommentoDiBlocco();
                testo += ' ';
                continue;
            }
            if (virgolette != '\0' && c == '\\' && m_i + 1 < m_s.size()) {
                testo += c;
                testo += m_s[m_i + 1];
                m_i += 2;
                continue;
            }
            // Only the quote that opened a literal closes it; the other kind inside it changes
            // nothing.
            if (c == '"' || c == '\'') virgolette = virgolette == '\0' ? c : (virgolette == c ? '\0' : virgolette);
            testo += c;
            ++m_i;
        }
        const size_t primo = testo.find_first_not_of(" \t");
        testo = primo == std::string::npos ? std::string() : testo.substr(primo);
        Condizionale(testo, riga);
    }

    // Keeps the count of the "#if 0" blocks the lines are in, and records the
    // directives outside them.
    void Condizionale(const std::string& testo, int riga)
    {
        // The parenthesis also ends the word, so "if(X)" is read as "if". Only a bare 0 starts
        // skipping: conditions are not evaluated, and the branches of other conditionals are all
        // read.
        const size_t fineParola = testo.find_first_of(" \t(");
        const std::string parola = testo.substr(0, fineParola);
        std::string resto = fineParola == std::string::npos ? std::string() : testo.substr(fineParola);
        resto.erase(0, resto.find_first_not_of(" \t"));
        resto.erase(resto.find_last_not_of(" \t") + 1);
        if (m_saltati > 0) {
            // Matches if, ifdef and ifndef. With "#if 0", "#ifdef A", "#else", "#endif", "#else"
            // the count goes 1, 2, 2, 1, 0: an inner #else does not resume reading.
            if (parola.rfind("if", 0) == 0) {
                ++m_saltati;
            } else if (parola == "endif") {
                --m_saltati;
            } else if (m_saltati == 1 && (parola == "else" || parola == "elif")) {
                m_saltati = 0;
            }
            return;
        }
        if (parola == "if" && resto == "0") {
            m_saltati = 1;
            return;
        }
        // The "#if 0" and the #else that ends its skipping are not recorded, but the #endif after
        // that #else is, so the recorded conditionals need not balance.
        m_direttive.push_back({testo, riga});
    }

    const std::string& m_s;
    size_t m_i = 0;
    int m_riga = 1;
    bool m_inizioRiga = true;
    // How many open conditionals deep the skipped text is, the "#if 0" included; zero means tokens
    // and directives are kept.
    int m_saltati = 0;
    std::vector<Token> m_token;
    std::vector<Direttiva> m_direttive;
};

}  // namespace

Lessico AnalizzaLessico(const std::string& testo)
{
    return Analizzatore(testo).Esegui();
}

// Pairs brackets with a stack of the open ones. In coppia each matched bracket holds the other's
// index and everything else holds -1, so a reader must allow for -1 on a bracket too. For "f ( a
// )" it is -1, 3, -1, 1.
Lessico LessicoDaToken(std::vector<Token> token)
{
    Lessico esito;
    esito.token = std::move(token);
    esito.coppia.assign(esito.token.size(), -1);
    std::vector<size_t> aperte;
    for (size_t k = 0; k < esito.token.size(); ++k) {
        const Token& t = esito.token[k];
        // The type matters as well as the length, and angle brackets are not paired here, since a
        // "<" may be a comparison.
        if (t.tipo != TipoToken::Simbolo || t.testo.size() != 1) continue;
        const char c = t.testo[0];
        if (c == '(' || c == '[' || c == '{') {
            aperte.push_back(k);
            continue;
        }
        const char apertura = c == ')' ? '(' : c == ']' ? '[' : c == '}' ? '{' : '\0';
        if (apertura == '\0' || aperte.empty()) continue;
        // A closing bracket of another kind than the last one open is left
        // unpaired, as a bracket an #ifdef branch repeats.
        if (esito.token[aperte.back()].testo[0] != apertura) continue;
        esito.coppia[aperte.back()] = static_cast<long>(k);
        esito.coppia[k] = static_cast<long>(aperte.back());
        aperte.pop_back();
    }
    return esito;
}

// Besides the language's keywords it holds Qt's, such as emit and Q_SLOTS. Words special only in
// some places, such as override and final, are not in the set, as they can also be names.
bool ParolaChiave(const std::string& testo)
{
    static const std::set<std::string, std::less<>> parole{
        "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
        "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
        "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
        "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
        "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
        "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
        "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
        "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
        "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
        "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
        "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
        "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
        "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
        "xor_eq",      "emit",      "signals",    "slots",     "foreach",  "forever",      "Q_EMIT",
        "Q_SIGNALS",   "Q_SLOTS",   "Q_FOREACH",  "Q_FOREVER"};
    return parole.count(testo) > 0;
}
