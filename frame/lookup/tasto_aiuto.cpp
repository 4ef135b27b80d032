/*
 * Picks the key code for the automatic lookup, the personal key before the general setting.
 */
#include "frame/lookup/tasto_aiuto.h"

#include "frame/config/configurazione.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/tasti.h"
#include "frame/lookup/confronti.h"
#include "platform/util/utilcomuni.h"

namespace {

int TastoPersonale(const QString& identificativo)
{
    if (!gbDecodHelpPersKey) return 0;
    // The setting counts function keys, so 2 becomes 113 (F2); 0 means no personal key.
    const int n = UtilComuni::ConvIntero(
        LeggiParametro(QStringLiteral("Tutti"), QStringLiteral("Hlp") + identificativo, QStringLiteral("0")));
    return n == 0 ? 0 : n + 111;
}

}  // namespace

int TastoAiutoAutomatico(const QString& identificativo)
{
    if (const int personale = TastoPersonale(identificativo)) return personale;
    if (StessoTesto(gsDecodHelpAbil, QLatin1String("C"))) return TastoF2;
    if (StessoTesto(gsDecodHelpAbil, QLatin1String("D"))) return TastoF3;
    bool numero = false;
    const int n = gsDecodHelpAbil.trimmed().toInt(&numero);
    // "1" gives -2 and "3" gives -4, so no number can be confused with the fallback -1.
    return numero && n > 0 ? -(n + 1) : -1;
}
