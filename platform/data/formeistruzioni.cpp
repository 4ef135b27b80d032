#include "platform/data/formeistruzioni.h"

#include "platform/data/letteralisql.h"

#include <cstring>

namespace {

bool Segue(const char16_t* p, qsizetype i, qsizetype n, const QString& tratto)
{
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

std::optional<LetteraliSeparati> FormeIstruzioni::Riconosci(const QString& sql) const
{
    const auto* p = reinterpret_cast<const char16_t*>(sql.utf16());
    const qsizetype n = sql.size();
    for (const FormaIstruzione& forma : m_forme) {
        if (forma.tratti.isEmpty()) continue;
        const QString& primo = forma.tratti.front();
        const qsizetype m = primo.size();
        if (m == 0 || m > n || p[0] != primo.front().unicode() || p[m - 1] != primo.back().unicode()) continue;
        if (std::optional<LetteraliSeparati> esito = Confronta(forma, p, n)) return esito;
    }
    return std::nullopt;
}

void FormeIstruzioni::Ricorda(FormaIstruzione forma)
{
    m_forme[m_prossima] = std::move(forma);
    m_prossima = (m_prossima + 1) % m_forme.size();
}

bool FormeIstruzioni::Confine(char16_t precedente)
{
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
