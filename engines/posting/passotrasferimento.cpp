// Step B of an invoice (mode "D"): the transit registrations of its
// accounting year transferred into the ledger, between the phases "3" and
// "4" of its journal row.

#include "engines/ledger/contabmovpn.h"
#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "frame/locks/fasi.h"

scContabFat::Seguito scContabFat::PassoTrasferimento(StatoRun& s, FatturaInCorso& f)
{
    if (Uguale(m_contFatt, u"D") && Dovuto(s, f, u"3")) {
        const bool daTrasferire = !f.ripresa || CercaTracce(f.anno, f.numRif).transito;
        if (daTrasferire) {
            if (!FaseScritta(s, f, AvanzaFase(m_azienda, s.nomeLock, FasiContab::Trasferimento)))
                return Seguito::FineCorsa;
            ArgContabMovPn a;
            a.piAnno = f.annoCont;
            a.psNotaVar = f.campi.NotaVar;
            a.pbCopiaOrig = m_copiaOrigInDoc ? -1 : 0;
            a.piTipoSpese = f.tipoSpese;
            a.pvSpeseScad = f.speseScad;
            a.psErr = s.err;
            ContabMovPn(m_azienda, a);
            s.err = a.psErr;
            s.nerr += a.piNerr;
            if (s.nerr == 0 && !FaseScritta(s, f, AvanzaFase(m_azienda, s.nomeLock, FasiContab::Trasferita)))
                return Seguito::FineCorsa;
        }
        s.passoEseguito = true;
        // The invoice's own main registration, whichever registrations the transfer moved.
        const Tracce dopo = CercaTracce(f.anno, f.numRif);
        f.annoReg = dopo.annoCont;
        f.numCont = f.numReg = dopo.numCont;
    }
    return s.nerr > 0 ? Seguito::FineCorsa : Seguito::Avanti;
}
