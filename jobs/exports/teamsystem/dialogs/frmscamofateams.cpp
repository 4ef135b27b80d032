/*
 * Sets up the shared export form FrmEsportazione for Team System: the constructor hands it texts,
 * options and file name settings, and Esegui hands it the run to carry out.
 */
#include "jobs/exports/teamsystem/dialogs/frmscamofateams.h"

#include "jobs/exports/teamsystem/run/esportazioneteamsystem.h"

// Designated initializers must follow the order in which the structure declares its members.
FrmScaMoFaTeamS::FrmScaMoFaTeamS()
    : FrmEsportazione(
        {.caption = QStringLiteral("Scarico movimenti contabili generati da fatture per procedura Team System"),
         .nomeForm = QStringLiteral("frmScaMoFaTeamS"),
         .helpContext = 31861,
         .descrizione = QStringLiteral("Questo programma effettua il trasferimento movimenti contabili "
                                       "provenienti da Fatture su file per la procedura Team System"),
         .dateRiestrazione = true,
         .limitiFacoltativi = false,
         .sezioneIni = QStringLiteral("Scarico Mov Pn Fat"),
         .chiaveIni = QStringLiteral("NomeFile"),
         .nomePredefinito = QStringLiteral("MovPN%1.txt"),
         .filtroFile = QStringLiteral("Testo|*.txt")})
{
}

void FrmScaMoFaTeamS::Esegui()
{
    // Each run gets its own EsportazioneTeamSystem, with primaDellaConclusione left unset; its
    // answer goes back to EseguiRun.
    EseguiRun([](const ContestoAzienda& contesto, Avanzamento& avanzamento, const SelezioneEsportazione& selezione) {
        return EsportazioneTeamSystem(contesto, avanzamento).Esegui(selezione);
    });
}
