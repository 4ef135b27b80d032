// The lock of an invoice: its journal row taken (asking while another
// workstation holds it), or found again on a resume.

#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "frame/locks/comlock.h"
#include "platform/util/utilcomuni.h"

using Contab::Messaggio;

scContabFat::Seguito scContabFat::BloccaFattura(StatoRun& s, FatturaInCorso& f)
{
    Blocco blocco{.stato = FasiContab::Bloccata,
                  .tipo = QStringLiteral("F"),
                  .anno = f.anno,
                  .numReg = f.numRif,
                  .nomeRs = s.nomeLock,
                  .descrizione = QStringLiteral("La fattura "),
                  .gestione = QStringLiteral("4"),
                  .soloControllo = obRipri};
    for (;;) {
        const int esito = BloccaDocumento(m_contesto, blocco);
        s.nomeLock = blocco.nomeRs;
        if (esito == BloccoPreso) break;
        if (obRipri) return Seguito::FineCorsa;
        if (esito == BloccoInUso || esito == BloccoDuplicato) {
            if (msgCom({.psLabel = QStringLiteral("Fattura in uso da ") + blocco.utente,
                        .psCom1 = QStringLiteral("Riprova"),
                        .pvCom2 = QStringLiteral("Esci")})
                == 1)
                continue;
        } else {
            const UltimoErroreBlocco errore = UltimoErroreDiBlocco();
            Messaggio(QStringLiteral("Errore n°") + QString::number(UtilComuni::NumeroErrore(errore.numero))
                      + QStringLiteral(" Fattura n.rif ") + QString::number(f.numRif) + QStringLiteral(" anno ")
                      + QString::number(f.anno) + QStringLiteral(" errore nel loccaggio della testata fattura: ")
                      + errore.testo);
        }
        s.abbandona = true;
        ++s.nerr;
        s.nomeLock.clear();
        return Seguito::FineCorsa;
    }
    // The selection was read when the run started: another workstation may
    // have posted the invoice since, and released it just now.
    if (!obRipri && !DaContabilizzare(f.anno, f.numRif)) {
        SbloccaDocumento(s.nomeLock, true);
        s.nomeLock.clear();
        return Seguito::ProssimaFattura;
    }
    return Seguito::Avanti;
}
