// Step A of an invoice: its entry in the transit tables, between the phases
// "1" and "2" of its journal row.

#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "frame/locks/fasi.h"

scContabFat::Seguito scContabFat::PassoTransito(StatoRun& s, FatturaInCorso& f)
{
    if (!Uguale(m_contFatt, u"N") && Dovuto(s, f, u"1")) {
        if (f.ripresa && f.tracce.registrata) {
            s.passoEseguito = true;
        } else {
            if (!FaseScritta(s, f, AvanzaFase(m_azienda, s.nomeLock, FasiContab::Transito))) return Seguito::FineCorsa;
            int32_t numRegPrinc = 0;
            CreaMovPnFatt(*f.convertito, *f.piedeReg, f.causale, f.campi.InValuta, f.monetaReg, f.cambioReg, f.moneta,
                          f.cambio, f.diffCambi, f.ivaGruppo, f.ivaMastro, f.ivaConto, s.err, s.nerr, s.mancaCaus,
                          s.mancaConto, f.campi.NotaVar, m_splitPay, false, &numRegPrinc);
            f.numReg = -static_cast<long>(numRegPrinc);
            if (!FaseScritta(s, f, AvanzaFase(m_azienda, s.nomeLock, FasiContab::TransitoScritto)))
                return Seguito::FineCorsa;
            s.passoEseguito = true;
        }
    }
    return s.nerr > 0 ? Seguito::FineCorsa : Seguito::Avanti;
}
