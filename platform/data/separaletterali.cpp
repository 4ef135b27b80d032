#include "platform/data/separaletterali.h"

#include "platform/data/formeistruzioni.h"
#include "platform/data/letteralisql.h"

#include <vector>

namespace {

using namespace LetteraliSql;

// Where a literal stands decides whether it may become a placeholder.
enum class Zona {
    Libera,       // WHERE, SET, VALUES, ON, HAVING, LIMIT ...
    ListaSelect,  // between SELECT and the end of its select list
    ListaOrdine,  // after ORDER BY or GROUP BY
};

class Scansione {
public:
    explicit Scansione(const QString& sql)
        : m_sql(sql), m_p(reinterpret_cast<const char16_t*>(sql.utf16())), m_n(sql.size())
    {
    }

    LetteraliSeparati Esegui()
    {
        const QString prima = PrimaParola(m_sql);
        m_esito.primaParola = prima;
        if (prima != QLatin1String("SELECT") && prima != QLatin1String("INSERT") && prima != QLatin1String("UPDATE")
            && prima != QLatin1String("DELETE"))
            return ComeScritto();
        m_restituisceRighe = prima == QLatin1String("SELECT");
        m_zone.push_back(Zona::Libera);
        while (m_i < m_n) {
            if (!Passo()) return ComeScritto();
        }
        if (m_zone.size() != 1) return ComeScritto();
        if (m_esito.valori.isEmpty()) {
            m_esito.modello = m_sql;
        } else {
            m_esito.modello += QStringView(m_sql).mid(m_copiato);
        }
        m_esito.separati = true;
        if (m_formaRiconoscibile) {
            m_forma.tratti.append(m_sql.mid(m_copiato));
            m_forma.primaParola = m_esito.primaParola;
            m_forma.modello = m_esito.modello;
            FormeIstruzioni::DelThread().Ricorda(std::move(m_forma));
        }
        return std::move(m_esito);
    }

private:
    // The statement is to run as written: only its first word is given.
    LetteraliSeparati ComeScritto() const
    {
        LetteraliSeparati esito;
        esito.primaParola = m_esito.primaParola;
        return esito;
    }

    bool Passo()
    {
        const char16_t c = m_p[m_i];
        // Names and the blanks and commas between them make most of a statement.
        if (InizioNome(c)) return Nome();
        if (c == u' ' || c == u',') {
            ++m_i;
            return true;
        }
        if (c == u'\'') return Testo();
        if (c == u'"' || c == u'`') return Racchiuso();
        if (c == u'[') return Chiuso(u']');
        if (c == u'-' && Segue(u'-')) return Commento(QStringLiteral("\n"));
        if (c == u'/' && Segue(u'*')) return Commento(QStringLiteral("*/"));
        if (InizioNumero(m_p, m_i, m_n)) return Numero();
        if (c == u'?' || c == u':' || c == u'@' || c == u'$') return false;  // placeholders of the caller's own
        if (c == u'(') {
            m_zone.push_back(Zona::Libera);
        } else if (c == u')') {
            if (m_zone.size() < 2) return false;
            m_zone.pop_back();
        } else if (c == u';') {
            for (qsizetype j = m_i + 1; j < m_n; ++j) {
                if (!m_sql[j].isSpace()) return false;
            }
        }
        ++m_i;
        return true;
    }

    bool Segue(char16_t c) const { return m_i + 1 < m_n && m_p[m_i + 1] == c; }

    // A literal becomes a placeholder only where every enclosing level is free.
    bool Separabile() const
    {
        for (Zona z : m_zone) {
            if (z != Zona::Libera) return false;
        }
        return true;
    }

    // The literal from `inizio` to the current position becomes a placeholder;
    // the text before it, up to the previous one, is copied as it is.
    void Segnaposto(qsizetype inizio, const QVariant& valore)
    {
        if (inizio == 0 || !FormeIstruzioni::Confine(m_p[inizio - 1])) m_formaRiconoscibile = false;
        if (m_formaRiconoscibile) m_forma.tratti.append(m_sql.mid(m_copiato, inizio - m_copiato));
        if (m_esito.modello.isEmpty()) {
            m_esito.modello.reserve(m_n);
            m_esito.valori.reserve(16);
        }
        m_esito.modello += QStringView(m_sql).mid(m_copiato, inizio - m_copiato);
        m_esito.modello += u'?';
        m_copiato = m_i;
        m_esito.valori.append(valore);
    }

    bool Testo()
    {
        const qsizetype inizio = m_i;
        std::optional<Letterale> testo = LeggiTesto(m_p, m_i, m_n);
        if (!testo) return false;
        m_i = testo->fine;
        if (Separabile()) Segnaposto(inizio, testo->valore);
        return true;
    }

    // A name between quotes, a doubled one inside.
    bool Racchiuso()
    {
        m_i = FineTesto(m_p, m_i, m_n);
        return m_i >= 0;
    }

    // A name between brackets.
    bool Chiuso(QChar chiusura)
    {
        const qsizetype chiusa = m_sql.indexOf(chiusura, m_i + 1);
        if (chiusa < 0) return false;
        m_i = chiusa + 1;
        return true;
    }

    bool Commento(const QString& fine)
    {
        const qsizetype trovata = m_sql.indexOf(fine, m_i + 2);
        m_i = trovata < 0 ? m_n : trovata + fine.size();
        return true;
    }

    bool Numero()
    {
        const qsizetype inizio = m_i;
        const bool separabile = Separabile();
        const Letterale numero = LeggiNumero(m_p, m_i, m_n, separabile);
        m_i = numero.fine;
        // A number too large for 64 bits, or run into a name, stays as written.
        if (separabile && numero.valore.isValid()) Segnaposto(inizio, numero.valore);
        return true;
    }

    bool Nome()
    {
        const qsizetype inizio = m_i;
        while (m_i < m_n && ParteNome(m_p[m_i])) ++m_i;
        // A blob literal (X'..') stays as it is.
        if (m_i - inizio == 1 && (m_p[inizio] == u'x' || m_p[inizio] == u'X') && m_i < m_n && m_p[m_i] == u'\'') {
            const qsizetype fine = m_sql.indexOf(u'\'', m_i + 1);
            if (fine < 0) return false;
            m_i = fine + 1;
            return true;
        }
        Parola(QStringView(m_p + inizio, m_i - inizio));
        return true;
    }

    void Parola(QStringView parola)
    {
        const bool ordine = m_precedenteOrdine;
        m_precedenteOrdine = false;
        // Only the words that open or close a list matter: 2 to 9 letters.
        if (parola.size() < 2 || parola.size() > 9) return;
        // The keywords are ASCII upper case: a letter of the word matches in either case.
        auto e = [&](QLatin1StringView chiave) {
            if (parola.size() != chiave.size()) return false;
            for (qsizetype i = 0; i < chiave.size(); ++i) {
                const char16_t u = parola[i].unicode();
                if ((u >= u'a' && u <= u'z' ? u - 32 : u) != char16_t(chiave[i].unicode())) return false;
            }
            return true;
        };
        Zona& zona = m_zone.back();
        const char16_t iniziale = parola[0].unicode();
        switch (iniziale >= u'a' && iniziale <= u'z' ? iniziale - 32 : iniziale) {
        case u'B':
            if (ordine && e(QLatin1StringView("BY"))) zona = Zona::ListaOrdine;
            break;
        case u'E':
            if (e(QLatin1StringView("EXCEPT"))) zona = Zona::Libera;
            break;
        case u'F':
            if (e(QLatin1StringView("FROM"))) zona = Zona::Libera;
            break;
        case u'G':
            if (e(QLatin1StringView("GROUP"))) {
                zona = Zona::Libera;
                m_precedenteOrdine = true;
            }
            break;
        case u'H':
            if (e(QLatin1StringView("HAVING"))) zona = Zona::Libera;
            break;
        case u'I':
            if (e(QLatin1StringView("INTERSECT"))) zona = Zona::Libera;
            break;
        case u'L':
            if (e(QLatin1StringView("LIMIT"))) zona = Zona::Libera;
            break;
        case u'O':
            if (e(QLatin1StringView("ORDER"))) {
                zona = Zona::Libera;
                m_precedenteOrdine = true;
            } else if (e(QLatin1StringView("OFFSET"))) {
                zona = Zona::Libera;
            }
            break;
        case u'S':
            if (e(QLatin1StringView("SELECT")))
                zona = m_restituisceRighe ? Zona::ListaSelect : Zona::Libera;
            else if (e(QLatin1StringView("SET")))
                zona = Zona::Libera;
            break;
        case u'U':
            if (e(QLatin1StringView("UNION"))) zona = Zona::Libera;
            break;
        case u'V':
            if (e(QLatin1StringView("VALUES"))) zona = Zona::Libera;
            break;
        case u'W':
            if (e(QLatin1StringView("WHERE")) || e(QLatin1StringView("WINDOW"))) zona = Zona::Libera;
            break;
        default: break;
        }
    }

    const QString& m_sql;
    const char16_t* const m_p;
    const qsizetype m_n;
    qsizetype m_i = 0;
    std::vector<Zona> m_zone;
    bool m_precedenteOrdine = false;
    // Only a SELECT gives rows whose column names and types come from its
    // select list; in an INSERT ... SELECT or a subquery of an UPDATE or
    // DELETE a value there is only a value.
    bool m_restituisceRighe = false;
    qsizetype m_copiato = 0;  // the text before this position is in the model already
    LetteraliSeparati m_esito;
    // The statement's shape, kept for the next statements of it unless a
    // value stands where the shape could not tell it (see FormeIstruzioni).
    FormaIstruzione m_forma;
    bool m_formaRiconoscibile = true;
};

}  // namespace

LetteraliSeparati SeparaLetterali(const QString& sql)
{
    if (std::optional<LetteraliSeparati> riconosciuta = FormeIstruzioni::DelThread().Riconosci(sql))
        return std::move(*riconosciuta);
    return Scansione(sql).Esegui();
}

QString PrimaParola(const QString& sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && sql[i].isSpace()) ++i;
        if (i + 1 < n && sql[i] == u'-' && sql[i + 1] == u'-') {
            const qsizetype fine = sql.indexOf(u'\n', i);
            i = fine < 0 ? n : fine + 1;
        } else if (i + 1 < n && sql[i] == u'/' && sql[i + 1] == u'*') {
            const qsizetype fine = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fine < 0 ? n : fine + 2;
        } else {
            break;
        }
    }
    const qsizetype inizio = i;
    while (i < n && ParteNome(sql[i].unicode())) ++i;
    // Keywords are ASCII: one text, its letters upper-cased in place.
    QString parola = sql.mid(inizio, i - inizio);
    bool ascii = true;
    for (QChar& c : parola) {
        const char16_t u = c.unicode();
        if (u > 0x7f)
            ascii = false;
        else if (u >= u'a' && u <= u'z')
            c = QChar(u - 32);
    }
    return ascii ? parola : parola.toUpper();
}
