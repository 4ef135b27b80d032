/*
 * Breaks the text of a SELECT into symbols and reads from them the items of the select list and
 * the tables of the FROM clause, without checking the rest of the syntax. AnalizzaSelect first
 * looks through all the symbols for what makes the query composta, then cuts the list at its outer
 * commas, hands each item to Voce and leaves what follows FROM to LeggiFrom. riuscita is set only
 * by that last step, so after an early return it keeps its initial value and the items found so
 * far may be incomplete.
 */
#include "platform/data/analisiselect.h"

#include <QSet>

namespace {

// One symbol of the text. Quoted names and literals are stored without their quotes, so only tipo
// tells a literal from a name.
struct Simbolo {
    enum Tipo { Nome, NomeQuotato, Testo, Segno };
    Tipo tipo;
    QString testo;

    // Matches unquoted names only, so a column written [from] or "group" is not taken for a
    // keyword.
    bool e(const char* parola) const
    {
        return tipo == Nome && testo.compare(QLatin1String(parola), Qt::CaseInsensitive) == 0;
    }
    bool segno(char16_t c) const { return tipo == Segno && testo.size() == 1 && testo[0] == c; }
    bool nome() const { return tipo == Nome || tipo == NomeQuotato; }
};

bool CarattereDiNome(QChar c)
{
    // Digits are accepted in first place too, so a number such as 12 becomes one Nome symbol.
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'@';
}

// Splits the text into names, quoted names ("x", [x], `x`), literals and signs; comments are dropped.
QList<Simbolo> Scomponi(const QString& sql)
{
    QList<Simbolo> simboli;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fine = sql.indexOf(QLatin1String("*/"), i + 2);
            // A comment that is not closed runs to the end of the text.
            i = fine < 0 ? n : fine + 2;
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar chiusura = c == u'[' ? QChar(u']') : c;
            QString testo;
            ++i;
            while (i < n) {
                if (sql[i] == chiusura) {
                    // A doubled quote stands for one quote inside the text: 'l''ora' gives l'ora.
                    // A name in brackets ends at the first closing bracket.
                    if (chiusura != u']' && i + 1 < n && sql[i + 1] == chiusura) {
                        testo += chiusura;
                        i += 2;
                        continue;
                    }
                    break;
                }
                testo += sql[i++];
            }
            ++i;
            simboli.append({c == u'\'' ? Simbolo::Testo : Simbolo::NomeQuotato, testo});
            continue;
        }
        if (CarattereDiNome(c)) {
            const qsizetype inizio = i;
            while (i < n && CarattereDiNome(sql[i])) ++i;
            simboli.append({Simbolo::Nome, sql.mid(inizio, i - inizio)});
            continue;
        }
        // Signs are stored one character at a time, so <= gives two symbols; segno relies on this.
        simboli.append({Simbolo::Segno, QString(c)});
        ++i;
    }
    return simboli;
}

bool ParolaRiservata(const Simbolo& s)
{
    // Words that may follow a table name without being its alias. Without this check, "FROM a LEFT
    // JOIN b" would give table a the alias LEFT.
    static const QSet<QString> parole = {
        QStringLiteral("on"),     QStringLiteral("left"),  QStringLiteral("right"),   QStringLiteral("inner"),
        QStringLiteral("outer"),  QStringLiteral("full"),  QStringLiteral("cross"),   QStringLiteral("join"),
        QStringLiteral("where"),  QStringLiteral("group"), QStringLiteral("order"),   QStringLiteral("having"),
        QStringLiteral("limit"),  QStringLiteral("union"), QStringLiteral("natural"), QStringLiteral("using"),
        QStringLiteral("offset"), QStringLiteral("for"),   QStringLiteral("except"),  QStringLiteral("intersect"),
    };
    return s.tipo == Simbolo::Nome && parole.contains(s.testo.toLower());
}

bool FineDelFrom(const Simbolo& s)
{
    return s.e("where") || s.e("group") || s.e("order") || s.e("having") || s.e("limit") || s.e("union")
           || s.e("offset") || s.e("for") || s.e("except") || s.e("intersect");
}

// An item of the select list, from its symbols.
VoceSelect Voce(const QList<Simbolo>& s)
{
    VoceSelect v;
    // From here on n is the number of symbols without the alias: a.prezzo AS p has five and is
    // read as the three of a.prezzo. The alias itself is not kept, only the fact that there is
    // one.
    qsizetype n = s.size();
    // A trailing "AS alias" (or bare alias after a plain name) renames the item.
    if (n >= 3 && s[n - 2].e("as") && s[n - 1].nome()) {
        v.rinominata = true;
        n -= 2;
    } else if (n == 2 && s[0].nome() && s[1].nome()) {
        v.rinominata = true;
        n = 1;
    } else if (n == 4 && s[0].nome() && s[1].segno(u'.') && s[2].nome() && s[3].nome()) {
        v.rinominata = true;
        n = 3;
    }
    if (n == 1 && s[0].segno(u'*')) {
        v.tipo = VoceSelect::Tutte;
    } else if (n == 3 && s[0].nome() && s[1].segno(u'.') && s[2].segno(u'*')) {
        v.tipo = VoceSelect::TutteDellaTabella;
        v.qualificatore = s[0].testo;
    } else if (n == 3 && s[0].nome() && s[1].segno(u'.') && s[2].nome()) {
        v.tipo = VoceSelect::Colonna;
        v.qualificatore = s[0].testo;
        v.colonna = s[2].testo;
    } else if (n == 1 && s[0].nome()) {
        v.tipo = VoceSelect::Colonna;
        v.colonna = s[0].testo;
    } else {
        // Whatever is not a star or a name with at most one qualifier ends here, such as a
        // function call, or a column written with both schema and table.
        v.tipo = VoceSelect::Espressione;
    }
    return v;
}

// The index of the parenthesis that closes the one at `i`.
qsizetype Chiusura(const QList<Simbolo>& s, qsizetype i)
{
    int livello = 0;
    for (; i < s.size(); ++i) {
        if (s[i].segno(u'('))
            ++livello;
        else if (s[i].segno(u')') && --livello == 0)
            return i;
    }
    // For a parenthesis that is never closed, the caller gets an index past the last symbol and
    // must check the bounds before reading on.
    return s.size();
}

// Reads the FROM clause starting at `i`; returns false on a shape it does not know.
bool LeggiFrom(const QList<Simbolo>& s, qsizetype i, QList<TabellaFrom>& tabelle)
{
    // The loop has two states: waiting for a table, at the start and after a comma or JOIN, or
    // passing over what follows one, such as an ON condition. A parenthesis opened in the first
    // state groups joins, one opened in the second belongs to an expression.
    bool attesaTabella = true;
    int parentesiRaggruppamento = 0;
    int parentesiEspressione = 0;
    while (i < s.size()) {
        const Simbolo& t = s[i];
        if (attesaTabella) {
            if (t.segno(u'(')) {
                if (i + 1 < s.size() && s[i + 1].e("select")) {
                    // A subselect is skipped whole, so its own tables do not enter the list; it
                    // leaves one entry with no table name and, if given, its alias.
                    i = Chiusura(s, i) + 1;
                    TabellaFrom sub;
                    if (i < s.size() && s[i].e("as")) ++i;
                    if (i < s.size() && s[i].nome() && !ParolaRiservata(s[i])) sub.alias = s[i++].testo;
                    tabelle.append(sub);
                    attesaTabella = false;
                    continue;
                }
                ++parentesiRaggruppamento;
                ++i;
                continue;
            }
            if (!t.nome()) return false;
            // A name, possibly qualified by a database or schema: the table is its last part.
            QString nome = t.testo;
            ++i;
            while (i + 1 < s.size() && s[i].segno(u'.') && s[i + 1].nome()) {
                nome = s[i + 1].testo;
                i += 2;
            }
            // Without an alias the table answers to its own name, so a column's qualifier can be
            // looked up in alias in either case.
            TabellaFrom tabella{nome, nome};
            if (i + 1 < s.size() && s[i].e("as") && s[i + 1].nome()) {
                tabella.alias = s[i + 1].testo;
                i += 2;
            } else if (i < s.size() && s[i].nome() && !ParolaRiservata(s[i])) {
                tabella.alias = s[i++].testo;
            }
            tabelle.append(tabella);
            attesaTabella = false;
            continue;
        }
        // Only a keyword outside all parentheses ends the clause; the WHERE of a subselect inside
        // an ON condition does not.
        if (parentesiRaggruppamento == 0 && parentesiEspressione == 0 && FineDelFrom(t)) break;
        if (t.segno(u'(')) {
            ++parentesiEspressione;
        } else if (t.segno(u')')) {
            // Expression parentheses are opened inside the grouping ones, so they are closed
            // first. One that was not opened in this clause ends it.
            if (parentesiEspressione > 0)
                --parentesiEspressione;
            else if (parentesiRaggruppamento > 0)
                --parentesiRaggruppamento;
            else
                break;
        } else if ((t.segno(u',') && parentesiEspressione == 0) || t.e("join")) {
            attesaTabella = true;
        }
        ++i;
    }
    // A clause that breaks off after a comma or JOIN still waits for a table and counts as not
    // read.
    return !tabelle.isEmpty() && !attesaTabella;
}

}  // namespace

AnalisiSelect AnalizzaSelect(const QString& sql)
{
    AnalisiSelect analisi;
    const QList<Simbolo> s = Scomponi(sql);
    if (s.isEmpty() || !s[0].e("select")) return analisi;
    // Only words outside parentheses count: a GROUP BY inside a subselect does not make the outer
    // query composta.
    int profondita = 0;
    for (const Simbolo& t : s) {
        if (t.segno(u'('))
            ++profondita;
        else if (t.segno(u')'))
            --profondita;
        else if (profondita == 0 && (t.e("group") || t.e("union") || t.e("except") || t.e("intersect")))
            analisi.composta = true;
    }
    qsizetype i = 1;
    while (i < s.size() && (s[i].e("distinct") || s[i].e("all") || s[i].e("distinctrow"))) {
        if (!s[i].e("all")) analisi.composta = true;
        ++i;
    }
    // Skips TOP and the one symbol after it, as in TOP 10.
    if (i + 1 < s.size() && s[i].e("top")) i += 2;

    QList<Simbolo> voce;
    int livello = 0;
    for (; i < s.size(); ++i) {
        const Simbolo& t = s[i];
        // Commas inside parentheses belong to the item: "a, f(b, c)" gives two items, not three.
        if (livello == 0 && (t.e("from") || t.segno(u','))) {
            // An empty item, as in "a,,b" or a FROM right after SELECT, ends the analysis.
            if (voce.isEmpty()) return analisi;
            analisi.voci.append(Voce(voce));
            voce.clear();
            if (t.e("from")) break;
            continue;
        }
        if (t.segno(u'('))
            ++livello;
        else if (t.segno(u')'))
            --livello;
        voce.append(t);
    }
    // No FROM was found, so the last item has not been added and there are no tables to read.
    if (i >= s.size()) return analisi;
    analisi.riuscita = LeggiFrom(s, i + 1, analisi.tabelle);
    return analisi;
}
