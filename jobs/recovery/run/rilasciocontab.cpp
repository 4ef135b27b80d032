#include "jobs/recovery/run/rilasciocontab.h"

#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>

void CancellaTransitoFattura(const ContestoAzienda& contesto, int anno, long numRif)
{
    const QString fattura = QStringLiteral("MovPnTesFatt.AnnoFat = ") + contesto.Lit(anno, TipoIntero)
                            + QStringLiteral(" And MovPnTesFatt.NumRifFat = ")
                            + contesto.Lit(static_cast<qlonglong>(numRif), TipoLungo);
    // The header of the row of `tabella`, found by its key.
    const auto testata = [](const QString& tabella) {
        return QStringLiteral(
                   "(Select 1 from MovPnTesFatt Where MovPnTesFatt.Anno = %1.Anno"
                   " And MovPnTesFatt.NumReg = %1.NumReg")
            .arg(tabella);
    };
    const QStringList istruzioni{
        QStringLiteral("Delete from MovPnIvaFatt Where exists ") + testata(QStringLiteral("MovPnIvaFatt"))
            + QStringLiteral(" And ") + fattura + u')',
        QStringLiteral("Delete from MovPnDettFatt Where exists ") + testata(QStringLiteral("MovPnDettFatt"))
            + QStringLiteral(" And ") + fattura + u')',
        QStringLiteral("Delete from MovPnTesFatt Where ") + fattura,
        QStringLiteral("Delete from MovPnDettFatt Where not exists ") + testata(QStringLiteral("MovPnDettFatt")) + u')',
        QStringLiteral("Delete from MovPnIvaFatt Where not exists ") + testata(QStringLiteral("MovPnIvaFatt")) + u')',
    };
    // One unit: a run stopped among the deletes leaves the entry whole.
    Transazione transazione(contesto);
    for (const QString& sql : istruzioni) contesto.db->Execute(contesto.connessione, sql);
    transazione.Conferma();
}
