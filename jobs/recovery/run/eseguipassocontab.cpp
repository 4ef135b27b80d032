#include "engines/ledger/scdecontabfat.h"
#include "engines/posting/sccontabfat.h"
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/passicontab.h"
#include "jobs/recovery/run/presapasso.h"
#include "jobs/recovery/run/statoripristino.h"

#include <vector>

namespace {

// An entry of the ledger dialog's decision table: the job code, the phase it
// takes (empty: any phase the entries before it leave), the step's name and
// the step, each asking first.
struct VoceContab {
    const char* gestione;
    QString fase;
    const char* nome;
    void (*esegui)(StatoRipristino&);
};

// "A" the load; "4" the posting, at phase "0" released, otherwise resumed;
// "7" the un-posting likewise.
const std::vector<VoceContab>& TabellaContab()
{
    static const std::vector<VoceContab> tabella = {
        {"A", QString(), "RiprContabMovConFat",
         [](StatoRipristino& stato) { RiprContabMovConFat(stato, stato.msStatoDoc, true); }},
        {"4", FasiContab::Bloccata, "RiprDocLockConta", [](StatoRipristino& stato) { RiprDocLockConta(stato, true); }},
        {"4", QString(), "RiprContabFat", [](StatoRipristino& stato) { RiprContabFat(stato, stato.msStatoDoc, true); }},
        {"7", FasiDeContab::Bloccata, "RiprDocLockRipri",
         [](StatoRipristino& stato) { RiprDocLockRipri(stato, true); }},
        {"7", QString(), "RiprDocContRip",
         [](StatoRipristino& stato) { RiprDocContRip(stato, stato.msStatoDoc, true); }},
    };
    return tabella;
}

}  // namespace

void EseguiPassoContab(StatoRipristino& stato)
{
    const PresaPasso presa(stato);
    if (!presa.Presa()) return;
    for (const VoceContab& voce : TabellaContab()) {
        if (!StessoCodice(stato.msGestione, QLatin1String(voce.gestione))) continue;
        if (!voce.fase.isEmpty() && !StessoCodice(stato.msStatoDoc, voce.fase)) continue;
        voce.esegui(stato);
        return;
    }
}

QList<RamoPasso> RamiPassoContab()
{
    QList<RamoPasso> rami;
    for (const VoceContab& voce : TabellaContab())
        rami.append({DialogoRipristino::Contabilita, QString::fromLatin1(voce.gestione),
                     voce.fase.isEmpty() ? QStringList() : QStringList{voce.fase}, QString::fromLatin1(voce.nome)});
    return rami;
}
