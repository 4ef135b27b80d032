#pragma once

#include <QHashFunctions>
#include <QString>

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
    friend size_t qHash(const NomeCI& chiave, size_t seme = 0) noexcept
    {
        // An ASCII character hashes with its 0x20 bit set, so that both cases
        // of a letter hash alike (two names equal as names always hash alike).
        size_t h = seme ^ 0x9e3779b97f4a7c15ULL;
        for (const QChar c : chiave.m_nome) {
            const char16_t u = c.unicode();
            h = (h ^ (u > 0x7f ? QChar::toCaseFolded(u) : char16_t(u | 0x20))) * 0x100000001b3ULL;
        }
        return h;
    }

private:
    QString m_nome;
};
