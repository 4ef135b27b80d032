/*
 * Recognises a statement whose fixed text matches a remembered shape and pulls out its values.
 * Riconosci tries first the shape that followed the last match, then the other slots; Prova
 * discards poor candidates cheaply and Confronta does the full check. Ricorda stores a new shape,
 * and both it and a match found by the search update the successor links through Trovata. A wrong
 * link only costs time, because a shape is accepted only after the full comparison.
 */
#include "platform/data/formeistruzioni.h"

#include "platform/data/letteralisql.h"

#include <cstring>

namespace {

bool Segue(const char16_t* p, qsizetype i, qsizetype n, const QString& tratto)
{
    // The length test comes first so that memcmp never reads past the end of the text.
    return tratto.size() <= n - i && std::memcmp(p + i, tratto.utf16(), size_t(tratto.size()) * sizeof(char16_t)) == 0;
}

// The statement against the shape: every stretch of fixed text in its place
// and, between two, a value the shape allows there (a quoted text or a
// number that can be bound), read as it is checked.
std::optional<LetteraliSeparati> Confronta(const FormaIstruzione& forma, const char16_t* p, qsizetype n)
{
    using namespace LetteraliSql;
    const qsizetype valori = forma.tratti.size() - 1;
    const QString& primo = forma.tratti.front();
    if (!Segue(p, 0, n, primo)) return std::nullopt;
    qsizetype i = primo.size();
    LetteraliSeparati esito;
    esito.valori.reserve(valori);
    for (qsizetype k = 1; k <= valori; ++k) {
        if (i >= n) return std::nullopt;
        if (p[i] == u'\'') {
            std::optional<Letterale> testo = LeggiTesto(p, i, n);
            if (!testo) return std::nullopt;
            esito.valori.append(std::move(testo->valore));
            i = testo->fine;
        } else {
            if (!InizioNumero(p, i, n)) return std::nullopt;
            Letterale numero = LeggiNumero(p, i, n, true);
            if (!numero.valore.isValid()) return std::nullopt;
            esito.valori.append(std::move(numero.valore));
            i = numero.fine;
        }
        const QString& tratto = forma.tratti[k];
        if (!Segue(p, i, n, tratto)) return std::nullopt;
        i += tratto.size();
    }
    // Text left over refuses the match: a shape ending at its value has an empty last stretch,
    // which would otherwise accept "id=42 ORDER BY x" as "id=42".
    if (i != n) return std::nullopt;
    esito.separati = true;
    esito.primaParola = forma.primaParola;
    esito.modello = forma.modello;
    return esito;
}

}  // namespace

FormeIstruzioni& FormeIstruzioni::DelThread()
{
    thread_local FormeIstruzioni forme;
    return forme;
}

std::optional<LetteraliSeparati> FormeIstruzioni::Prova(size_t indice, const char16_t* p, qsizetype n) const
{
    const FormaIstruzione& forma = m_forme[indice];
    // Slots not yet filled have no stretches, and front() needs one.
    if (forma.tratti.isEmpty()) return std::nullopt;
    const QString& primo = forma.tratti.front();
    const qsizetype m = primo.size();
    if (m == 0 || m > n || p[0] != primo.front().unicode() || p[m - 1] != primo.back().unicode()) return std::nullopt;
    return Confronta(forma, p, n);
}

std::optional<LetteraliSeparati> FormeIstruzioni::Riconosci(const QString& sql)
{
    const auto* p = reinterpret_cast<const char16_t*>(sql.constData());
    const qsizetype n = sql.size();
    const size_t attesa = m_ultima == Nessuna ? Nessuna : m_seguente[m_ultima];
    if (attesa != Nessuna) {
        if (std::optional<LetteraliSeparati> esito = Prova(attesa, p, n)) {
            // The link to this shape already exists, so only the position moves on.
            m_ultima = attesa;
            return esito;
        }
    }
    for (size_t i = 0; i < m_forme.size(); ++i) {
        if (i == attesa) continue;
        if (std::optional<LetteraliSeparati> esito = Prova(i, p, n)) {
            Trovata(i);
            return esito;
        }
    }
    return std::nullopt;
}

void FormeIstruzioni::Trovata(size_t forma)
{
    if (m_ultima != Nessuna) m_seguente[m_ultima] = forma;
    m_ultima = forma;
}

void FormeIstruzioni::Ricorda(FormaIstruzione forma)
{
    m_forme[m_prossima] = std::move(forma);
    // The old successor belonged to the shape just replaced.
    m_seguente[m_prossima] = Nessuna;
    Trovata(m_prossima);
    // After slot 63 comes slot 0, so the shape stored longest ago is replaced first.
    m_prossima = (m_prossima + 1) % m_forme.size();
}

bool FormeIstruzioni::Confine(char16_t precedente)
{
    // After a letter, as in "t1", a digit would continue a name.
    switch (precedente) {
    case u' ':
    case u',':
    case u'=':
    case u'(':
    case u'<':
    case u'>':
    case u'\t':
    case u'\n':
    case u'\r': return true;
    default: return false;
    }
}
