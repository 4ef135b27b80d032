// Step C of an invoice (modes "N" and "A" when the run makes them): its open
// items, in one transaction with the phases "5" and "6" of its journal row;
// open items that fail are undone alone (their own transaction is a
// savepoint of the step's) and phase "6" is written all the same. An invoice whose
// payment type collects it automatically is paid on its date and has none,
// as in the transfer.

#include "engines/ledger/creascadenze.h"
#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "platform/util/utilcomuni.h"

scContabFat::Seguito scContabFat::PassoScadenze(StatoRun& s, FatturaInCorso& f)
{
    if (Uguale(m_fattCreaScad, u"S") && (Uguale(m_contFatt, u"N") || Uguale(m_contFatt, u"A")) && Dovuto(s, f, u"5")) {
        const bool incassata = Uguale(Testo(QStringLiteral("PagTipi.RegIncAut")), u"S");
        if (!incassata && !(f.ripresa && EsistonoScadenze(f.annoCont))) {
            IniziaPasso(f);
            if (!FaseScritta(s, f, FasiContab::Scadenze)) return Seguito::FineCorsa;
            QString cig = Testo(QStringLiteral("FatTest.CIG")), cup = Testo(QStringLiteral("FatTest.CUP"));
            if (Uguale(m_cigCupDaFe, u"S")) {
                if (!UtilComuni::Vuoto(Campo(QStringLiteral("FatTestFe.FEOrdAcqCIG"))))
                    cig = Testo(QStringLiteral("FatTestFe.FEOrdAcqCIG"));
                if (!UtilComuni::Vuoto(Campo(QStringLiteral("FatTestFe.FEOrdAcqCUP"))))
                    cup = Testo(QStringLiteral("FatTestFe.FEOrdAcqCUP"));
            }
            ArgCreaScadenze a;
            a.piAnno = f.dataDoc.year();
            a.piAnnoReg = f.annoCont;
            a.pdTotPagare = f.piedeReg->odTotPagare.toDouble();
            a.pdTotIva = f.piedeReg->odTotIva.toDouble();
            a.pdTotFattura = f.piedeReg->odTotFattura.toDouble();
            a.psPagamento = Testo(QStringLiteral("FatTest.Pagamento"));
            a.psPagTipo = Testo(QStringLiteral("PagTipi.PagTipo"));
            a.pvTipo = Campo(QStringLiteral("FatTest.Tipo"));
            a.psGruppo = Testo(QStringLiteral("FatTest.GruppoCli"));
            a.psMastro = Testo(QStringLiteral("FatTest.MastroCli"));
            a.psConto = Testo(QStringLiteral("FatTest.ContoCli"));
            a.psBancaCF = Testo(QStringLiteral("FatTest.Banca"));
            a.psCCorrente = Testo(QStringLiteral("PianoConti.CCorrente"));
            a.psSegno = Testo(QStringLiteral("fattdocumenti.segno"));
            a.psPreDoc = a.psPreProt = Testo(QStringLiteral("PreDoc"));
            a.psNumDoc = a.psNumProt = Testo(QStringLiteral("NumDoc"));
            a.pvDataDoc = a.pvDataProt = Campo(QStringLiteral("DataDoc"));
            a.psPreDocOrig = Testo(QStringLiteral("FatTest.PreDocOrig"));
            a.psNumDocOrig = Testo(QStringLiteral("FatTest.NumDocOrig"));
            a.pvDataDocOrig = Campo(QStringLiteral("FatTest.DataDocOrig"));
            a.psCausale = f.causale;
            a.psRagRB = Testo(QStringLiteral("FatTest.RagRB"));
            a.psMoneta = f.monetaReg;
            a.piNumDec = f.decimali;
            a.psOperatore = f.operatore;
            a.psCIG = cig;
            a.psCUP = cup;
            a.pdCambio = f.cambioReg;
            a.psNotaVar = f.campi.NotaVar;
            a.pbCopiaOrig = m_copiaOrigInDoc;
            a.pbSplitPaym = m_splitPay;
            a.plNumReg = f.numReg;
            a.piTipoSpese = f.tipoSpese;
            a.pvSpeseScad = f.speseScad;
            a.puArrotSpese = Currency::fromDouble(0.1);
            a.psArrotSpese = QStringLiteral("5");
            a.piAnnoFat = f.anno;
            a.plNumRifFat = f.numRif;
            // The stored instalments are read in the currency of the open items.
            a.psScadValuta = f.inValuta ? QStringLiteral("S") : QStringLiteral("N");
            CreaScadenze(m_contesto, a);
            s.nerr += a.piNerr;
            s.err += a.psErr;
            if (!FaseScritta(s, f, FasiContab::ScadenzeScritte)) return Seguito::FineCorsa;
        }
        s.passoEseguito = true;
    }

    return Seguito::Avanti;
}
