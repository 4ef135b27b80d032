// The bookkeeping of one invoice's steps in the posting run: each step's
// own transaction, the phase it writes to the invoice's LockGest row, and
// whether a resumed invoice still owes the step.

#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "frame/locks/fasi.h"

void scContabFat::IniziaPasso(FatturaInCorso& f)
{
    ConfermaPasso(f);
    f.passo = std::make_unique<Transazione>(m_contesto);
}

void scContabFat::ConfermaPasso(FatturaInCorso& f)
{
    if (!f.passo) return;
    f.passo->Conferma();
    f.passo.reset();
    m_faseIniziale = false;
}

bool scContabFat::FaseScritta(StatoRun& s, FatturaInCorso& f, const QString& nuova)
{
    const RisultatoFase fase = AvanzaFase(m_contesto, s.nomeLock, nuova);
    if (fase.Scritta()) return true;
    f.passo.reset();
    if (!s.err.isEmpty()) s.err += Contab::CrLf;
    s.err += QStringLiteral("Fattura n.rif ") + QString::number(f.numRif) + QStringLiteral(" anno ")
             + QString::number(f.anno) + QStringLiteral(": ") + fase.Motivo();
    ++s.nerr;
    return false;
}

bool scContabFat::Dovuto(const StatoRun& s, const FatturaInCorso& f, QStringView passo) const
{
    return f.daInizio || osRiprendiDa == passo || s.passoEseguito;
}
