/*
 * Describes one export dialog through the settings it hands to its base form, and supplies the
 * work that the base form runs. Each run builds a fresh export object from the company context,
 * the progress object and the selection, so the dialog itself keeps nothing from one run to the
 * next.
 */
#include "jobs/exports/generico/dialogs/frmscamofat.h"

#include "jobs/exports/generico/run/esportazionegenerica.h"

FrmScaMoFat::FrmScaMoFat()
    : FrmEsportazione({.caption = QStringLiteral("Scarico movimenti contabili generati da fatture"),
                       .nomeForm = QStringLiteral("frmScaMoFat"),
                       .helpContext = 31860,
                       .descrizione = QStringLiteral("Questo programma effettua il trasferimento movimenti contabili "
                                                     "provenienti da Fatture su file"),
                       .dateRiestrazione = true,
                       .limitiFacoltativi = false,
                       .sezioneIni = QStringLiteral("Scarico Mov Pn Fat"),
                       .chiaveIni = QStringLiteral("NomeFile"),
                       .nomePredefinito = QStringLiteral("MovPN%1.txt"),
                       .filtroFile = QStringLiteral("Testo|*.txt")})
{
}

void FrmScaMoFat::Esegui()
{
    // The lambda captures nothing and so depends only on its three arguments. The optional closing
    // message, absent when nothing was selected, is passed on unchanged.
    EseguiRun([](const ContestoAzienda& contesto, Avanzamento& avanzamento, const SelezioneEsportazione& selezione) {
        return EsportazioneGenerica(contesto, avanzamento).Esegui(selezione);
    });
}
