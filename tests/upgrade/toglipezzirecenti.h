#pragma once

#include "frame/upgrade/pezziazienda.h"

#include <QStringList>

// The statements that turn a company of the program's schema on `dialetto`
// into one of an earlier version: its elements dropped (the table with its
// own index), the menu schema left as it is.
inline QStringList TogliPezziRecenti(Dialetto dialetto)
{
    QStringList istruzioni = {QStringLiteral("DROP TABLE DdtCaricati")};
    for (const PezzoAzienda& p : PezziAzienda(dialetto)) {
        if (p.tipo == PezzoAzienda::Tipo::Indice && p.nome != QLatin1String("DdtCaricati_File"))
            istruzioni << QStringLiteral("DROP INDEX ") + p.nome;
        if (p.tipo == PezzoAzienda::Tipo::Statistiche) istruzioni << QStringLiteral("DROP STATISTICS ") + p.nome;
        if (p.tipo == PezzoAzienda::Tipo::Tabella && p.soloFile) istruzioni << QStringLiteral("DROP TABLE ") + p.nome;
    }
    return istruzioni;
}
