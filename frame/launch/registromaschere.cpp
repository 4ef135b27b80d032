/*
 * Maps lower-cased form names to their creators; registering a name again replaces the earlier
 * creator.
 */
#include "frame/launch/registromaschere.h"

#include <QHash>

namespace {

// Built on first call, so registrations made during static initialization find it ready.
QHash<QString, CreaMaschera>& Registro()
{
    static QHash<QString, CreaMaschera> registro;
    return registro;
}

}  // namespace

void RegistraMaschera(const QString& nomeForm, CreaMaschera crea)
{
    Registro().insert(nomeForm.toLower(), std::move(crea));
}

CreaMaschera CreatoreMaschera(const QString& nomeForm)
{
    return Registro().value(nomeForm.toLower());
}
