#pragma once

#include <QString>

struct ContestoAzienda;

// What BloccaMovimento did: BloccaDocumento's result code and, for a lock in
// use, who holds it.
struct EsitoBloccoMovimento {
    int codice = 0;
    QString utente;
};

// Takes the posting lock of movement (anno, numReg): its LockGest row "M",
// Gestione "M", at phase FasiMovimento::Bloccato, looked up and written by
// BloccaDocumento on the lock recordset `nomeRs` of ggGestRs() ("Standard":
// the lock module's own), which then stands on it and whose name `nomeRs`
// receives. `descrizione` names the movement in the lock service's messages,
// shown when `mostraMessaggi`.
EsitoBloccoMovimento BloccaMovimento(const ContestoAzienda& contesto, int anno, long numReg, QString& nomeRs,
                                     const QString& descrizione, bool mostraMessaggi);
