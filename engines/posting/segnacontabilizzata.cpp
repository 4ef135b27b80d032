// The last step of an invoice: marked posted with its ledger year and
// number, its journal row deleted, in the transaction of the step before
// (or in one of their own when no step ran).

#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "frame/locks/comlock.h"

void scContabFat::SegnaContabilizzata(StatoRun& s, FatturaInCorso& f)
{
    if (!f.passo) IniziaPasso(f);
    m_recFat.Edit(m_nomeRecFat);
    m_recFat.SetValue(m_nomeRecFat, QStringLiteral("FatTest.Stato"), QStringLiteral("C"));
    m_recFat.SetValue(m_nomeRecFat, QStringLiteral("FatTest.AnnoCont"), f.annoReg);
    m_recFat.SetValue(m_nomeRecFat, QStringLiteral("FatTest.NumCont"), static_cast<qlonglong>(f.numCont));
    m_recFat.Update(m_nomeRecFat);
    SbloccaDocumento(s.nomeLock, true);
    s.nomeLock.clear();
    ConfermaPasso(f);
}
