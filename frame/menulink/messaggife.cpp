/*
 * Turns the arrays sent with the electronic-invoice commands into texts for the user. Each
 * function looks at element 2 first: a number other than 0 means failure and gives the error text,
 * otherwise the remaining elements describe the outcome. EseguiComandoMenu shows the result and
 * skips an empty one.
 */
#include "frame/menulink/messaggife.h"

#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QLocale>
#include <cmath>

namespace {

const QString kACapo = QStringLiteral("\r\n");

// The element as a number, compared as the menu's variants are: an empty
// element counts as 0, a text that is no number is an error of the command.
double Numero(const QVariantList& param, int elemento)
{
    // value() gives an invalid QVariant beyond the end, so a short array reads as 0 instead of
    // failing.
    const QVariant v = param.value(elemento);
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return 0;
    return UtilComuni::ConvDouble(v);
}

QString Testo(const QVariantList& param, int elemento)
{
    const QVariant v = param.value(elemento);
    return v.isNull() ? QString() : v.toString();
}

// On failure element 2 is the error number and element 3 its description.
QString Errore(const QString& titolo, const QVariantList& param)
{
    return titolo + kACapo + QStringLiteral("Err: ") + Testo(param, 2) + QStringLiteral(" - ") + Testo(param, 3);
}

}  // namespace

QString MessaggioFEInvio(const QVariantList& param)
{
    if (Numero(param, 2) != 0) return Errore(QStringLiteral("Errore nell'invio delle fatture"), param);
    // After a successful sending element 3 concerns the invoices left out, and when empty adds
    // nothing.
    const QString errori = UtilComuni::Vuoto(param.value(3))
                               ? QString()
                               : kACapo + QStringLiteral("Fatture non inviate per errori") + Testo(param, 3);
    // Rounded to a whole number and grouped the Italian way: 12345 becomes "12.345".
    const qlonglong inviate = std::llround(Numero(param, 6));
    return QStringLiteral("Inviate ") + QLocale(QLocale::Italian).toString(inviate) + QStringLiteral(" fatture")
           + errori;
}

QString MessaggioFEAttesa(const QVariantList& param)
{
    if (Numero(param, 2) != 0) return Errore(QStringLiteral("Errore nella richiesta di fatture in attesa"), param);
    // No waiting invoices, or a missing count, shows nothing.
    if (Numero(param, 3) <= 0) return QString();
    return QStringLiteral("Ci sono ") + Testo(param, 3) + QStringLiteral(" fatture in attesa");
}

QString MessaggioFEInfo(const QVariantList& param)
{
    if (Numero(param, 2) != 0) return Errore(QStringLiteral("Errore nella richiesta informazioni"), param);
    return QString();
}
