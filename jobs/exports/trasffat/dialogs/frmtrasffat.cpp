/*
 * Fills in the common export form for the invoice transfer and, when the user starts it, hands
 * EseguiRun the call that performs the run.
 */
#include "jobs/exports/trasffat/dialogs/frmtrasffat.h"

#include "jobs/exports/trasffat/run/trasferimentofatture.h"

FrmTrasfFat::FrmTrasfFat()
    : FrmEsportazione({.caption = QStringLiteral("Trasferimento Fatture su File"),
                       .nomeForm = QStringLiteral("frmTrasfFat"),
                       .helpContext = 31850,
                       .descrizione = QStringLiteral("Questo programma effettua il trasferimento Fatture su file"),
                       .dateRiestrazione = false,
                       .limitiFacoltativi = false,
                       .sezioneIni = {},
                       .chiaveIni = {},
                       .nomePredefinito = {},
                       .filtroFile = {}})
{
}

void FrmTrasfFat::Esegui()
{
    // Context, progress and selection come from EseguiRun; the target path is worked out from the
    // context, while the constructor leaves file name, filter and INI entries empty.
    EseguiRun([](const ContestoAzienda& contesto, Avanzamento& avanzamento, const SelezioneEsportazione& selezione) {
        return TrasferimentoFatture(contesto, avanzamento)
            .Esegui(selezione, TrasferimentoFatture::PercorsoFile(contesto));
    });
}
