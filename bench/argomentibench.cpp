/*
 * Reads a benchmark's command line against its list of positional arguments and the options its
 * settings enable, and builds the usage text from those same settings. Leggi tries each word as an
 * option first and then, through Accetta, as the next positional value; it then settles engine and
 * server, chooses the company's folder and makes the process settings, in that order. Engine,
 * server, repeats and the test hook end in variables shared by the whole process, which the free
 * functions near the end return, so Leggi must run before they are asked. LeggiArgomentiBench
 * wraps all this for plain numbers.
 */
#include "bench/argomentibench.h"

#include "bench/cartellabench.h"
#include "platform/data/impostaprocessodati.h"
#include "platform/util/errore.h"

#include <cstdio>
#include <utility>

namespace {

const char* const kVariabileServer = "CARDELLO_ODBC_CONNECT";

bool g_sqlite = true;
QString g_server;
int g_giri = 0;
bool g_guasto = false;

}  // namespace

// The usage copy is taken from m_argomenti, not from the moved-from parameter. This relies on
// m_argomenti being declared before m_predefiniti in the class, since members are initialised in
// declaration order.
ArgomentiBench::ArgomentiBench(QString scopo, QList<ArgomentoBench> argomenti, MotoriBench motori, int giri,
                               QString guasto)
    : m_scopo(std::move(scopo)),
      m_argomenti(std::move(argomenti)),
      m_predefiniti(m_argomenti),
      m_motori(motori),
      m_giri(giri),
      m_guasto(std::move(guasto))
{
}

// Writes to the argument only once the text has passed its type's test, so a refused text leaves
// the default in place and `dato` false. It can be const because it changes the caller's argument,
// not a member directly.
bool ArgomentiBench::Accetta(ArgomentoBench& argomento, const QString& testo) const
{
    bool numero = false;
    // toLong wants the whole text to be a number in range: "12x" and an empty text leave `numero`
    // false.
    const long valore = testo.toLong(&numero);
    switch (argomento.tipo) {
    case ArgomentoBench::Tipo::Numero:
        if (!numero || valore < 1) return false;
        break;
    case ArgomentoBench::Tipo::NumeroOZero:
        if (!numero || valore < 0) return false;
        break;
    case ArgomentoBench::Tipo::Parola:
        // Refusing a leading dash keeps a mistyped option from being taken as the value of a word
        // argument.
        if (testo.isEmpty() || testo.startsWith(u'-')) return false;
        break;
    case ArgomentoBench::Tipo::Scelta:
        if (!argomento.scelte.contains(testo)) return false;
        break;
    }
    argomento.valore = testo;
    argomento.dato = true;
    return true;
}

QString ArgomentiBench::Uso(const char* programma) const
{
    QString uso = QStringLiteral("Uso: ") + QString::fromLocal8Bit(programma);
    // Reads the untouched copy because Leggi may already have replaced some values when an error
    // asks for the usage; the defaults shown must not be the words just typed.
    for (const ArgomentoBench& a : m_predefiniti) {
        if (a.tipo == ArgomentoBench::Tipo::Scelta)
            uso += QStringLiteral(" [%1: %2]").arg(a.nome, a.scelte.join(u'|'));
        else if (a.valore.isEmpty())
            uso += QStringLiteral(" [%1]").arg(a.nome);
        else
            uso += QStringLiteral(" [%1 = %2]").arg(a.nome, a.valore);
    }
    const bool azienda = m_motori != MotoriBench::Nessuno;
    if (azienda) uso += QStringLiteral(" [--memoria]");
    if (m_motori == MotoriBench::SqliteEPostgres) uso += QStringLiteral(" [--solo-sqlite | --solo-postgres]");
    if (m_giri > 0) uso += QStringLiteral(" [--giri N]");
    if (!m_guasto.isEmpty()) uso += QStringLiteral(" [--guasto-di-prova]");
    uso += QStringLiteral("\n") + m_scopo + QStringLiteral("\n");
    bool numeri = false;
    // Only a Numero argument brings in the sentence on numbers from 1 up; a NumeroOZero one does
    // not, as it also takes 0.
    for (const ArgomentoBench& a : m_predefiniti) numeri = numeri || a.tipo == ArgomentoBench::Tipo::Numero;
    if (numeri) uso += QStringLiteral("I numeri sono interi da 1 in su; ogni argomento è facoltativo.\n");
    if (azienda) {
        uso += QStringLiteral(
            "L'azienda SQLite sta su disco, in una cartella temporanea; --memoria la mette in memoria (/dev/shm).\n");
    }
    if (m_motori == MotoriBench::SqliteEPostgres) {
        uso += QStringLiteral(
                   "Su SQLite e, quando %1 nomina un server, anche su PostgreSQL; --solo-sqlite o "
                   "--solo-postgres ne sceglie uno.\n")
                   .arg(QLatin1String(kVariabileServer));
    }
    // Shows m_giri, the benchmark's own count, since g_giri may already hold what the command line
    // gave.
    if (m_giri > 0) uso += QStringLiteral("--giri N ripete ogni misura N volte (%1 se manca).\n").arg(m_giri);
    if (!m_guasto.isEmpty()) {
        uso += QStringLiteral(
                   "--guasto-di-prova, solo per le prove: %1 dopo la parte misurata, e il confronto deve "
                   "fallire.\n")
                   .arg(m_guasto);
    }
    uso += QStringLiteral("--help mostra questo aiuto senza eseguire nulla.\n");
    return uso;
}

std::optional<int> ArgomentiBench::Leggi(int argc, char** argv)
{
    const bool azienda = m_motori != MotoriBench::Nessuno;
    const bool postgres = m_motori == MotoriBench::SqliteEPostgres;
    bool memoria = false;
    QString solo;
    // Starts again from the benchmark's own settings, so a second call does not inherit the
    // options of the first.
    g_giri = m_giri;
    g_guasto = false;
    qsizetype prossimo = 0;
    QString errore;
    // The first error ends the loop, and the words after it are not looked at.
    for (int i = 1; i < argc && errore.isEmpty(); ++i) {
        const QString testo = QString::fromLocal8Bit(argv[i]);
        // Help returns at once, before any folder is chosen or process setting made. A wrong word
        // before it has already ended the loop, so that case still gives 2.
        if (testo == QLatin1String("--help") || testo == QLatin1String("-h")) {
            std::printf("%s", qPrintable(Uso(argv[0])));
            return 0;
        }
        if (azienda && testo == QLatin1String("--memoria")) {
            memoria = true;
            continue;
        }
        if (m_giri > 0 && testo == QLatin1String("--giri")) {
            bool numero = false;
            // Takes the following word as the count and moves `i` past it. When "--giri" is the
            // last word, `numero` stays false and the error below covers that case too.
            g_giri = i + 1 < argc ? QString::fromLocal8Bit(argv[++i]).toInt(&numero) : 0;
            if (!numero || g_giri < 1) errore = QStringLiteral("--giri chiede un numero intero da 1 in su");
            continue;
        }
        if (!m_guasto.isEmpty() && testo == QLatin1String("--guasto-di-prova")) {
            g_guasto = true;
            continue;
        }
        if (postgres && (testo == QLatin1String("--solo-sqlite") || testo == QLatin1String("--solo-postgres"))) {
            // Repeating the same option is accepted; only the two opposite ones together are an
            // error.
            if (!solo.isEmpty() && solo != testo)
                errore = QStringLiteral("--solo-sqlite e --solo-postgres non vanno insieme");
            solo = testo;
            continue;
        }
        bool preso = false;
        // Tries the word on the next positionals in order. A choice that does not match is passed
        // over for good and keeps its default, while any other type that refuses stops the search,
        // so a bad number cannot slide into a later argument. With a choice a|b followed by a
        // number, "500" skips the choice and sets the number; a later "a" is then refused.
        while (!preso && prossimo < m_argomenti.size()) {
            ArgomentoBench& argomento = m_argomenti[prossimo++];
            preso = Accetta(argomento, testo);
            if (!preso && argomento.tipo != ArgomentoBench::Tipo::Scelta) break;
        }
        if (!preso) errore = QStringLiteral("Argomento non riconosciuto: ") + testo;
    }
    g_sqlite = solo != QLatin1String("--solo-postgres");
    // The environment is read only when the benchmark can use PostgreSQL and was not held to
    // SQLite; otherwise the server stays empty.
    g_server = postgres && solo != QLatin1String("--solo-sqlite") ? qEnvironmentVariable(kVariabileServer) : QString();
    // A missing server is an error only when PostgreSQL was asked for alone; without that option
    // the benchmark goes on with SQLite.
    if (errore.isEmpty() && !g_sqlite && g_server.isEmpty())
        errore =
            QStringLiteral("--solo-postgres chiede il server PostgreSQL in %1").arg(QLatin1String(kVariabileServer));
    // Comes after the checks on the words, so a refused command line does not change the chosen
    // folder.
    if (errore.isEmpty() && azienda) errore = ScegliCartellaBench(memoria);
    if (!errore.isEmpty()) {
        std::fprintf(stderr, "%s\n%s", qPrintable(errore), qPrintable(Uso(argv[0])));
        return 2;
    }
    if (azienda) {
        try {
            // Made only after the folder and the arguments are accepted. A refused setting gives
            // 1, to be told apart from the 2 of a wrong command line.
            ImpostaProcessoDati();
        } catch (const ErroreRuntime& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.descrizione()));
            return 1;
        }
        if (g_sqlite) std::printf("%s\n", qPrintable(DescriviCartellaBench()));
    }
    // Output to a file or pipe is buffered, so this puts the line on the folder out before the
    // benchmark starts its work.
    std::fflush(stdout);
    return std::nullopt;
}

bool SuSqliteBench()
{
    return g_sqlite;
}

QString ServerBench()
{
    return g_server;
}

int GiriBench()
{
    return g_giri;
}

bool GuastoDiProvaBench()
{
    return g_guasto;
}

// `valori` must hold exactly one default for each name, in the same order: both loops index
// without a check.
std::optional<int> LeggiArgomentiBench(int argc, char** argv, const char* scopo,
                                       std::initializer_list<const char*> nomi, std::vector<long>& valori,
                                       MotoriBench motori, int giri, const char* guasto)
{
    QList<ArgomentoBench> argomenti;
    size_t i = 0;
    for (const char* nome : nomi) argomenti.append({QString::fromUtf8(nome), QString::number(valori[i++])});
    ArgomentiBench lettore(QString::fromUtf8(scopo), argomenti, motori, giri,
                           guasto ? QString::fromUtf8(guasto) : QString());
    const std::optional<int> uscita = lettore.Leggi(argc, argv);
    // Done even when an exit code is returned; a number not given comes back as its default.
    for (i = 0; i < valori.size(); ++i) valori[i] = lettore.Numero(qsizetype(i));
    return uscita;
}
