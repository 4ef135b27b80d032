/*
 * Turns values into display text in the Italian form. Maschera and FormatoNumero each work out how
 * many decimals to allow and how many to force, then leave rounding, trimming and punctuation to
 * `componi`. The "conto" format takes a separate path that groups characters with dashes, which
 * TogliMaschera undoes.
 */
#include "platform/util/numeri_testo.h"
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

namespace {

bool formatoConto(const QString& formato)
{
    return formato.compare(QStringLiteral("conto"), Qt::CaseInsensitive) == 0;
}

// The number of a variant laid out with `decimali` decimals, of which the
// first `fisse` always show; the integer part is left out when it is zero and
// `zeroIntero` is false.
QString componi(const QVariant& valore, int decimali, int fisse, bool zeroIntero, const QString& operazione)
{
    // A value without a decimal form is laid out as zero.
    const auto forma = Valori::FormaDecimale(valore, operazione);
    QString numero = NumeriTesto::Arrotonda(forma.value_or(QStringLiteral("0")), decimali, false);
    if (decimali > fisse) {
        // Trailing zeros go only down to the forced decimals: with 2 decimals and none forced,
        // "12.50" becomes "12.5" and "12.00" becomes "12".
        const qsizetype minimo = numero.indexOf(u'.') + 1 + fisse;
        while (numero.size() > minimo && numero.endsWith(u'0')) numero.chop(1);
        if (numero.endsWith(u'.')) numero.chop(1);
    }
    const bool negativo = numero.startsWith(u'-');
    QString testo = NumeriTesto::Italiano(numero, true);
    if (!zeroIntero) {
        const qsizetype inizio = negativo ? 1 : 0;
        // Rounded numbers carry no leading zeros, so a first "0" means a zero integer part: "-0,5"
        // becomes "-,5" and a plain "0" becomes empty.
        if (testo.mid(inizio).startsWith(u'0')) testo.remove(inizio, 1);
        if (testo == QStringLiteral("-")) testo.clear();
    }
    return testo;
}

}  // namespace

QString UtilComuni::Maschera(const QVariant& valore, int decimali, const QString& maschera,
                             const QString& cifraDecimale)
{
    const int fisse = cifraDecimale == QStringLiteral("0") ? decimali : 0;
    return componi(valore, decimali, fisse, maschera.endsWith(u'0'), QStringLiteral("Maschera"));
}

QString UtilComuni::FormatoNumero(const QVariant& valore, const QString& formato)
{
    if (formatoConto(formato)) {
        const QString conto = Valori::TestoValore(valore).trimmed();
        // Text that already has a dash is returned as it is; otherwise "1234" becomes "12-34" and
        // "1234567" becomes "12-34-567".
        if (conto.contains(u'-') || conto.size() <= 2) return conto;
        if (conto.size() <= 4) return conto.left(2) + u'-' + conto.mid(2);
        return conto.left(2) + u'-' + conto.mid(2, 2) + u'-' + conto.mid(4);
    }
    const qsizetype punto = formato.indexOf(u'.');
    const QString intera = punto < 0 ? formato : formato.left(punto);
    const QString decimale = punto < 0 ? QString() : formato.mid(punto + 1);
    // Each character after the point allows a decimal and each "0" forces one: "0.0#" shows 2 as
    // "2,0" and 1.25 as "1,25". Thousands are grouped whatever the format says.
    const int fisse = static_cast<int>(decimale.count(u'0'));
    return componi(valore, static_cast<int>(decimale.size()), fisse, intera.endsWith(u'0'),
                   QStringLiteral("FormatoNumero"));
}

QString UtilComuni::TogliMaschera(const QString& testo, const QString& formato)
{
    if (!formatoConto(formato)) return testo;
    return QString(testo).remove(u'-').trimmed();
}
