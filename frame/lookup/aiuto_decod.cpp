/*
 * Gives the global decoder as a reference, raising an error when it is null, so callers need no
 * check.
 */
#include "frame/lookup/aiuto_decod.h"

#include "frame/forms/impostazioni_form.h"
#include "platform/util/errore.h"

VelAiutoDecod& AiutoDecod()
{
    if (!ggAiutoDecod)
        throw ErroreRuntime(91, QStringLiteral("Il decodificatore dei codici non è disponibile"),
                            QStringLiteral("Decodifica"));
    return *ggAiutoDecod;
}
