#include "jobs/exports/pragma/dialogs/frmscamofapragma.h"

#include "jobs/exports/pragma/run/esportazionepragma.h"

// The form name is the same text under which RegistraScaMoFaPragma registers the dialog, so the
// two change together.
FrmScaMoFaPragma::FrmScaMoFaPragma()
    : FrmEsportazione({.caption = QStringLiteral("Scarico movimenti contabili generati da fatture"),
                       .nomeForm = QStringLiteral("frmScaMoFaPragma"),
                       .helpContext = 31862,
                       .descrizione = QStringLiteral("Questo programma effettua il trasferimento movimenti contabili "
                                                     "provenienti da Fatture su file per la procedura PRAGMA"),
                       .dateRiestrazione = true,
                       .limitiFacoltativi = true,
                       .sezioneIni = QStringLiteral("Scarico Mov Pn Fat"),
                       .chiaveIni = QStringLiteral("NomeFile"),
                       .nomePredefinito = QStringLiteral("Movimenti_%1.txt"),
                       .filtroFile = QStringLiteral("Testo|*.txt")})
{
}

void FrmScaMoFaPragma::Esegui()
{
    // Each run builds its own EsportazionePragma, so nothing in that object carries over to the
    // next.
    EseguiRun([](const ContestoAzienda& contesto, Avanzamento& avanzamento, const SelezioneEsportazione& selezione) {
        return EsportazionePragma(contesto, avanzamento).Esegui(selezione);
    });
}
