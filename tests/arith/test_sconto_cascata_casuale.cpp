/*
 * Compares CalcScontoCascata with a slower, exact decimal calculation on 300000 random texts, bit
 * by bit. The reference splits the text at its signs, reads each term and combines it with the
 * running discount. Both sides must agree on the error flag as well as on the number, and on an
 * error both return the start value. ControllaSconti is shared by the reference, so its own rules
 * are not tested independently here.
 */
#include "frame/arith/esatta.h"
#include "frame/arith/sconto_cascata.h"
#include "platform/util/errore.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace {

// The cascade computed the plain way, as a reference: the whole text checked
// first, then split at its signs, each term read on its own and the values
// combined exactly.
bool Segno(QChar c)
{
    return c == u'+' || c == u'-';
}

bool Cifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads one term with an optional sign, and returns false if it is malformed. An empty term is
// valid and counts as 0, which lets "+10" begin with a sign.
bool TermineRiferimento(QStringView termine, Esatta::Decimale& valore)
{
    qsizetype i = 0;
    qsizetype fine = termine.size();
    while (i < fine && termine[i] == u' ') ++i;
    while (fine > i && termine[fine - 1] == u' ') --fine;
    bool negativo = false;
    if (i < fine && Segno(termine[i])) {
        negativo = termine[i] == u'-';
        ++i;
        while (i < fine && termine[i] == u' ') ++i;
    }
    long long mantissa = 0;
    int scala = 0;
    int cifre = 0;
    bool virgola = false;
    for (; i < fine; ++i) {
        if (Cifra(termine[i])) {
            // Eighteen digits always fit in a long long; a nineteenth might not.
            if (++cifre > 18) return false;
            mantissa = mantissa * 10 + (termine[i].unicode() - u'0');
            if (virgola) ++scala;
        } else if (termine[i] == u',' && !virgola) {
            virgola = true;
        } else {
            // Spaces were trimmed at the ends and after the sign, so one found here sits between
            // digits and is refused.
            return false;
        }
    }
    if (cifre == 0 && virgola) return false;
    // The value is mantissa / 10^scala: "-10,5" becomes -105 with scala 1.
    valore = Esatta::Decimale{negativo ? -mantissa : mantissa, scala};
    return true;
}

bool CascataRiferimento(const QString& sconto, double inizio, int decimali, double& risultato)
{
    using Esatta::Decimale;
    const Decimale cento = Esatta::Intero(100);
    Decimale acc = Esatta::Da(inizio);
    qsizetype inizioTermine = 0;
    const qsizetype ultimo = sconto.size() - 1;
    for (qsizetype i = 0; i <= ultimo; ++i) {
        const QChar c = sconto[i];
        if (!Segno(c) && i != ultimo) continue;
        // The last character belongs to the term only if it is a digit. A closing sign, comma or
        // space is left out, so "10+" reads as 10.
        const qsizetype fine = (i == ultimo && Cifra(c)) ? i + 1 : i;
        Decimale x;
        if (!TermineRiferimento(QStringView(sconto).sliced(inizioTermine, fine - inizioTermine), x)) return false;
        // What remains after both discounts, times 100. For "10+5" it is 90 x 95 = 8550; dividing
        // by 10^2 gives 85.5, so acc becomes 14.5.
        const Decimale resto = Esatta::Prodotto(Esatta::Differenza(cento, acc), Esatta::Differenza(cento, x));
        acc = Esatta::Differenza(cento, Esatta::DivisoPotenza(resto, 2));
        // Exact products gain decimals with each term; the cap keeps the scale at 20 or less.
        if (acc.scala > 20) acc = Esatta::Arrotondato(acc, 20, Esatta::Modo::VicinoPari);
        // The next term starts at the sign itself, so TermineRiferimento sees whether it is a
        // minus.
        inizioTermine = i;
    }
    if (decimali != -999) acc = Esatta::Arrotondato(acc, decimali, Esatta::Modo::Vicino);
    risultato = Esatta::Come<double>(acc);
    return true;
}

double ScontoRiferimento(const QString& sconto, bool& errore, double inizio, int decimali)
{
    errore = false;
    // Also true for an empty text, so both empty and blank texts return the start value without an
    // error.
    if (std::all_of(sconto.cbegin(), sconto.cend(), [](QChar c) { return c == u' '; })) return inizio;
    double risultato = inizio;
    try {
        errore = !ControllaSconti(sconto) || !CascataRiferimento(sconto, inizio, decimali, risultato);
    } catch (const ErroreRuntime&) {
        // A runtime error from the exact arithmetic, such as an overflow, counts as an error in
        // the text.
        errore = true;
    }
    return errore ? inizio : risultato;
}

// Texts drawn mostly from the characters of a cascade, with the odd letter,
// tab, long run of digits and long cascade that overflows.
QString TestoCasuale(std::mt19937_64& caso)
{
    // Digits fill 40 of the 52 places, so many texts are close to valid cascades.
    static const QString alfabeto = QStringLiteral("0123456789012345678901234567890123456789+-+-,,    a\t");
    std::uniform_int_distribution<int> lunghezza(0, 14);
    std::uniform_int_distribution<int> carattere(0, int(alfabeto.size()) - 1);
    QString testo;
    const int n = lunghezza(caso);
    for (int i = 0; i < n; ++i) testo += alfabeto[carattere(caso)];
    // One text in eight gets 19 more digits, past the limit of 18; one gets three long terms in
    // front, and one is repeated three times.
    switch (caso() % 8) {
    case 0: return testo + QStringLiteral("1234567890123456789");
    case 1: return QStringLiteral("99,999999999+99,999999999-99,99999999+") + testo;
    case 2: return testo.repeated(3);
    default: return testo;
    }
}

TEST(ScontoCascata, UgualeAlCalcoloPianoSuTestiCasuali)
{
    // The fixed seed repeats the same engine sequence, so a failure can be reproduced with the
    // same standard library.
    std::mt19937_64 caso(20240607);
    const double inizi[] = {0, 7, 12.5, 33.333, -5, 100, 1e-7, 0.1 + 0.2, 1e17};
    const int decimali[] = {-999, 0, 2, 6};
    for (int i = 0; i < 300000; ++i) {
        const QString testo = TestoCasuale(caso);
        const double inizio = inizi[caso() % std::size(inizi)];
        const int d = decimali[caso() % std::size(decimali)];
        bool errore = false;
        bool erroreAtteso = false;
        const double risultato = CalcScontoCascata(testo, errore, inizio, d);
        const double atteso = ScontoRiferimento(testo, erroreAtteso, inizio, d);
        ASSERT_EQ(errore, erroreAtteso) << '"' << testo.toStdString() << "\" " << inizio << ' ' << d;
        // Comparing the bits also tells 0.0 from -0.0, which == treats as equal.
        ASSERT_EQ(std::bit_cast<uint64_t>(risultato), std::bit_cast<uint64_t>(atteso))
            << '"' << testo.toStdString() << "\" " << inizio << ' ' << d << ": " << risultato << " invece di "
            << atteso;
    }
}

}  // namespace
