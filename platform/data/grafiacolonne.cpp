/*
 * Turns column names into a table comment and back: [Id, Nome] gives "Colonne: Id Nome"; names
 * must hold no blanks.
 */
#include "platform/data/grafiacolonne.h"

namespace {

const QString Prefisso = QStringLiteral("Colonne:");

}  // namespace

QString CommentoGrafia(const QStringList& colonne)
{
    return Prefisso + u' ' + colonne.join(u' ');
}

QStringList GrafiaDaCommento(const QString& commento)
{
    if (!commento.startsWith(Prefisso)) return {};
    return commento.mid(Prefisso.size()).split(u' ', Qt::SkipEmptyParts);
}
