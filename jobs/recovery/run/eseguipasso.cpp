/*
 * Chooses and runs the one recovery step that fits the selected journal row. PreparaCorsa copies
 * the row into the shared StatoRipristino and, for invoices, opens the header recordset;
 * EseguiPasso then claims the job, looks the step up by dialog, job code and phase, and calls it
 * on that same state. ChiudiTestata closes the recordset at the end. The choice itself is data, in
 * static tables that PassoDi searches and RamiPasso lists.
 */
#include "jobs/recovery/run/eseguipasso.h"

#include "engines/docupdate/aggiornamentobolla.h"
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/appoggiodocumento.h"
#include "engines/docupdate/recordsetfattura.h"
#include "frame/locks/gggestrs.h"
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/fasidocumento.h"
#include "jobs/recovery/run/passievasione.h"
#include "jobs/recovery/run/passimodifica.h"
#include "jobs/recovery/run/passistampa.h"
#include "jobs/recovery/run/presapasso.h"
#include "jobs/recovery/run/servizipasso.h"
#include "platform/data/recdat.h"

#include <QStringList>
#include <vector>

namespace {

using Funzione = std::function<void(StatoRipristino&)>;

// An entry of a decision table: the phases it takes (none: any phase), the
// step's name and the step with its argument bound.
struct VocePasso {
    bool soloFatture;  // the invoice dialog's own entry
    QStringList fasi;
    const char* nome;
    Funzione esegui;
};

// The decision table of one kind of job: its code in the invoice dialog and
// in the DDT dialog (none: the dialog has no such job), and its entries in
// the order they are looked up.
struct TabellaPassi {
    const char* codiceFatture;
    const char* codiceDdt;
    std::vector<VocePasso> voci;
};

// Fixes the flag when the table is built, so that steps with and without a flag share one
// signature. RiprDocCrea is entered twice this way, with true for two phases and with false for
// the duplication phase.
Funzione Con(void (*passo)(StatoRipristino&, bool), bool argomento)
{
    return [passo, argomento](StatoRipristino& stato) { passo(stato, argomento); };
}

// The tables of both dialogs: print updates, document edits and deletions
// ("F", "D"), with the invoice's own phases of its linked movements and
// commissions; restores from print ("2", "1"), with the invoice's own
// phases likewise; the DDT-to-invoice run ("0"), whatever its phase.
const std::vector<TabellaPassi>& Tabelle()
{
    // Built once, on the first call, and never changed. Order matters: PassoDi takes the first
    // entry that fits, so the invoice-only entries at the top win in the invoice dialog over a
    // later entry with the same phase code, while the DDT dialog passes over them.
    static const std::vector<TabellaPassi> tabelle = {
        {"F",
         "D",
         {{true, {FasiFattura::MovimentiDdt}, "RiprDocAggMovColl", Con(RiprDocAggMovColl, true)},
          {true, {FasiFattura::Provvigioni}, "RiprDocCreaProvv", Con(RiprDocCreaProvv, true)},
          {true, {FasiFattura::ProvvigioniScritte}, "RiprDocCreaProvvFine", Con(RiprDocCreaProvvFine, true)},
          {false, {FasiStampa::Inizio}, "RiprDocInizStampa", Con(RiprDocInizStampa, true)},
          {false, {FasiStampa::Stampa}, "RiprDocStampa", Con(RiprDocStampa, true)},
          {false, {FasiBolla::Righe}, "RiprDocCreaMovAppo", Con(RiprDocCreaMovAppo, true)},
          {false, {FasiBolla::Registrazione}, "RiprDocAggMovApp", Con(RiprDocAggMovApp, true)},
          {false, {FasiGestione::Bloccato, FasiGestione::Appoggio}, "RiprDocCrea", Con(RiprDocCrea, true)},
          {false, {FasiGestione::Duplicazione}, "RiprDocCrea", Con(RiprDocCrea, false)},
          {false,
           {FasiGestione::Dettagli, FasiGestione::DettagliRicalcolo, FasiGestione::DettagliDuplicazione},
           "RiprDocGest",
           RiprDocGest},
          {false, {FasiAppoggio::Cancellazione}, "RiprDocCancMod", RiprDocCancMod},
          {false, {FasiAppoggio::Trasferimento}, "RiprDocAggDet", RiprDocAggDet},
          {false, {FasiGestione::Spese}, "RiprDocSpese", RiprDocSpese},
          {false, {FasiGestione::Provenienza}, "RiprDisAggDocProv", RiprDisAggDocProv},
          {false, {FasiGestione::CancellazioneTestata}, "RiprMovCancTest", Con(RiprMovCancTest, false)}}},
        {"2",
         "1",
         {{true, {FasiFattura::MovimentiDdt}, "RiprRiprDocLock", Con(RiprRiprDocLock, true)},
          {true, {FasiRipristinoStampa::Provvigioni}, "RiprRiprDocCancProv", Con(RiprRiprDocCancProv, true)},
          {false, {FasiRipristinoStampa::Bloccato}, "RiprRiprDocLock", Con(RiprRiprDocLock, true)},
          {false, {FasiRipristinoStampa::Movimenti}, "RiprRiprDocDelMov", Con(RiprRiprDocDelMov, true)},
          {false, {FasiRipristinoStampa::Testata}, "RiprRiprDocAggTest", Con(RiprRiprDocAggTest, true)}}},
        {"0", nullptr, {{false, {}, "RiprEvaDDT", RiprEvaDDT}}},
    };
    return tabelle;
}

// The DDT dialog's entry for an orphan row, taken before the tables whatever
// the row's job code and phase.
const VocePasso& Orfano()
{
    // Kept out of the tables because it depends on the row's orphan mark, not on a code; PassoDi
    // never returns it, so EseguiPasso and RamiPasso each handle it themselves.
    static const VocePasso orfano{false, {}, "RiprMancaPadre", RiprMancaPadre};
    return orfano;
}

const char* Codice(const TabellaPassi& tabella, DialogoRipristino dialogo)
{
    // The result is null for a job the dialog does not have, such as "0" in the DDT dialog, and
    // callers must test it before comparing.
    return dialogo == DialogoRipristino::Fatture ? tabella.codiceFatture : tabella.codiceDdt;
}

bool Prende(const VocePasso& voce, DialogoRipristino dialogo)
{
    return dialogo == DialogoRipristino::Fatture || !voce.soloFatture;
}

}  // namespace

// Must run before EseguiPasso, which reads the row, job code and phase set here. Fields left by an
// earlier row are reset, but the recordset names are only cleared, not closed, so ChiudiTestata
// has to come before the next call or the open header is lost.
void PreparaCorsa(StatoRipristino& stato, const RigaGiornale& riga)
{
    stato.mbInElab = false;
    stato.riga = riga;
    stato.msGestione = riga.padre.gestione;
    stato.miEsitoPasso = 0;
    stato.msRsLockDoc.clear();
    stato.msRsLockMov.clear();
    stato.msRsLockMovRie.clear();
    stato.mbDueMovimenti = false;
    stato.msStatoDoc = riga.padre.stato;
    stato.msStatoMov = riga.figlio ? riga.figlio->stato : QString();
    stato.miAnnoDoc = riga.padre.anno;
    stato.mlNumDoc = riga.padre.numReg;
    stato.miAnnoRiga = 0;
    stato.mlNumRiga = 0;
    stato.msRsTestata.clear();
    stato.testataPresente = stato.mbRiepilogativa = stato.mbRagDdtAccum = false;
    // The DDT dialog stops here, with no header open and the three header flags false.
    if (stato.dialogo != DialogoRipristino::Fatture) return;
    RecDat& rs = ggGestRs();
    // The casts expect a year up to 32767 and a number that fits 32 bits.
    stato.msRsTestata = ApriTestataFattura(rs, stato.contesto, static_cast<int16_t>(stato.miAnnoDoc),
                                           static_cast<int32_t>(stato.mlNumDoc));
    // Without a header record the flags stay false, but the name of the empty recordset is kept,
    // so ChiudiTestata still closes it.
    if (rs.NoRecords(stato.msRsTestata)) return;
    const auto testo = [&](const char* campo) {
        return rs.Value(stato.msRsTestata, QLatin1String(campo)).toString().trimmed();
    };
    stato.testataPresente = true;
    stato.mbRiepilogativa = testo("FatTest.Riepilogativa").compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    // Either of two codes sets the flag, trimmed and in any case: "a " and "E" do, "S" or an empty
    // value do not.
    const QString ragDdt = testo("FatTest.RagDDT");
    stato.mbRagDdtAccum = ragDdt.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0
                          || ragDdt.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
}

// Gives the step for a job code and phase, or nothing. In the invoice dialog " f " matches the
// first table, whose entries are then tried in order.
std::optional<PassoRipristino> PassoDi(DialogoRipristino dialogo, const QString& gestione, const QString& statoDoc)
{
    for (const TabellaPassi& tabella : Tabelle()) {
        const char* codice = Codice(tabella, dialogo);
        if (!codice || gestione.trimmed().compare(QLatin1String(codice), Qt::CaseInsensitive) != 0) continue;
        for (const VocePasso& voce : tabella.voci) {
            if (!Prende(voce, dialogo)) continue;
            // An entry without phases takes any phase, the empty one too, so it must be the last
            // of its table: nothing after it could be reached.
            if (voce.fasi.isEmpty()) return PassoRipristino{QString::fromLatin1(voce.nome), voce.esegui};
            for (const QString& fase : voce.fasi)
                if (StessoCodice(statoDoc, fase)) return PassoRipristino{QString::fromLatin1(voce.nome), voce.esegui};
        }
        // The search ends with the first table whose code matches, so a job code must appear only
        // once per dialog. A known job in an unlisted phase gets no step.
        return std::nullopt;
    }
    return std::nullopt;
}

// Lists the branches in the order they are tried, with the same filters as PassoDi, so a change in
// the tables shows up here too. The invoice dialog gives 15 + 5 + 1 = 21 branches, the DDT dialog
// 1 + 12 + 3 = 16.
QList<RamoPasso> RamiPasso()
{
    QList<RamoPasso> rami;
    for (const DialogoRipristino dialogo : {DialogoRipristino::Fatture, DialogoRipristino::Ddt}) {
        if (dialogo == DialogoRipristino::Ddt)
            rami.append({dialogo, QString(), {}, QString::fromLatin1(Orfano().nome), true});
        for (const TabellaPassi& tabella : Tabelle()) {
            const char* codice = Codice(tabella, dialogo);
            if (!codice) continue;
            for (const VocePasso& voce : tabella.voci)
                if (Prende(voce, dialogo))
                    rami.append({dialogo, QString::fromLatin1(codice), voce.fasi, QString::fromLatin1(voce.nome)});
        }
    }
    return rami;
}

void EseguiPasso(StatoRipristino& stato)
{
    // The claim is a named local so that it lives until the function returns, through the step and
    // the notice; a temporary would end with its own statement. When it is not obtained, nothing
    // is run.
    const PresaPasso presa(stato);
    if (!presa.Presa()) return;
    // Comes before the table lookup because an orphan may well have a job code and phase that the
    // tables would match to an ordinary step.
    if (stato.dialogo == DialogoRipristino::Ddt && stato.riga.orfano) {
        Orfano().esegui(stato);
        return;
    }
    const std::optional<PassoRipristino> passo = PassoDi(stato.dialogo, stato.msGestione, stato.msStatoDoc);
    if (!passo) return;
    passo->esegui(stato);
    // The name alone is not enough, since RiprDocCrea also serves two other phases. The comparison
    // is by text, so renaming the table entry would silently drop this notice. It comes after the
    // step, so a step that throws gives no notice.
    if (passo->nome == QLatin1String("RiprDocCrea") && StessoCodice(stato.msStatoDoc, FasiGestione::Duplicazione))
        stato.Avviso(
            QStringLiteral("Cancellare la testata %1 creata dalla duplicazione\r\nAnno %2 Numero %3")
                .arg(stato.dialogo == DialogoRipristino::Ddt ? QStringLiteral("DDT") : QStringLiteral("fattura"))
                .arg(stato.miAnnoDoc)
                .arg(stato.mlNumDoc));
}

// Can be called more than once, or when no header was opened: the name is emptied after closing,
// and an empty name means there is nothing to close.
void ChiudiTestata(StatoRipristino& stato)
{
    if (stato.msRsTestata.isEmpty()) return;
    ggGestRs().Close(stato.msRsTestata);
    stato.msRsTestata.clear();
}
