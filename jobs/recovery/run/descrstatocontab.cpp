#include "jobs/recovery/run/descrstatocontab.h"

#include "frame/locks/giornale.h"
#include "jobs/recovery/run/descrstato.h"

#include <initializer_list>
#include <utility>

namespace {

using Voce = std::pair<const char*, const char*>;

QString Cerca(std::initializer_list<Voce> tabella, const QString& stato)
{
    for (const auto& [codice, testo] : tabella)
        if (StessoCodice(stato, QLatin1String(codice))) return QString::fromUtf8(testo);
    return QString();
}

}  // namespace

QString DescrStatoEvaContabFat(const QString& stato)
{
    return Cerca({{"0", "Contab.: Lock iniziale della testata fattura"},
                  {"1", "Contab.:  Inizio della creazione su mov di appoggio"},
                  {"2", "Contab.:  Dopo della creazione su mov di appoggio"},
                  {"3", "Contab.:  Inizio della contab. mov di appoggio"},
                  {"4", "Contab.:  Dopo della contab. mov di appoggio"},
                  {"5", "Contab.:  Inizio della creazione scadenze"},
                  {"6", "Contab.:  Dopo della creazione scadenze"}},
                 stato);
}

QString DescrStatoRipriContabFat(const QString& stato)
{
    return Cerca({{"0", "Ripristino da Contab.: Lock iniziale della testata fattura"},
                  {"7", "Ripristino da Contab.:  Inizio della cancellazione dei mov. di fatturazione"},
                  {"8", "Ripristino da Contab.:  Dopo della cancellazione dei mov. di fatturazione"},
                  {"9", "Ripristino da Contab.:  Inizio della decontabilizazzione"},
                  {"A", "Ripristino da Contab.:  Fine della decontabilizzazione"}},
                 stato);
}

QString DescrStatoEvaContabMovConFat(const QString& stato)
{
    return Cerca({{"0", "Ripristino da Contab. da archivio di transito"}}, stato);
}

QString DescrStatoFatContab(const QString& stato)
{
    for (const char* assente : {"U", "E", "P"})
        if (StessoCodice(stato, QLatin1String(assente))) return QString();
    return DescrStatoFat(stato);
}
