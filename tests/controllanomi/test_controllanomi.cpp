/*
 * Feeds ControllaNomi small projects held as maps from path to text and compares what it reports
 * with tables of cases. ControllaProva puts the sources of one case in a single target and serves
 * their text from the map, so the table cases never touch the disk. Two tables go through
 * ConflittoTrovato, which wants exactly one clash; the other two go through LasciaPassare, which
 * wants none. The last two tests leave that path: one calls ControllaNomi with several targets,
 * the other runs the built program on files in a temporary folder, since exit code and dependency
 * file exist only there.
 */
#include "tools/controllanomi/controllanomi.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

// The check of the names of the sources a target compiles in batches, on
// small projects of two or three files: each clash it must find would stop
// the build (or hide a name) in some batch, and each pair it must let
// through compiles in every one. Its limits (tools/controllanomi/controllanomi.h)
// are cases too: the clashes it does not see, let through although a batch
// fails, and the pairs it refuses although they compile in every order; a
// change of what it reads shows as one of them failing, to be moved to the
// table it then belongs to.

namespace {

using FileProva = std::map<std::string, std::string>;

// Runs the check on one case as a single target. The sources are passed in the order given, which
// is what lets a caller try the same case reversed. The reader holds the map by reference, so the
// map must live until ControllaNomi returns; callers pass a map that outlives the call.
EsitoControllo ControllaProva(const FileProva& file, std::vector<std::string> sorgenti)
{
    // The target name is fixed because ConflittoTrovato looks for it in the message; change both
    // together.
    return ControllaNomi({{"bersaglio_prova", std::move(sorgenti)}},
                         [&file](const std::string& percorso) -> std::optional<std::string> {
                             // The lookup is by exact key, so a header of a case is keyed by the
                             // path its #include spells, such as "t/su.h". A path outside the map
                             // gives nullopt, the reader's way of saying that the file cannot be
                             // read, and not an empty text.
                             const auto trovato = file.find(percorso);
                             if (trovato == file.end()) return std::nullopt;
                             return trovato->second;
                         });
}

// Joins the reported clashes for a failure message, a newline after each; an empty list gives an
// empty string.
std::string Righe(const std::vector<std::string>& righe)
{
    std::string esito;
    for (const std::string& riga : righe) esito += riga + '\n';
    return esito;
}

// One project in which the check must report a single clash. A case that would produce two reports
// fails the size test, so a sample should contain just the clash it is about.
struct CasoConflitto {
    // Becomes the last part of the test's name, so it must be made of letters, digits or
    // underscores and be unique within its table: GoogleTest stops the run on a bad or repeated
    // one.
    const char* nome;
    // Sources and headers together; a header stays out of the list of sources and is reached only
    // through an #include.
    FileProva file;
    // The sources of the target, in the order of the first run; the test derives the second run by
    // reversing them.
    std::vector<std::string> sorgenti;
    // What the one line of the clash says: the name and both places.
    std::vector<std::string> attesi;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as the raw bytes of the struct instead of its
// name.
void PrintTo(const CasoConflitto& caso, std::ostream* os)
{
    *os << caso.nome;
}

// Empty because a case needs no setup: it only carries the parameter. Two tables instantiate it,
// so what the test asks holds for the clashes of the compiler and for the stricter refusals alike.
class ConflittoTrovato : public ::testing::TestWithParam<CasoConflitto> {};

TEST_P(ConflittoTrovato, NominaIlNomeEIDueFileInOgniOrdine)
{
    // Runs the case twice, as listed and reversed, and wants the same report from both, since a
    // clash belongs to the pair of files and not to the order in which they are listed.
    const CasoConflitto& caso = GetParam();
    const EsitoControllo esito = ControllaProva(caso.file, caso.sorgenti);
    // Must be an ASSERT: the lines below read conflitti[0], which does not exist when nothing was
    // reported.
    ASSERT_EQ(esito.conflitti.size(), 1u) << Righe(esito.conflitti);
    // Each expected piece is searched on its own, so the wording between the pieces and their
    // order in the message stay free. The exact sentence is pinned only by the test that runs the
    // program.
    for (const std::string& atteso : caso.attesi) {
        EXPECT_NE(esito.conflitti[0].find(atteso), std::string::npos) << atteso << " in " << esito.conflitti[0];
    }
    EXPECT_NE(esito.conflitti[0].find("bersaglio_prova"), std::string::npos) << esito.conflitti[0];

    // With a.cpp, b.cpp already checked, this runs b.cpp, a.cpp. The whole lists are compared,
    // text included, so even which of the two places is named first must not depend on the order
    // of the sources.
    std::vector<std::string> rovesciati = caso.sorgenti;
    std::reverse(rovesciati.begin(), rovesciati.end());
    EXPECT_EQ(ControllaProva(caso.file, rovesciati).conflitti, esito.conflitti);
}

const CasoConflitto kConflitti[] = {
    {"ClasseDiProvaEMembroDiAltroSorgente",
     {{"a.cpp", R"(#include <gtest/gtest.h>
namespace {
class Cancellazione : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {}
};
TEST_P(Cancellazione, Passa) { EXPECT_TRUE(true); }
}  // namespace
)"},
      {"b.cpp", R"(namespace {
enum class Base { Stampa, Cancellazione };
constexpr auto Cancellazione = Base::Cancellazione;
}  // namespace
)"}},
     {"a.cpp", "b.cpp"},
     {"«Cancellazione»", "a.cpp:3", "b.cpp:3"}},
    {"FunzioniStaticheConLaStessaFirma",
     {{"a.cpp", "static int Somma(int a, int b) { return a + b; }\n"},
      {"b.cpp", "// Somma of two values.\nstatic int Somma(int x, int y)\n{\n    return x + y;\n}\n"}},
     {"a.cpp", "b.cpp"},
     {"«Somma»", "a.cpp:1", "b.cpp:2"}},
    {"SpaziAnnidatiEAnonimiDiUnoStessoSpazio",
     {{"a.cpp", "namespace Mag {\nnamespace {\nstruct Riga {\n    int n;\n};\n}  // namespace\n}  // namespace Mag\n"},
      {"b.cpp", "namespace Mag::Interno {\n}\nnamespace Mag {\nusing Riga = int;\n}\n"}},
     {"a.cpp", "b.cpp"},
     {"«Mag::Riga»", "a.cpp:3", "b.cpp:4"}},
    {"DueProveConLoStessoNome",
     {{"a.cpp", "#include <gtest/gtest.h>\nTEST(Fatture, Chiusura) {}\n"},
      {"b.cpp", "#include <gtest/gtest.h>\n\nTEST(Fatture, Chiusura)\n{\n    EXPECT_EQ(1, 1);\n}\n"}},
     {"a.cpp", "b.cpp"},
     {"TEST(Fatture, Chiusura)", "a.cpp:2", "b.cpp:3"}},
    {"IstanzaDiUnaMacroDelProgetto",
     {{"t/su.h",
       "#pragma once\n#define ISTANZIA(Suite) \\\n    INSTANTIATE_TEST_SUITE_P(Motore, Suite, ::testing::Values(1))\n"},
      {"a.cpp",
       "#include \"t/su.h\"\nnamespace {\nclass Lotti : public ::testing::TestWithParam<int> {};\n"
       "class Altri : public ::testing::TestWithParam<int> {};\nISTANZIA(Altri);\nISTANZIA(Lotti);\n}  // namespace\n"},
      {"b.cpp", "#include \"t/su.h\"\nISTANZIA(Lotti);\n"}},
     {"a.cpp", "b.cpp"},
     {"INSTANTIATE_TEST_SUITE_P(Motore, Lotti, ...)", "a.cpp:6", "b.cpp:2"}},
    {"EnumeratoreECostante",
     {{"a.cpp", "namespace {\nenum Colore { Bianco, Rosso = 3 };\n}\n"}, {"b.cpp", "const int Rosso = 1;\n"}},
     {"a.cpp", "b.cpp"},
     {"«Rosso»", "a.cpp:2", "b.cpp:1"}},
    {"DirettivaCheRendeAmbiguoUnNome",
     {{"m/dati.h", "#pragma once\n#include <QList>\nnamespace Mag {\nusing Valori = QList<int>;\n}\n"},
      {"p/valori.h", "#pragma once\nnamespace Valori {\nint Uno();\n}\n"},
      {"a.cpp", "#include \"m/dati.h\"\n\nusing namespace Mag;\n\nint Conta(const Valori& v) { return v.size(); }\n"},
      {"b.cpp", "#include \"p/valori.h\"\nint Due() { return Valori::Uno() + 1; }\n"}},
     {"a.cpp", "b.cpp"},
     {"a.cpp:3", "using namespace Mag", "«Valori»", "m/dati.h:4", "p/valori.h:2"}},
    {"FunzioneAnonimaCheNascondeQuellaDiUnoSpazio",
     {{"m/dati.h", "#pragma once\nnamespace Mag {\nbool Nullo(int riga, const char* colonna);\n}\n"},
      {"a.cpp",
       "#include \"m/dati.h\"\nusing namespace Mag;\nnamespace {\n"
       "bool Pieno(int riga) { return !Nullo(riga, \"Anno\"); }\n}  // namespace\n"},
      {"b.cpp", "namespace {\nbool Nullo(double valore) { return valore == 0; }\n}  // namespace\n"}},
     {"a.cpp", "b.cpp"},
     {"a.cpp:2", "using namespace Mag", "«Nullo»", "m/dati.h:3", "b.cpp:2"}},
    {"StrutturaLocaleCheNascondeQuellaDiUnAltroSorgente",
     {{"a.cpp", "namespace {\nstruct Caso {\n    int n;\n};\n}  // namespace\n"},
      {"b.cpp",
       "namespace {\nvoid Prova()\n{\n    struct Caso {\n        const char* nome;\n    };\n"
       "    const Caso c{\"x\"};\n    (void)c;\n}\n}  // namespace\n"}},
     {"a.cpp", "b.cpp"},
     {"b.cpp:4", "«Caso»", "a.cpp:2"}},
    {"ParametroCheNascondeUnaCostante",
     {{"a.cpp", "namespace {\nconstexpr int limite = 3;\n}\n"},
      {"b.cpp",
       "#include <QString>\nnamespace {\nint Conta(const QString& testo,\n          int limite = 2)\n"
       "{\n    return testo.size() < limite;\n}\n}  // namespace\n"}},
     {"a.cpp", "b.cpp"},
     {"b.cpp:4", "«limite»", "a.cpp:2"}},
    {"VariabileDelCicloCheNascondeUnaCostante",
     {{"a.cpp", "#include <QStringList>\nconst QStringList kRighe{\"a\", \"b\"};\n"},
      {"b.cpp",
       "#include <QStringList>\nint Conta(const QStringList& tutte)\n{\n    int n = 0;\n"
       "    for (const QString& kRighe : tutte) n += kRighe.size();\n    return n;\n}\n"}},
     {"a.cpp", "b.cpp"},
     {"b.cpp:5", "«kRighe»", "a.cpp:2"}},
    {"NomeDiUnIntestazioneCheIlSorgenteNonInclude",
     {{"f/formato.h", "#pragma once\n#include <QString>\nQString Formatta(int valore);\n"},
      {"a.cpp", "#include \"f/formato.h\"\nQString Formatta(int valore) { return QString::number(valore); }\n"},
      {"b.cpp", "#include <QString>\nnamespace {\nQString Formatta(int n) { return QString::number(n + 1); }\n}\n"}},
     {"a.cpp", "b.cpp"},
     {"«Formatta»", "b.cpp:3", "f/formato.h:3", "incluso da a.cpp"}},
    {"MacroDiUnSorgenteENomeDiUnAltro",
     {{"a.cpp", "#define LIMITE 3\nint Doppio() { return 2 * LIMITE; }\n"}, {"b.cpp", "\n\nconst int LIMITE = 4;\n"}},
     {"a.cpp", "b.cpp"},
     {"«LIMITE»", "a.cpp:1", "b.cpp:3"}},
};

// Names each test after its case, for example
// Casi/ConflittoTrovato.NominaIlNomeEIDueFileInOgniOrdine/EnumeratoreECostante; without the
// function the last part would be an index that shifts when a row is added.
INSTANTIATE_TEST_SUITE_P(Casi, ConflittoTrovato, ::testing::ValuesIn(kConflitti),
                         [](const ::testing::TestParamInfo<CasoConflitto>& parametro) { return parametro.param.nome; });

// Refused although they compile in every order: the overload refused on
// purpose, since in the batch where a.cpp comes first the call of b.cpp takes
// a.cpp's Testo(int) with no warning; and a local of a function outside the
// anonymous namespace, which GCC's -Wshadow does not compare with the names
// in it.
const CasoConflitto kRifiutiPiuSeveri[] = {
    {"SovraccaricoCheUnaChiamataPrenderebbe",
     {{"a.cpp",
       "#include <QString>\nnamespace {\nQString Testo(int n) { return QString::number(n); }\n}  // namespace\n"
       "QString Quantita(int n) { return Testo(n); }\n"},
      {"b.cpp",
       "#include <QString>\nnamespace {\nQString Testo(double valore) { return QString::number(valore, 'f', 2); }\n"
       "}  // namespace\nQString Importo() { return Testo(3); }\n"}},
     {"a.cpp", "b.cpp"},
     {"«Testo»", "a.cpp:3", "b.cpp:3"}},
    {"LocaleCheNascondeUnNomeAnonimo",
     {{"a.cpp", "namespace {\nconst int kLimite = 3;\n}  // namespace\nint Limite() { return kLimite; }\n"},
      {"b.cpp", "int Doppio(int n)\n{\n    const int kLimite = 2 * n;\n    return kLimite;\n}\n"}},
     {"a.cpp", "b.cpp"},
     {"b.cpp:3", "«kLimite»", "a.cpp:2"}},
};

// A second instantiation of the same suite needs a prefix of its own, which also lets a filter
// select only these. The overload case shows why a silent change matters: alone, b.cpp's Testo(3)
// converts to double and gives "3.00"; after a.cpp, Testo(int) is the exact match and gives "3".
INSTANTIATE_TEST_SUITE_P(PiuSeveroDelCompilatore, ConflittoTrovato, ::testing::ValuesIn(kRifiutiPiuSeveri),
                         [](const ::testing::TestParamInfo<CasoConflitto>& parametro) { return parametro.param.nome; });

// One project that the check must let through. It has no list of sources and no expected texts:
// the sources are derived from the paths. The type serves both the pairs that compile and the
// clashes the check does not see, as the outcome asked of the check is the same.
struct CasoSenzaConflitto {
    // Under the same rule as the name of a CasoConflitto: letters, digits or underscores, unique
    // within its table.
    const char* nome;
    // The extension decides the role: a path ending in .cpp is compiled as a source, and any other
    // is only there to be included.
    FileProva file;
};

// A separate overload because this type is unrelated to CasoConflitto; it too must stay beside its
// type to be found.
void PrintTo(const CasoSenzaConflitto& caso, std::ostream* os)
{
    *os << caso.nome;
}

// The check of a case's sources, its .cpp files, lets them through.
void LasciaPassare(const FileProva& file)
{
    // The map is ordered by path, so the sources come out sorted, a.cpp before b.cpp. Only that
    // order is tried here, unlike in ConflittoTrovato.
    std::vector<std::string> sorgenti;
    for (const auto& [percorso, testo] : file) {
        // Headers are left out, so s/somma.h is not checked as a source of its own but only as
        // part of the sources that include it.
        if (percorso.ends_with(".cpp")) sorgenti.push_back(percorso);
    }
    // The expectations below report to whichever test called this function, so the case is
    // identified by that test's name.
    const EsitoControllo esito = ControllaProva(file, sorgenti);
    EXPECT_TRUE(esito.conflitti.empty()) << Righe(esito.conflitti);
    // Guards against a hollow pass: a source that could not be read would declare nothing and so
    // clash with nothing.
    EXPECT_TRUE(esito.mancanti.empty());
}

// Kept apart from ConflittoNonVisto, although both run the same function, so that the name of a
// failing test says what happened: here, a pair that compiles was refused.
class NessunConflitto : public ::testing::TestWithParam<CasoSenzaConflitto> {};

TEST_P(NessunConflitto, PassaIlControllo)
{
    LasciaPassare(GetParam().file);
}

// Each row is a way in which equal names may look like a clash. In the first, a.cpp has "struct
// Caso" in comments, in a string, in a raw string and under #if 0, so only b.cpp declares it; the
// raw string holds )" before its real end )x", and an escaped quote stands in a character literal,
// to catch a reader that ends a literal too early and takes what follows for code. Further rows
// turn on the parameters: Applica with two and with three, or PrintTo on a type of its own source.
const CasoSenzaConflitto kSenzaConflitti[] = {
    {"NomiSoloInCommentiETesti",
     {{"a.cpp",
       "// struct Caso { int n; };\n/* namespace { struct Caso {}; } */\n"
       "const char* const kTesto = \"struct Caso {};\";\nconst char kLettera = '\\'';\n"
       "const char* const kGrezzo = R\"x(namespace { struct Caso {}; } )\" )x\";\n"
       "#if 0\nstruct Caso {};\n#endif\n"},
      {"b.cpp", "namespace {\nstruct Caso {\n    int n;\n};\n}  // namespace\n"}}},
    {"StessiNomiInSpaziDiversi",
     {{"a.cpp", "namespace Fatture {\nstruct Riga {};\nint Conta() { return 1; }\n}  // namespace Fatture\n"},
      {"b.cpp", "namespace Ddt {\nnamespace {\nstruct Riga {};\nint Conta() { return 2; }\n}  // namespace\n}\n"}}},
    {"MembriELocaliNonSonoDelloSpazio",
     {{"a.cpp",
       "namespace {\nstruct Uno {\n    int valore = 0;\n    int Doppio() const { return 2 * valore; }\n};\n"
       "int Somma(int a, int b)\n{\n    const int totale = a + b;\n    return totale;\n}\n}  // namespace\n"},
      {"b.cpp",
       "namespace {\nstruct Due {\n    int valore = 1;\n};\nint Differenza(int a, int b)\n{\n"
       "    const int totale = a - b;\n    return totale;\n}\n}  // namespace\n"}}},
    {"DefinizioniDelleFunzioniDiUnIntestazione",
     {{"s/somma.h", "#pragma once\nint Somma(int a);\ndouble Somma(double a);\nclass Conto;\n"},
      {"a.cpp", "#include \"s/somma.h\"\nint Somma(int a) { return a + 1; }\n"},
      {"b.cpp",
       "#include \"s/somma.h\"\ndouble Somma(double a) { return a + 1; }\nclass Conto {\n    int n = 0;\n};\n"}}},
    {"SovraccarichiPerITipiDelSorgente",
     {{"a.cpp",
       "#include <ostream>\nnamespace {\nstruct CasoA {\n    const char* nome;\n};\n"
       "void PrintTo(const CasoA& caso, std::ostream* os) { *os << caso.nome; }\n"
       "int Applica(int a, int b) { return a + b; }\n}  // namespace\n"},
      {"b.cpp",
       "#include <ostream>\nnamespace {\nstruct CasoB {\n    int n;\n};\n"
       "void PrintTo(const CasoB& caso, std::ostream* os) { *os << caso.n; }\n"
       "int Applica(int a, int b, bool c) { return c ? a : b; }\n}  // namespace\n"}}},
    {"StampaDiProvaPerUnTipoDelSorgente",
     {{"t/stampa.h",
       "#pragma once\n#include <QString>\n#include <ostream>\n"
       "inline void PrintTo(const QString& testo, std::ostream* os) { *os << testo.toStdString(); }\n"},
      {"a.cpp", "#include \"t/stampa.h\"\n"},
      {"b.cpp",
       "#include <ostream>\nnamespace {\nstruct CasoB {\n    int n;\n};\n"
       "void PrintTo(const CasoB& caso, std::ostream* os) { *os << caso.n; }\n}  // namespace\n"}}},
    {"DefinizioniQualificateEStessoAlias",
     {{"c/conto.h",
       "#pragma once\nclass Conto {\npublic:\n    Conto(int n);\n    int Saldo() const;\n\nprivate:\n"
       "    int m_n;\n};\n"},
      {"a.cpp", "#include \"c/conto.h\"\nusing Numero = int;\nConto::Conto(int n) : m_n{n} {}\n"},
      {"b.cpp", "#include \"c/conto.h\"\nusing Numero = int;\nint Conto::Saldo() const\n{\n    return m_n;\n}\n"}}},
    {"DirettivaSenzaNomiInComune",
     {{"m/dati.h", "#pragma once\nnamespace Mag {\nint Quanti();\n}\n"},
      {"a.cpp", "#include \"m/dati.h\"\nusing namespace Mag;\nint Tutti() { return Quanti(); }\n"},
      {"b.cpp", "namespace {\nint Altri() { return 2; }\n}\n"}}},
};

// The prefix Casi may be repeated because the suite differs; it has to be unique only within one
// suite.
INSTANTIATE_TEST_SUITE_P(Casi, NessunConflitto, ::testing::ValuesIn(kSenzaConflitti),
                         [](const ::testing::TestParamInfo<CasoSenzaConflitto>& parametro) {
                             return parametro.param.nome;
                         });

// Clashes the check does not see: each pair stops the build in the batch
// named beside it, with the error GCC gives there, and passes the check.
class ConflittoNonVisto : public ::testing::TestWithParam<CasoSenzaConflitto> {};

// Passing here records a limit, not a good pair. When a row starts to fail because the check now
// reports it, moving it to kConflitti also means giving it the list of sources and the expected
// texts that CasoConflitto asks for.
TEST_P(ConflittoNonVisto, PassaIlControllo)
{
    LasciaPassare(GetParam().file);
}

// The comment over a row names the batch order that fails. In the macro row, with a.cpp first, the
// member "int Totale;" becomes "int 3;"; kConflitti has the same kind of clash with a constant at
// namespace level, which is seen. In the inline namespace row, kLimite is found both as the global
// 4 and as the 3 of Versione2, whose names are visible in the enclosing namespace too.
const CasoSenzaConflitto kConflittiNonVisti[] = {
    // b.cpp, a.cpp: call of overloaded 'Totale(int)' is ambiguous.
    {"DueDirettiveDiSpaziConUnNomeComune",
     {{"a.cpp", "namespace Fatture {\nint Totale(int righe);\n}\nusing namespace Fatture;\n"},
      {"b.cpp",
       "namespace Ddt {\nint Totale(int righe);\n}\nusing namespace Ddt;\nint Righe() { return Totale(3); }\n"}}},
    // Either order: reference to 'vector' is ambiguous.
    {"DirettivaDiStdENomeDelProgetto",
     {{"a.cpp",
       "#include <vector>\nusing namespace std;\nint Primo(const vector<int>& valori) { return valori.front(); }\n"},
      {"b.cpp",
       "namespace {\nstruct vector {\n    int righe;\n};\n}  // namespace\n"
       "int Righe(const vector& v) { return v.righe; }\n"}}},
    // a.cpp, b.cpp: expected unqualified-id before numeric constant.
    {"MacroENomeDiUnMembro",
     {{"a.cpp", "#define Totale 3\nint Doppio() { return 2 * Totale; }\n"},
      {"b.cpp", "struct Piede {\n    int Totale;\n};\nint Somma(const Piede& p) { return p.Totale; }\n"}}},
    // Either order: redefinition of 'struct Formato<int>'.
    {"SpecializzazioneDefinitaDueVolte",
     {{"f/formato.h", "#pragma once\ntemplate <typename T>\nstruct Formato;\n"},
      {"a.cpp",
       "#include \"f/formato.h\"\ntemplate <>\nstruct Formato<int> {\n"
       "    static int Larghezza() { return 4; }\n};\n"},
      {"b.cpp",
       "#include \"f/formato.h\"\ntemplate <>\nstruct Formato<int> {\n"
       "    static int Larghezza() { return 6; }\n};\n"}}},
    // a.cpp, b.cpp: reference to 'kLimite' is ambiguous.
    {"SpazioInline",
     {{"a.cpp", "inline namespace Versione2 {\nconst int kLimite = 3;\n}\n"},
      {"b.cpp", "const int kLimite = 4;\nint Limite() { return kLimite; }\n"}}},
    // a.cpp, b.cpp: 'const int Aperto' redeclared as different kind of
    // entity; b.cpp, a.cpp: declaration of 'Aperto' shadows a global
    // declaration.
    {"UsingEnum",
     {{"a.cpp", "enum class Stato { Aperto, Chiuso };\nusing enum Stato;\n"}, {"b.cpp", "const int Aperto = 1;\n"}}},
    // Either order: redefinition of 'const QLoggingCategory& lcMenu()'.
    {"NomeDichiaratoDaUnaMacroDiQt",
     {{"a.cpp", "#include <QLoggingCategory>\nQ_LOGGING_CATEGORY(lcMenu, \"cardello.menu\")\n"},
      {"b.cpp", "#include <QLoggingCategory>\nQ_LOGGING_CATEGORY(lcMenu, \"cardello.collegamento\")\n"}}},
};

INSTANTIATE_TEST_SUITE_P(Casi, ConflittoNonVisto, ::testing::ValuesIn(kConflittiNonVisti),
                         [](const ::testing::TestParamInfo<CasoSenzaConflitto>& parametro) {
                             return parametro.param.nome;
                         });

// A clash in one target only is that target's: two sources that never
// compile together may share their names.
TEST(ControlloNomi, SoloFraSorgentiDelloStessoBersaglio)
{
    // Both functions are named Conta and take no parameters, so the two files clash as soon as one
    // target holds both. The files stay the same throughout; only the grouping into targets
    // changes.
    const FileProva file{{"a.cpp", "namespace {\nint Conta() { return 1; }\n}\n"},
                         {"b.cpp", "namespace {\nint Conta() { return 2; }\n}\n"}};
    // ControllaProva builds a single target, so this test needs its own reader, with the same
    // contract: the text, or nullopt for a path outside the map.
    const auto leggi = [&file](const std::string& percorso) -> std::optional<std::string> {
        return file.count(percorso) > 0 ? std::optional(file.at(percorso)) : std::nullopt;
    };
    EXPECT_TRUE(ControllaNomi({{"uno", {"a.cpp"}}, {"due", {"b.cpp"}}}, leggi).conflitti.empty());
    // a.cpp is in two targets here but meets b.cpp only in "tre", so one clash is expected, under
    // that target's name; a.cpp in "uno" must not add another.
    const EsitoControllo insieme = ControllaNomi({{"uno", {"a.cpp"}}, {"tre", {"a.cpp", "b.cpp"}}}, leggi);
    ASSERT_EQ(insieme.conflitti.size(), 1u) << Righe(insieme.conflitti);
    EXPECT_NE(insieme.conflitti[0].find("(bersaglio tre)"), std::string::npos) << insieme.conflitti[0];

    // c.cpp is not in the map. It must end up among the missing files without stopping the check,
    // and a.cpp must still be listed as read.
    const EsitoControllo mancante = ControllaNomi({{"uno", {"a.cpp", "c.cpp"}}}, leggi);
    EXPECT_EQ(mancante.mancanti, std::vector<std::string>{"c.cpp"});
    EXPECT_EQ(mancante.letti, std::vector<std::string>{"a.cpp"});
}

// The program as the build runs it: a clash ends it with 1 and names both
// files; without one it ends with 0 and writes the files it read as the
// dependencies of its stamp.
TEST(ControlloNomi, IlProgrammaFermaLaBuildSoloSuUnConflitto)
{
    // Deletes the folder with its contents when the test ends. It is declared before the process,
    // so the process object is destroyed first.
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    // Writes or replaces one file of the project. The ASSERTs leave only this lambda, not the
    // test: a failed write marks the test as failed, but the lines after the call still run. The
    // file is flushed and closed when the lambda returns, before the program is started to read
    // it.
    const auto scrivi = [&cartella](const QString& nome, const QByteArray& testo) {
        QFile file(cartella.filePath(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << nome.toStdString();
        // A short write would leave a truncated sample, and the program would then be judged on
        // another text.
        ASSERT_EQ(file.write(testo), testo.size());
    };
    // Included by prima.cpp and absent from the list of sources, so it can reach the dependency
    // file only if the program follows the includes.
    scrivi(QStringLiteral("comune.h"), "#pragma once\nint Comune();\n");
    scrivi(QStringLiteral("prima.cpp"),
           "#include \"comune.h\"\nnamespace {\nconst int kLimite = 3;\n}\n"
           "int Comune() { return kLimite; }\n");
    scrivi(QStringLiteral("seconda.cpp"), "namespace {\n\nconst int kLimite = 4;\n}\n");
    // One line for each source: target, tab, full path, newline. Both are in "lib", otherwise they
    // would not be compared.
    scrivi(QStringLiteral("elenco.txt"), "lib\t" + cartella.filePath(QStringLiteral("prima.cpp")).toUtf8() + "\nlib\t"
                                             + cartella.filePath(QStringLiteral("seconda.cpp")).toUtf8() + '\n');
    // The same arguments serve both runs, so only the content of seconda.cpp differs between them.
    // The list holds full paths, while the message expected below has them relative to the folder
    // passed as --radice.
    const QStringList argomenti{QStringLiteral("--radice"),     cartella.path(),
                                QStringLiteral("--elenco"),     cartella.filePath(QStringLiteral("elenco.txt")),
                                QStringLiteral("--dipendenze"), cartella.filePath(QStringLiteral("segno.d")),
                                QStringLiteral("--segno"),      cartella.filePath(QStringLiteral("segno"))};
    QProcess programma;
    // CARDELLO_CONTROLLANOMI must be defined by the build as a string literal, the path of the
    // program, because QStringLiteral accepts nothing else.
    programma.start(QStringLiteral(CARDELLO_CONTROLLANOMI), argomenti);
    // Waits up to 60 seconds. It is false also when the program could not be started, and then the
    // exit code would mean nothing, so the test stops here.
    ASSERT_TRUE(programma.waitForFinished(60000));
    // Reading empties the buffer, so the text is kept for the checks that follow.
    const QString errori = QString::fromUtf8(programma.readAllStandardError());
    EXPECT_EQ(programma.exitCode(), 1) << errori.toStdString();
    EXPECT_TRUE(
        errori.contains(QStringLiteral("«kLimite» è dichiarato sia in prima.cpp:3 sia in seconda.cpp:3 "
                                       "(bersaglio lib)")))
        << errori.toStdString();
    // A run that found a clash must not leave a dependency file, which would describe a check that
    // did not succeed.
    EXPECT_FALSE(QFile::exists(cartella.filePath(QStringLiteral("segno.d"))));

    // Renaming the constant to kSoglia removes the only clash; the rest of the project stays as it
    // was, so the change of exit code from 1 to 0 comes from the name alone.
    scrivi(QStringLiteral("seconda.cpp"), "namespace {\n\nconst int kSoglia = 4;\n}\n");
    // A QProcess can be started again once the previous run has finished, which the wait above
    // ensured.
    programma.start(QStringLiteral(CARDELLO_CONTROLLANOMI), argomenti);
    ASSERT_TRUE(programma.waitForFinished(60000));
    EXPECT_EQ(programma.exitCode(), 0) << programma.readAllStandardError().toStdString();
    QFile dipendenze(cartella.filePath(QStringLiteral("segno.d")));
    ASSERT_TRUE(dipendenze.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(dipendenze.readAll());
    // The file is a makefile-style rule: the path given as --segno is the target, followed by a
    // colon and the files it depends on. A different target would leave the stamp without
    // dependencies.
    EXPECT_TRUE(testo.startsWith(cartella.filePath(QStringLiteral("segno")) + u':')) << testo.toStdString();
    // Full paths are searched one by one, so their order and the separators are left free.
    // comune.h is the telling one, as the list never named it: without it, a change in the header
    // would not make the check run again.
    for (const char* letto : {"comune.h", "prima.cpp", "seconda.cpp"}) {
        EXPECT_TRUE(testo.contains(cartella.filePath(QString::fromLatin1(letto)))) << letto;
    }
}

}  // namespace
