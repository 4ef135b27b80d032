/*
 * Builds the SQL condition on the two article levels and brings a level to its stored form. Both
 * functions use gsLivelloAssente for a missing level, so filters and stored values match by plain
 * equality.
 */
#include "frame/arith/livelli.h"

#include "frame/arith/livello_assente.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

namespace {

bool GestioneTaglie(const ContestoAzienda& contesto)
{
    return contesto.menu->LeggiPar(QStringLiteral("Mag.GesTaglie"), QString())
               .toString()
               .compare(u"S", Qt::CaseInsensitive)
           == 0;
}

}  // namespace

QString FiltroLivelli(const ContestoAzienda& contesto, int livelliValidi, const QVariant& livello1,
                      const QVariant& livello2, bool nessunLivello, bool tuttiLivelli)
{
    QString filtro;
    const QVariant* livelli[] = {&livello1, &livello2};
    for (int n = 1; n <= 2; ++n) {
        const QVariant& livello = *livelli[n - 1];
        // With `livelliValidi` 1 and two given values, level 1 is compared with its value and
        // level 2 with the absent text; `tuttiLivelli` would use both.
        const bool usaLivello =
            GestioneTaglie(contesto) && livello.isValid() && (tuttiLivelli || livelliValidi >= n) && !nessunLivello;
        filtro += (n == 1 ? QStringLiteral(" And Livello1 = ") : QStringLiteral(" And Livello2 = "))
                  + contesto.Lit(usaLivello ? livello : QVariant(gsLivelloAssente), TipoTesto);
    }
    return filtro;
}

QString NormalizzaLivello(QString& livello)
{
    qsizetype inizio = 0;
    while (inizio < livello.size() && livello[inizio] == u' ') ++inizio;
    livello.remove(0, inizio);
    // For a level made only of blanks the argument ends up empty while the result is the absent
    // text, so callers must store the result.
    return livello.isEmpty() ? gsLivelloAssente : livello;
}
