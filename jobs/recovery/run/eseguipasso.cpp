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
#include <initializer_list>

namespace {

using Funzione = std::function<void(StatoRipristino&)>;

struct Voce {
    QStringList fasi;
    const char* nome;
    Funzione esegui;
};

Funzione Con(void (*passo)(StatoRipristino&, bool), bool argomento)
{
    return [passo, argomento](StatoRipristino& stato) { passo(stato, argomento); };
}

std::optional<PassoRipristino> Cerca(std::initializer_list<Voce> tabella, const QString& stato)
{
    for (const Voce& voce : tabella)
        for (const QString& fase : voce.fasi)
            if (StessoCodice(stato, fase)) return PassoRipristino{QString::fromLatin1(voce.nome), voce.esegui};
    return std::nullopt;
}

// Invoice and DDT jobs ("F", "D"): the steps of both dialogs, and the
// invoice's own phases of its linked movements and commissions.
std::optional<PassoRipristino> PassoDocumento(bool fattura, const QString& stato)
{
    if (fattura) {
        std::optional<PassoRipristino> passo =
            Cerca({{{FasiFattura::MovimentiDdt}, "RiprDocAggMovColl", Con(RiprDocAggMovColl, true)},
                   {{FasiFattura::Provvigioni}, "RiprDocCreaProvv", Con(RiprDocCreaProvv, true)},
                   {{FasiFattura::ProvvigioniScritte}, "RiprDocCreaProvvFine", Con(RiprDocCreaProvvFine, true)}},
                  stato);
        if (passo) return passo;
    }
    return Cerca({{{FasiStampa::Inizio}, "RiprDocInizStampa", Con(RiprDocInizStampa, true)},
                  {{FasiStampa::Stampa}, "RiprDocStampa", Con(RiprDocStampa, true)},
                  {{FasiBolla::Righe}, "RiprDocCreaMovAppo", Con(RiprDocCreaMovAppo, true)},
                  {{FasiBolla::Registrazione}, "RiprDocAggMovApp", Con(RiprDocAggMovApp, true)},
                  {{FasiGestione::Bloccato, FasiGestione::Appoggio}, "RiprDocCrea", Con(RiprDocCrea, true)},
                  {{FasiGestione::Duplicazione}, "RiprDocCrea", Con(RiprDocCrea, false)},
                  {{FasiGestione::Dettagli, FasiGestione::DettagliRicalcolo, FasiGestione::DettagliDuplicazione},
                   "RiprDocGest",
                   RiprDocGest},
                  {{FasiAppoggio::Cancellazione}, "RiprDocCancMod", RiprDocCancMod},
                  {{FasiAppoggio::Trasferimento}, "RiprDocAggDet", RiprDocAggDet},
                  {{FasiGestione::Spese}, "RiprDocSpese", RiprDocSpese},
                  {{FasiGestione::Provenienza}, "RiprDisAggDocProv", RiprDisAggDocProv},
                  {{FasiGestione::CancellazioneTestata}, "RiprMovCancTest", Con(RiprMovCancTest, false)}},
                 stato);
}

// Restore-from-print jobs ("2", "1"): the invoice's own phases of its
// linked movements and commissions.
std::optional<PassoRipristino> PassoRipristinoStampa(bool fattura, const QString& stato)
{
    if (fattura) {
        std::optional<PassoRipristino> passo =
            Cerca({{{FasiFattura::MovimentiDdt}, "RiprRiprDocLock", Con(RiprRiprDocLock, true)},
                   {{FasiRipristinoStampa::Provvigioni}, "RiprRiprDocCancProv", Con(RiprRiprDocCancProv, true)}},
                  stato);
        if (passo) return passo;
    }
    return Cerca({{{FasiRipristinoStampa::Bloccato}, "RiprRiprDocLock", Con(RiprRiprDocLock, true)},
                  {{FasiRipristinoStampa::Movimenti}, "RiprRiprDocDelMov", Con(RiprRiprDocDelMov, true)},
                  {{FasiRipristinoStampa::Testata}, "RiprRiprDocAggTest", Con(RiprRiprDocAggTest, true)}},
                 stato);
}

}  // namespace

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
    if (stato.dialogo != DialogoRipristino::Fatture) return;
    RecDat& rs = ggGestRs();
    stato.msRsTestata = ApriTestataFattura(rs, stato.contesto, static_cast<int16_t>(stato.miAnnoDoc),
                                           static_cast<int32_t>(stato.mlNumDoc));
    if (rs.NoRecords(stato.msRsTestata)) return;
    const auto testo = [&](const char* campo) {
        return rs.Value(stato.msRsTestata, QLatin1String(campo)).toString().trimmed();
    };
    stato.testataPresente = true;
    stato.mbRiepilogativa = testo("FatTest.Riepilogativa").compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    const QString ragDdt = testo("FatTest.RagDDT");
    stato.mbRagDdtAccum = ragDdt.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0
                          || ragDdt.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
}

std::optional<PassoRipristino> PassoDi(DialogoRipristino dialogo, const QString& gestione, const QString& statoDoc)
{
    const bool fattura = dialogo == DialogoRipristino::Fatture;
    const auto codice = [&](const char* atteso) {
        return gestione.trimmed().compare(QLatin1String(atteso), Qt::CaseInsensitive) == 0;
    };
    if (codice(fattura ? "F" : "D")) return PassoDocumento(fattura, statoDoc);
    if (codice(fattura ? "2" : "1")) return PassoRipristinoStampa(fattura, statoDoc);
    if (fattura && codice("0")) return PassoRipristino{QStringLiteral("RiprEvaDDT"), RiprEvaDDT};
    return std::nullopt;
}

void EseguiPasso(StatoRipristino& stato)
{
    const PresaPasso presa(stato);
    if (!presa.Presa()) return;
    if (stato.dialogo == DialogoRipristino::Ddt && stato.riga.orfano) {
        RiprMancaPadre(stato);
        return;
    }
    const std::optional<PassoRipristino> passo = PassoDi(stato.dialogo, stato.msGestione, stato.msStatoDoc);
    if (!passo) return;
    passo->esegui(stato);
    if (passo->nome == QLatin1String("RiprDocCrea") && StessoCodice(stato.msStatoDoc, FasiGestione::Duplicazione))
        stato.Avviso(
            QStringLiteral("Cancellare la testata %1 creata dalla duplicazione\r\nAnno %2 Numero %3")
                .arg(stato.dialogo == DialogoRipristino::Ddt ? QStringLiteral("DDT") : QStringLiteral("fattura"))
                .arg(stato.miAnnoDoc)
                .arg(stato.mlNumDoc));
}

void ChiudiTestata(StatoRipristino& stato)
{
    if (stato.msRsTestata.isEmpty()) return;
    ggGestRs().Close(stato.msRsTestata);
    stato.msRsTestata.clear();
}
