#pragma once

#include <QHashFunctions>
#include <QString>
#include <algorithm>
#include <cstring>

// A name compared without regard to case, usable as a hash key without
// building a lower-case copy: table, column and recordset names are looked up
// on every field read, so the lookup must not allocate (copying the key only
// shares the caller's text).
class NomeCI {
public:
    NomeCI() = default;
    NomeCI(const QString& nome) : m_nome(nome) {}
    const QString& testo() const { return m_nome; }

    // Names are nearly always ASCII: those are compared here letter by
    // letter; a name with other characters goes to Qt's case folding.
    friend bool operator==(const NomeCI& a, const NomeCI& b)
    {
        const qsizetype n = a.m_nome.size();
        if (n != b.m_nome.size()) return false;
        const QChar* x = a.m_nome.constData();
        const QChar* y = b.m_nome.constData();
        if (x == y) return true;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t p = x[i].unicode();
            const char16_t q = y[i].unicode();
            if (p == q) continue;
            if (p > 0x7f || q > 0x7f) return a.m_nome.compare(b.m_nome, Qt::CaseInsensitive) == 0;
            const char16_t minuscola = p | 0x20;
            if (minuscola != (q | 0x20) || minuscola < u'a' || minuscola > u'z') return false;
        }
        return true;
    }
    // The hash of the name with each character folded as the comparison
    // folds it (an ASCII character with its 0x20 bit set, so that both cases
    // of a letter hash alike, any other by Qt's case folding): two names
    // equal as names always hash alike. Four characters are mixed at a time,
    // folded together when all four are ASCII.
    friend size_t qHash(const NomeCI& chiave, size_t seme = 0) noexcept
    {
        const auto* p = reinterpret_cast<const char16_t*>(chiave.m_nome.constData());
        const qsizetype n = chiave.m_nome.size();
        quint64 h = (seme ^ 0x9e3779b97f4a7c15ULL) + quint64(n);
        for (qsizetype i = 0; i < n; i += 4) {
            quint64 parola = 0;
            const qsizetype quanti = std::min<qsizetype>(4, n - i);
            if (quanti == 4) std::memcpy(&parola, p + i, sizeof(parola));
            if (quanti == 4 && !(parola & 0xff80ff80ff80ff80ULL)) {
                parola |= 0x0020002000200020ULL;
            } else {
                char16_t piegati[4] = {};
                for (qsizetype k = 0; k < quanti; ++k) piegati[k] = Piegato(p[i + k]);
                std::memcpy(&parola, piegati, sizeof(piegati));
            }
            h = (h ^ parola) * 0x100000001b3ULL;
            h ^= h >> 29;
        }
        h *= 0xbf58476d1ce4e5b9ULL;
        return size_t(h ^ (h >> 32));
    }

private:
    static char16_t Piegato(char16_t u) { return u > 0x7f ? QChar::toCaseFolded(u) : char16_t(u | 0x20); }

    QString m_nome;
};
