#include "frame/arith/sconto_cascata.h"

#include "frame/arith/esatta.h"
#include "platform/util/errore.h"

#include <cstdint>

namespace {

constexpr int SenzaArrotondamento = -999;
constexpr int DecimaliIntermedi = 20;

bool Segno(QChar c)
{
    return c == u'+' || c == u'-';
}

bool Cifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool SoloSpazi(const QString& testo)
{
    for (const QChar c : testo) {
        if (c != u' ') return false;
    }
    return true;
}

// One term of the cascade, read a character at a time: an optional sign,
// then digits with at most one decimal comma; blanks before the digits and
// after them are ignored, blanks among them are not. An empty term is 0.
class Termine {
public:
    explicit Termine(bool negativo = false) : m_negativo(negativo) {}

    // False when the character cannot belong to the term.
    bool Aggiungi(QChar c)
    {
        if (c == u' ') {
            m_finito = m_cifre > 0 || m_virgola;
            return true;
        }
        if (m_finito) return false;
        if (Cifra(c)) {
            if (++m_cifre > 18) return false;
            m_mantissa = m_mantissa * 10 + (c.unicode() - u'0');
            if (m_virgola) ++m_scala;
            return true;
        }
        if (c == u',' && !m_virgola) {
            m_virgola = true;
            return true;
        }
        return false;
    }

    // The value of the term; false when a comma stands without digits.
    bool Valore(Esatta::Decimale& valore) const
    {
        if (m_cifre == 0 && m_virgola) return false;
        valore = Esatta::Decimale{m_negativo ? -m_mantissa : m_mantissa, m_scala};
        return true;
    }

private:
    bool m_negativo;
    long long m_mantissa = 0;
    int m_scala = 0;
    int m_cifre = 0;
    bool m_virgola = false;
    bool m_finito = false;
};

// The step of Applica on 64 bits, giving the same digits and scale, when
// every value on the way fits; false when one does not. Inlined, as Applica
// is, so that the values stay in registers.
[[gnu::always_inline]] inline bool Applica64(const Esatta::Decimale& acc, const Esatta::Decimale& x, int64_t& mantissa,
                                             int& scala)
{
    using Arrotonda::Dettaglio::Potenze64;
    scala = acc.scala + x.scala + 2;
    if (acc.scala < 0 || x.scala < 0 || scala > 16 || !Arrotonda::Dettaglio::Sta64(acc.mantissa)) return false;
    // 100 − acc, 100 − x, their product ÷ 100, and 100 less that.
    int64_t restoAcc, restoX, prodotto;
    if (__builtin_sub_overflow(Potenze64[acc.scala + 2], static_cast<int64_t>(acc.mantissa), &restoAcc)
        || __builtin_sub_overflow(Potenze64[x.scala + 2], static_cast<int64_t>(x.mantissa), &restoX)
        || __builtin_mul_overflow(restoAcc, restoX, &prodotto)
        || __builtin_sub_overflow(Potenze64[scala + 2], prodotto, &mantissa))
        return false;
    return true;
}

// The accumulated percentage after one more term, computed exactly.
// Overflows raise ErroreRuntime.
[[gnu::always_inline]] inline Esatta::Decimale Applica(const Esatta::Decimale& acc, const Esatta::Decimale& x)
{
    int64_t mantissa;
    int scala;
    if (Applica64(acc, x, mantissa, scala)) return Esatta::Decimale{mantissa, scala};
    const Esatta::Decimale cento = Esatta::Intero(100);
    const Esatta::Decimale resto = Esatta::Prodotto(Esatta::Differenza(cento, acc), Esatta::Differenza(cento, x));
    const Esatta::Decimale nuovo = Esatta::Differenza(cento, Esatta::DivisoPotenza(resto, 2));
    // Far beyond what a percentage needs; keeps long cascades within range.
    if (nuovo.scala > DecimaliIntermedi) return Esatta::Arrotondato(nuovo, DecimaliIntermedi, Esatta::Modo::VicinoPari);
    return nuovo;
}

// The cascade of a text that is not only blanks applied after `inizio`,
// checked and computed in one pass; false for a text that is not a cascade.
// A term ends at a sign, which starts the next one, or at the end of the
// text. Overflows raise ErroreRuntime.
bool Cascata(const QString& sconto, double inizio, int decimali, double& risultato)
{
    Esatta::Decimale acc = Esatta::Da(inizio);
    Esatta::Decimale x;
    Termine termine;
    QChar precedente;
    const QChar* c = sconto.cbegin();
    const QChar* const ultimo = sconto.cend() - 1;
    for (; c != ultimo; ++c) {
        if (Segno(*c)) {
            // No two signs in a row, blanks between them or not.
            if (Segno(precedente) || !termine.Valore(x)) return false;
            acc = Applica(acc, x);
            termine = Termine(*c == u'-');
        } else if (!termine.Aggiungi(*c)) {
            return false;
        }
        if (*c != u' ') precedente = *c;
    }
    // The last character: a sign ends the term before it and starts none, a
    // blank or a comma is left out of the term.
    if (Segno(*ultimo)) {
        if (Segno(precedente)) return false;
    } else if (*ultimo != u' ' && *ultimo != u',' && !termine.Aggiungi(*ultimo)) {
        return false;
    }
    if (!termine.Valore(x)) return false;
    acc = Applica(acc, x);
    if (decimali != SenzaArrotondamento) acc = Esatta::Arrotondato(acc, decimali, Esatta::Modo::Vicino);
    risultato = Esatta::Come<double>(acc);
    return true;
}

QString TestoSconto(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) return QString();
    switch (valore.userType()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: return valore.toString();
    default: return Esatta::TestoVirgola(Esatta::DaVariant(valore));
    }
}

}  // namespace

bool ControllaSconti(const QString& sconto)
{
    QChar precedente;
    for (const QChar c : sconto) {
        if (c == u' ') continue;
        if (Segno(c)) {
            if (Segno(precedente)) return false;
        } else if (!Cifra(c) && c != u',') {
            return false;
        }
        precedente = c;
    }
    return true;
}

double CalcScontoCascata(const QString& sconto, bool& errore, double inizio, int decimali)
{
    errore = false;
    if (SoloSpazi(sconto)) return inizio;
    double risultato = inizio;
    try {
        errore = !Cascata(sconto, inizio, decimali, risultato);
    } catch (const ErroreRuntime&) {
        // A cascade too large to compute is a malformed discount like any other.
        errore = true;
    }
    return errore ? inizio : risultato;
}

QString ComponiSconti(const QVariantList& sconti)
{
    QString risultato;
    for (const QVariant& elemento : sconti) {
        const QString sconto = TestoSconto(elemento).trimmed();
        if (sconto.isEmpty() || sconto == u"0") continue;
        if (sconto.startsWith(u'-') || sconto.startsWith(u'+') || risultato.isEmpty()) {
            risultato += sconto;
        } else {
            risultato += u'+' + sconto;
        }
    }
    return risultato;
}
