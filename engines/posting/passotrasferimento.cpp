// Step B of an invoice (mode "D"): the transit registrations of its
// accounting year transferred into the ledger, in one transaction with the
// phases "3" and "4" of its journal row. Each registration's own transaction
// is a savepoint of the step's: one that fails is undone alone, those before
// it stay with phase "3", and the run stops.

#include "engines/ledger/contabmovpn.h"
#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"

scContabFat::Seguito scContabFat::PassoTrasferimento(StatoRun& s, FatturaInCorso& f)
{
    if (Uguale(m_contFatt, u"D") && Dovuto(s, f, u"3")) {
        // On a resume the traces read under the lock still hold unless the
        // transit step has written since; nothing else of the invoice has been.
        const bool tracceLette = f.ripresa && !f.transitoScritto;
        const bool daTrasferire = !f.ripresa || (tracceLette ? f.tracce : CercaTracce(f.anno, f.numRif)).transito;
        Tracce mossa;  // the invoice's main registration, as the transfer moved it
        if (daTrasferire) {
            IniziaPasso(f);
            if (!FaseScritta(s, f, FasiContab::Trasferimento)) return Seguito::FineCorsa;
            ArgContabMovPn a;
            a.piAnno = f.annoCont;
            a.psNotaVar = f.campi.NotaVar;
            a.pbCopiaOrig = m_copiaOrigInDoc ? -1 : 0;
            a.piTipoSpese = f.tipoSpese;
            a.pvSpeseScad = f.speseScad;
            a.psErr = s.err;
            a.pAnagrafiche = m_anagrafiche.get();
            a.pRecDat = m_recTrasferimento.get();
            a.piAnnoFatPrinc = f.anno;
            a.plNumRifFatPrinc = f.numRif;
            ContabMovPn(m_contesto, a);
            mossa.annoCont = a.piAnnoContPrinc;
            mossa.numCont = a.plNumRegContPrinc;
            s.err = a.psErr;
            s.nerr += a.piNerr;
            if (s.nerr == 0 && !FaseScritta(s, f, FasiContab::Trasferita)) return Seguito::FineCorsa;
        }
        s.passoEseguito = true;
        // The invoice's own main registration, whichever registrations the
        // transfer moved: the one it moved, else as the ledger has it (moved
        // by a transfer of another workstation, or before the resume); only
        // the ledger is read again, as nothing else of the traces is used
        // from here on.
        Tracce dopo;
        if (tracceLette && !daTrasferire)
            dopo = f.tracce;
        else if (mossa.numCont != 0)
            dopo = mossa;
        else
            CercaNelLibro(f.anno, f.numRif, dopo);
        f.annoReg = dopo.annoCont;
        f.numCont = f.numReg = dopo.numCont;
    }
    return s.nerr > 0 ? Seguito::FineCorsa : Seguito::Avanti;
}
