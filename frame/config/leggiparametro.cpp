/*
 * Reads a personal setting from the menu's store and chooses between the answer, an alternative
 * setting and a default. A missing setting is recognised by the marker text, not by emptiness, so
 * an empty answer counts as found and stops both fallbacks.
 */
#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"

namespace {

QVariant leggiPersonale(MenuClient* menu, const QString& sezione, const QString& chiave)
{
    // Raised even when the caller gave a default, since the default covers a missing setting and
    // not a missing link.
    if (!menu)
        throw ErroreRuntime(91, QStringLiteral("Il collegamento con il menu principale non è disponibile"),
                            QStringLiteral("LeggiParametro"));
    return menu->LeggiPar(QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave, QVariant(QString()));
}

bool mancante(const QVariant& valore)
{
    return valore.toString().compare(MarcatoreParametroMancante, Qt::CaseInsensitive) == 0;
}

}  // namespace

QVariant LeggiParametro(const QString& sezione, const QString& chiave, const std::optional<QVariant>& predefinito,
                        QVariant* valoreGrezzo, const std::optional<QString>& sezioneAlternativa,
                        const std::optional<QString>& chiaveAlternativa)
{
    return LeggiParametro(ggMenuClient, sezione, chiave, predefinito, valoreGrezzo, sezioneAlternativa,
                          chiaveAlternativa);
}

QVariant LeggiParametro(MenuClient* menu, const QString& sezione, const QString& chiave,
                        const std::optional<QVariant>& predefinito, QVariant* valoreGrezzo,
                        const std::optional<QString>& sezioneAlternativa,
                        const std::optional<QString>& chiaveAlternativa)
{
    QVariant grezzo = leggiPersonale(menu, sezione, chiave);
    // Both alternative names are needed; with only one of them the first answer stands.
    if (mancante(grezzo) && sezioneAlternativa && chiaveAlternativa)
        grezzo = leggiPersonale(menu, *sezioneAlternativa, *chiaveAlternativa);
    // Stored before the default is applied, so the caller can still see the marker when the result
    // is the default.
    if (valoreGrezzo) *valoreGrezzo = grezzo;
    if (mancante(grezzo) && predefinito) return *predefinito;
    return grezzo;
}
