/*
 * Reads master-record fields through the decoder's LeggiCampi and hands its result back unchanged.
 * The short overload fills in neutral arguments and calls the full one, so the clause against
 * inactive articles is added in one place for both.
 */
#include "frame/lookup/decodifica_campo.h"

#include "frame/lookup/aiuto_decod.h"
#include "frame/lookup/confronti.h"
#include "frame/lookup/filtro_inattivi.h"
#include "platform/decoder/velaiutodecod.h"
#include "platform/util/utilcomuni.h"

QVariant DecodificaCampo(const QString& identificativo, const QVariant& codice, QString& descrizione,
                         const QVariant& base, int flagA, int tipo, const QString& testoC, int flagD, QVariant& campi,
                         const QString& filtro)
{
    VelAiutoDecod& decoder = AiutoDecod();
    QString filtroCopia = filtro;
    if (StessoTesto(identificativo, QLatin1String("Articolo")) && NoDecInattivi())
        filtroCopia = ConFiltroInattivi(filtroCopia);
    return decoder.LeggiCampi(identificativo, codice, descrizione, base, flagA, tipo, testoC, flagD, campi,
                              filtroCopia);
}

QVariant DecodificaCampo(const QString& identificativo, const QVariant& codice, QVariant& campi, const QString& filtro)
{
    // The full overload needs a text to write the description to; this one is dropped on return.
    QString descrizione;
    return DecodificaCampo(identificativo, codice, descrizione, QVariant(), 0, TipoTesto, QString(), 0, campi, filtro);
}
