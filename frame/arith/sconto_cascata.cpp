#include "frame/arith/sconto_cascata.h"

#include "frame/arith/aritmetica_esatta.h"
#include "platform/util/errore.h"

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

// One term of the cascade: an optional sign, then digits with at most one
// decimal comma; blanks around the term and after its sign are ignored. An
// empty term is 0. False when the term is not a number.
bool ValoreTermine(QStringView termine, Esatta::Decimale& valore)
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
        const QChar c = termine[i];
        if (Cifra(c)) {
            if (++cifre > 18) return false;
            mantissa = mantissa * 10 + (c.unicode() - u'0');
            if (virgola) ++scala;
        } else if (c == u',' && !virgola) {
            virgola = true;
        } else {
            return false;
        }
    }
    if (cifre == 0 && virgola) return false;
    valore = Esatta::Decimale{negativo ? -mantissa : mantissa, scala};
    return true;
}

// The cascade applied after `inizio`, computed exactly; false for a term
// that is not a number. Overflows raise ErroreRuntime.
bool Cascata(const QString& sconto, double inizio, int decimali, double& risultato)
{
    using Esatta::Decimale;
    const Decimale cento = Esatta::Intero(100);
    Decimale acc = Esatta::Da(inizio);
    qsizetype inizioTermine = 0;
    const qsizetype ultimo = sconto.size() - 1;
    for (qsizetype i = 0; i <= ultimo; ++i) {
        const QChar c = sconto[i];
        if (!Segno(c) && i != ultimo) continue;
        // A term ends at a sign or at the last character, which belongs to it when it is a digit.
        const qsizetype fine = (i == ultimo && Cifra(c)) ? i + 1 : i;
        Decimale x;
        if (!ValoreTermine(QStringView(sconto).sliced(inizioTermine, fine - inizioTermine), x)) return false;
        const Decimale resto = Esatta::Prodotto(Esatta::Differenza(cento, acc), Esatta::Differenza(cento, x));
        acc = Esatta::Differenza(cento, Esatta::DivisoPotenza(resto, 2));
        // Far beyond what a percentage needs; keeps long cascades within range.
        if (acc.scala > DecimaliIntermedi) acc = Esatta::Arrotondato(acc, DecimaliIntermedi, Esatta::Modo::VicinoPari);
        inizioTermine = i;
    }
    if (decimali != SenzaArrotondamento) acc = Esatta::Arrotondato(acc, decimali, Esatta::Modo::Vicino);
    risultato = Esatta::Come<double>(acc);
    return true;
}

QString TestoSconto(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) return QString();
    switch (valore.userType()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return valore.toString();
    default:
        return Esatta::TestoVirgola(Esatta::DaVariant(valore));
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
        errore = !ControllaSconti(sconto) || !Cascata(sconto, inizio, decimali, risultato);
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
