/*
 * Closes an export run and words its summary. The order is fixed: the caller's hook, then the
 * conclusion, then the report, which needs the outcome of that conclusion.
 */
#include "frame/files/concludiesportazione.h"

#include "frame/files/esportazione.h"
#include "frame/files/rapporto.h"

#include <QDir>

QString ConcludiEsportazione(Esportazione& esportazione, RapportoNonTrasferiti& rapporto, qsizetype scritti,
                             const QString& unita, const QString& prefissoNonAggiornati,
                             const std::function<void(Esportazione&)>& primaDellaConclusione)
{
    // Counts rows written, not rows selected; with none, the hook is not called either.
    if (scritti == 0) {
        rapporto.Riepilogo(unita
                           + QStringLiteral(" scritti: 0 (nessun file creato o sostituito, nulla segnato come "
                                            "trasferito)"));
        return rapporto.MessaggioFinale();
    }
    // The hook is optional, and calling an empty std::function would throw.
    if (primaDellaConclusione) primaDellaConclusione(esportazione);
    const EsitoEsportazione esito = esportazione.Concludi();
    rapporto.AggiungiNonAggiornati(esito, prefissoNonAggiornati);
    QString riepilogo;
    for (const QString& file : esportazione.Destinazioni()) {
        riepilogo += QStringLiteral("File scritto: ") + QDir::toNativeSeparators(file) + QStringLiteral("\r\n");
    }
    // The markers are filled before the file list is joined on, so a percent sign in a path is
    // left alone.
    rapporto.Riepilogo(
        riepilogo
        + QStringLiteral("%1 scritti: %2, segnati come trasferiti: %3").arg(unita).arg(scritti).arg(esito.segnati));
    return rapporto.MessaggioFinale();
}
