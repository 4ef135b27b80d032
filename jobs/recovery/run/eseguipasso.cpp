#include "jobs/recovery/run/eseguipasso.h"

#include "engines/docupdate/recordsetfattura.h"
#include "frame/locks/gggestrs.h"
#include "jobs/recovery/run/passievasione.h"
#include "jobs/recovery/run/passimodifica.h"
#include "jobs/recovery/run/passistampa.h"
#include "jobs/recovery/run/presapasso.h"
#include "jobs/recovery/run/servizipasso.h"
#include "platform/data/recdat.h"

#include <initializer_list>

namespace {

using Funzione = std::function<void(StatoRipristino&)>;

struct Voce {
    const char* fasi;  // the phases, one character each
    const char* nome;
    Funzione esegui;
};

Funzione Con(void (*passo)(StatoRipristino&, bool), bool argomento)
{
    return [passo, argomento](StatoRipristino& stato) { passo(stato, argomento); };
}

std::optional<PassoRipristino> Cerca(std::initializer_list<Voce> tabella, const QString& stato)
{
    const QString fase = stato.trimmed();
    if (fase.size() != 1) return std::nullopt;
    for (const Voce& voce : tabella)
        if (QString::fromLatin1(voce.fasi).contains(fase, Qt::CaseInsensitive))
            return PassoRipristino{QString::fromLatin1(voce.nome), voce.esegui};
    return std::nullopt;
}

// Invoice and DDT jobs ("F", "D"): the steps of both dialogs, and the
// invoice's own phases "C", "E", "F".
std::optional<PassoRipristino> PassoDocumento(bool fattura, const QString& stato)
{
    if (fattura) {
        std::optional<PassoRipristino> passo = Cerca({{"C", "RiprDocAggMovColl", Con(RiprDocAggMovColl, true)},
                                                      {"E", "RiprDocCreaProvv", Con(RiprDocCreaProvv, true)},
                                                      {"F", "RiprDocCreaProvvFine", Con(RiprDocCreaProvvFine, true)}},
                                                     stato);
        if (passo) return passo;
    }
    return Cerca({{"5", "RiprDocInizStampa", Con(RiprDocInizStampa, true)},
                  {"1", "RiprDocStampa", Con(RiprDocStampa, true)},
                  {"2", "RiprDocCreaMovAppo", Con(RiprDocCreaMovAppo, true)},
                  {"3", "RiprDocAggMovApp", Con(RiprDocAggMovApp, true)},
                  {"09", "RiprDocCrea", Con(RiprDocCrea, true)},
                  {"U", "RiprDocCrea", Con(RiprDocCrea, false)},
                  {"7AP", "RiprDocGest", RiprDocGest},
                  {"B", "RiprDocCancMod", RiprDocCancMod},
                  {"8", "RiprDocAggDet", RiprDocAggDet},
                  {"S", "RiprDocSpese", RiprDocSpese},
                  {"D", "RiprDisAggDocProv", RiprDisAggDocProv},
                  {"6", "RiprMovCancTest", Con(RiprMovCancTest, false)}},
                 stato);
}

// Restore-from-print jobs ("2", "1"): the invoice's own phases "C", "G".
std::optional<PassoRipristino> PassoRipristinoStampa(bool fattura, const QString& stato)
{
    if (fattura) {
        std::optional<PassoRipristino> passo = Cerca({{"C", "RiprRiprDocLock", Con(RiprRiprDocLock, true)},
                                                      {"G", "RiprRiprDocCancProv", Con(RiprRiprDocCancProv, true)}},
                                                     stato);
        if (passo) return passo;
    }
    return Cerca({{"0", "RiprRiprDocLock", Con(RiprRiprDocLock, true)},
                  {"1", "RiprRiprDocDelMov", Con(RiprRiprDocDelMov, true)},
                  {"4", "RiprRiprDocAggTest", Con(RiprRiprDocAggTest, true)}},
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
    if (passo->nome == QLatin1String("RiprDocCrea")
        && stato.msStatoDoc.trimmed().compare(QLatin1String("U"), Qt::CaseInsensitive) == 0)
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
