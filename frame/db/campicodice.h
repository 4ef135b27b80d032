#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

struct ContestoAzienda;

// The fields of the master record that a code identifies, read from the
// company `contesto` without the lookup window, for the engines that run
// without one: "Causale" (Causali), "Moneta" (Monete) and "FattDocumento"
// (FattDocumenti), each keyed by its code column. The values come back in the
// order of `campi`, Null where the record holds none; a code that no record
// has, an empty one included, gives an empty text for every field. An
// unknown kind or field, or a failing query, raises ErroreRuntime.
QVariantList LeggiCampiCodice(const ContestoAzienda& contesto, const QString& identificativo, const QString& codice,
                              const QStringList& campi);
