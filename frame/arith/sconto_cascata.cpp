#include "frame/arith/sconto_cascata.h"

#include "frame/arith/aritmetica_esatta.h"
#include "platform/util/errore.h"

#include <cmath>

namespace {

constexpr int SenzaArrotondamento = -999;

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
bool ValoreTermine(QStringView termine, double& valore)
{
    termine = termine.trimmed();
    bool negativo = false;
    if (!termine.isEmpty() && Segno(termine.front())) {
        negativo = termine.front() == u'-';
        termine = termine.mid(1).trimmed();
    }
    long long mantissa = 0;
    int scala = 0;
    int cifre = 0;
    bool virgola = false;
    for (const QChar c : termine) {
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
    valore = Arrotonda::ADouble(Arrotonda::Decimale{negativo ? -mantissa : mantissa, scala});
    return true;
}

// The cascade applied after `inizio`; false for a term that is not a number
// or a result that overflows.
bool Cascata(const QString& sconto, double inizio, int decimali, double& risultato)
{
    double acc = inizio;
    qsizetype inizioTermine = 0;
    const qsizetype ultimo = sconto.size() - 1;
    for (qsizetype i = 0; i <= ultimo; ++i) {
        const QChar c = sconto[i];
        if (!Segno(c) && i != ultimo) continue;
        // A term ends at a sign or at the last character, which belongs to it when it is a digit.
        const qsizetype fine = (i == ultimo && Cifra(c)) ? i + 1 : i;
        double x = 0;
        if (!ValoreTermine(QStringView(sconto).mid(inizioTermine, fine - inizioTermine), x)) return false;
        acc = 100 - (100 - acc) * (100 - x) / 100;
        inizioTermine = i;
    }
    if (!std::isfinite(acc)) return false;
    if (decimali != SenzaArrotondamento) {
        acc = Esatta::Come<double>(Esatta::Arrotondato(Esatta::Da(acc), decimali, Esatta::Modo::Vicino));
    }
    risultato = acc;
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
        // An overflow of the rounding is a malformed discount like any other.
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
