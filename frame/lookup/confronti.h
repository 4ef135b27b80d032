#pragma once

#include <QString>

// Lookup identifiers, codes and settings are compared without regard to case.
inline bool StessoTesto(const QString& testo, QLatin1String atteso)
{
    return testo.compare(atteso, Qt::CaseInsensitive) == 0;
}

// A personal setting is on only when it reads "S", in any case.
inline bool ValeS(const QString& valore)
{
    return valore.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

// The lookups of articles: "Articolo", and "ArticoloCod" (articles by code).
inline bool LookupArticoli(const QString& identificativo)
{
    return StessoTesto(identificativo, QLatin1String("Articolo"))
           || StessoTesto(identificativo, QLatin1String("ArticoloCod"));
}
