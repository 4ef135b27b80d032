/*
 * Turns a lookup identifier into the pieces of SQL that the decoder puts in its queries. TabellaDi
 * finds the table in a fixed list, and the expression and the condition of the code are built on
 * its answer, so an unknown identifier raises an error before any query runs. FiltroPortabile
 * works apart from the list and rewrites the caller's filter text.
 */
#include "platform/decoder/tabelledecodifica.h"

#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QHash<QString, TabellaDecodifica>& Tabelle()
{
    // The keys must be lower case, because TabellaDi lowers the identifier before it searches. An
    // empty code column marks a code made of several columns, which EspressioneCodice joins.
    static const QHash<QString, TabellaDecodifica> tabelle = {
        {QStringLiteral("articolo"), {QStringLiteral("Articoli"), QStringLiteral("Articolo")}},
        {QStringLiteral("articolocod"), {QStringLiteral("Articoli"), QStringLiteral("Articolo")}},
        {QStringLiteral("conto"), {QStringLiteral("PianoConti"), QString()}},
        {QStringLiteral("causale"), {QStringLiteral("Causali"), QStringLiteral("Causale")}},
        {QStringLiteral("fattdocumento"), {QStringLiteral("FattDocumenti"), QStringLiteral("FattDocumento")}},
        {QStringLiteral("magcausale"), {QStringLiteral("MagCausali"), QStringLiteral("MagCausale")}},
        {QStringLiteral("agente"), {QStringLiteral("Agenti"), QStringLiteral("Agente")}},
        {QStringLiteral("decodifiche"), {QStringLiteral("Decodifiche"), QStringLiteral("Codice")}},
        {QStringLiteral("zona"), {QStringLiteral("Zone"), QStringLiteral("Zona")}},
        {QStringLiteral("moneta"), {QStringLiteral("Monete"), QStringLiteral("Moneta")}},
    };
    return tabelle;
}

// The position of the parenthesis that closes the one opened just before
// `inizio`, skipping quoted texts; -1 when it is missing.
qsizetype ChiusuraDi(const QString& testo, qsizetype inizio)
{
    int livello = 1;
    bool inTesto = false;
    for (qsizetype i = inizio; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        // A doubled quote inside a text switches the flag twice and leaves it as it was, so
        // 'l''altro (' is skipped whole.
        if (c == QLatin1Char('\'')) {
            inTesto = !inTesto;
        } else if (!inTesto && c == QLatin1Char('(')) {
            ++livello;
        } else if (!inTesto && c == QLatin1Char(')') && --livello == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

TabellaDecodifica TabellaDi(const QString& identificativo)
{
    const auto t = Tabelle().constFind(identificativo.toLower());
    if (t == Tabelle().constEnd())
        throw ErroreRuntime(5, QStringLiteral("Decodifica sconosciuta: %1").arg(identificativo),
                            QStringLiteral("VelAiutoDecod"));
    return *t;
}

QString EspressioneCodice(const QString& identificativo, Dialetto dialetto)
{
    const TabellaDecodifica t = TabellaDi(identificativo);
    if (!t.colonnaCodice.isEmpty()) return t.colonnaCodice;
    return SqlDialetto::Concatena(dialetto,
                                  {QStringLiteral("Gruppo"), QStringLiteral("Mastro"), QStringLiteral("Conto")});
}

QString CondizioneCodice(const QString& identificativo, const QString& codice, Dialetto dialetto)
{
    // For "conto", "01" gives Mastro = ? while "0112345" is compared with the joined columns; for
    // "zona" both give Zona = ?.
    const bool mastro = TabellaDi(identificativo).colonnaCodice.isEmpty() && codice.size() <= 2;
    return (mastro ? QStringLiteral("Mastro") : EspressioneCodice(identificativo, dialetto)) + QStringLiteral(" = ?");
}

QString FiltroPortabile(const QString& filtro)
{
    static const QRegularExpression ucase(QStringLiteral("\\bucase\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QString apertura = QStringLiteral("upper(COALESCE(");
    QString f = filtro;
    qsizetype da = 0;
    // Each pass rewrites one call and resumes just after the new opening, so a ucase nested in the
    // argument is found too. ucase(Zona)='A' becomes upper(COALESCE(Zona, ''))='A'.
    for (QRegularExpressionMatch m = ucase.match(f, da); m.hasMatch(); m = ucase.match(f, da)) {
        const qsizetype chiusura = ChiusuraDi(f, m.capturedEnd());
        if (chiusura < 0) {
            // Without a closing parenthesis only the function name changes. The search can restart
            // at the same place, since upper( does not match the pattern.
            f.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("upper("));
            da = m.capturedStart();
            continue;
        }
        // The end is edited before the start: the other order would shift the position in
        // chiusura. The original parenthesis then closes upper.
        f.insert(chiusura, QStringLiteral(", '')"));
        f.replace(m.capturedStart(), m.capturedLength(), apertura);
        da = m.capturedStart() + apertura.size();
    }
    return f;
}
