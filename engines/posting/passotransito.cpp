// Step A of an invoice: its entry in the transit tables, in one transaction
// with the phases "1" and "2" of its journal row. A failed entry is undone
// alone (its own transaction is a savepoint of the step's) and phase "2" is
// written after it all the same: the run then stops.

#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"

scContabFat::Seguito scContabFat::PassoTransito(StatoRun& s, FatturaInCorso& f)
{
    if (!Uguale(m_contFatt, u"N") && Dovuto(s, f, u"1")) {
        if (f.ripresa && f.tracce.registrata) {
            s.passoEseguito = true;
        } else {
            IniziaPasso(f);
            if (!FaseScritta(s, f, FasiContab::Transito)) return Seguito::FineCorsa;
            int32_t numRegPrinc = 0;
            CreaMovPnFatt(*f.convertito, *f.piedeReg, f.causale, f.campi.InValuta, f.monetaReg, f.cambioReg, f.moneta,
                          f.cambio, f.diffCambi, f.ivaGruppo, f.ivaMastro, f.ivaConto, s.err, s.nerr, s.mancaCaus,
                          s.mancaConto, f.campi.NotaVar, m_splitPay, false, &numRegPrinc);
            f.numReg = -static_cast<long>(numRegPrinc);
            f.transitoScritto = true;
            if (!FaseScritta(s, f, FasiContab::TransitoScritto)) return Seguito::FineCorsa;
            s.passoEseguito = true;
        }
    }
    return s.nerr > 0 ? Seguito::FineCorsa : Seguito::Avanti;
}
