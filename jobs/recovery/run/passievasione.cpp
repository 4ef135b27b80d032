#include "jobs/recovery/run/passievasione.h"

#include "engines/docupdate/disaggiornamentoprovenienza.h"
#include "frame/locks/comlock.h"
#include "frame/locks/gggestrs.h"
#include "jobs/recovery/run/canclockevaddt.h"
#include "jobs/recovery/run/chiudilistaevasione.h"
#include "jobs/recovery/run/completacancellazione.h"
#include "jobs/recovery/run/letturelock.h"
#include "jobs/recovery/run/motivononriabilitabile.h"
#include "jobs/recovery/run/statoripristino.h"
#include "jobs/recovery/run/toglirigheddt.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString kProgramma = QStringLiteral("EvaRipriEddt");

bool HaCodice(const QVariant& valore, const char* codice)
{
    return valore.toString().trimmed().compare(QLatin1String(codice), Qt::CaseInsensitive) == 0;
}

// The run's journal rows of `utente` of type `tipo` ("F" invoices, "D" DDTs), opened in the dialog's manager.
QString RigheCorsa(StatoRipristino& stato, const QString& utente, const QString& tipo)
{
    return stato.mgGestRs.Open(*stato.contesto.db, stato.contesto.connessione, QString(),
                               QStringLiteral("Select LockGest.* FROM LockGest Where LockGest.Gestione = ")
                                   + stato.contesto.Lit(QStringLiteral("0"), TipoTesto)
                                   + QStringLiteral(" AND LockGest.Tipo = ") + stato.contesto.Lit(tipo, TipoTesto)
                                   + QStringLiteral(" AND LockGest.Utente = ") + stato.contesto.Lit(utente, TipoTesto));
}

qint64 ChiaveDdt(int anno, long numero)
{
    return (static_cast<qint64>(anno) << 32) | static_cast<quint32>(numero);
}

// The locked DDTs of the run, in the order of their journal rows, with the
// place of each by its year and number: an invoice takes out the rows of
// the DDTs it names in that order, without a pass over them all.
struct DdtDellaCorsa {
    std::vector<std::pair<int16_t, int32_t>> elenco;
    QHash<qint64, int> posto;
};

DdtDellaCorsa LeggiDdtDellaCorsa(RecDat& rs, const QString& ddt)
{
    DdtDellaCorsa corsa;
    for (rs.MoveFirst(ddt); !rs.Eof(ddt); rs.MoveNext(ddt)) {
        const int anno = rs.Value(ddt, QStringLiteral("Anno")).toInt();
        const long numero = rs.Value(ddt, QStringLiteral("NumReg")).toLongLong();
        corsa.posto.insert(ChiaveDdt(anno, numero), static_cast<int>(corsa.elenco.size()));
        corsa.elenco.emplace_back(static_cast<int16_t>(anno), static_cast<int32_t>(numero));
    }
    return corsa;
}

// The places among the run's locked DDTs of those that the rows of the
// invoice name: through AnnoRifProv/NumRifProv, and for an invoice that sums
// its DDTs also through FatAccum; in the order of the run's DDTs.
std::vector<int> DdtRiferiti(StatoRipristino& stato, const DdtDellaCorsa& corsa, int anno, long numero, bool accumulata)
{
    const QString a = stato.contesto.Lit(anno, TipoIntero);
    const QString n = stato.contesto.Lit(qlonglong(numero), TipoLungo);
    QString sql =
        QStringLiteral("Select Distinct AnnoRifProv AS AnnoDdt, NumRifProv AS NumDdt from FatDett where Anno = ") + a
        + QStringLiteral(" and NumRif = ") + n;
    if (accumulata)
        sql += QStringLiteral(" UNION Select Distinct DdtAnno, DdtNumRif from FatAccum where FatAnno = ") + a
               + QStringLiteral(" and FatNumRif = ") + n;
    RecDat& rs = stato.mgGestRs;
    const QString nome = rs.Open(*stato.contesto.db, stato.contesto.connessione, QString(), sql, false, RsSolaLettura);
    std::vector<int> posti;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        const auto posto = corsa.posto.constFind(ChiaveDdt(rs.Value(nome, QStringLiteral("AnnoDdt")).toInt(),
                                                           rs.Value(nome, QStringLiteral("NumDdt")).toLongLong()));
        if (posto != corsa.posto.cend()) posti.push_back(*posto);
    }
    rs.Close(nome);
    std::sort(posti.begin(), posti.end());
    posti.erase(std::unique(posti.begin(), posti.end()), posti.end());
    return posti;
}

// Takes the rows of every locked DDT of the run out of one invoice of the
// run; deletes the invoice when no row is left, otherwise asks the user to
// check its expenses. Its worklist entries go before the header, so that a
// recovery stopped in between finds no entry of a missing invoice.
void TogliDdtDaFattura(StatoRipristino& stato, const QString& utente, const DdtDellaCorsa& corsa, int anno, long numero,
                       bool livelli)
{
    RecDat& rs = stato.mgGestRs;
    const QString testa =
        rs.Open(*stato.contesto.db, stato.contesto.connessione, QString(),
                QStringLiteral("Select RagDDT from FatTest where Anno = ") + stato.contesto.Lit(anno, TipoIntero)
                    + QStringLiteral(" and NumRif = ") + stato.contesto.Lit(qlonglong(numero), TipoLungo),
                false, RsSolaLettura);
    const bool esiste = !rs.NoRecords(testa);
    const QVariant ragDdt = esiste ? rs.Value(testa, QStringLiteral("RagDDT")) : QVariant();
    rs.Close(testa);
    if (!esiste) return;
    const bool accumulata = HaCodice(ragDdt, "A") || HaCodice(ragDdt, "E");
    const auto a = static_cast<int16_t>(anno);
    const auto n = static_cast<int32_t>(numero);
    // A DDT that no row of the invoice names has nothing to take out: its deletes are skipped.
    for (const int posto : DdtRiferiti(stato, corsa, anno, numero, accumulata)) {
        const auto [annoDdt, numeroDdt] = corsa.elenco[posto];
        TogliRigheDdt(stato.contesto, a, n, annoDdt, numeroDdt, livelli, accumulata);
    }
    stato.contesto.db->Execute(stato.contesto.connessione,
                               QStringLiteral("Delete from DocDaElab where Utente = ")
                                   + stato.contesto.Lit(utente, TipoTesto) + QStringLiteral(" and Programma = ")
                                   + stato.contesto.Lit(kProgramma, TipoTesto) + QStringLiteral(" and Anno = ")
                                   + stato.contesto.Lit(anno, TipoIntero) + QStringLiteral(" and NumReg = ")
                                   + stato.contesto.Lit(qlonglong(numero), TipoLungo));
    if (!CancFatturaSenzaRighe(stato.contesto, a, n))
        stato.Avviso(QStringLiteral("** PRENDERE NOTA **\r\nControllare le spese della fattura: Rif.n°%1 anno %2")
                         .arg(numero)
                         .arg(anno));
}

// The header fields the un-update needs: from the run's invoice header, or
// from the DDT's header read here. False when the header is gone.
bool LeggiProvenienza(StatoRipristino& stato, QString& ragDdt, QString& provenienza)
{
    RecDat& rs = ggGestRs();
    if (stato.Fattura()) {
        if (!stato.testataPresente) return false;
        ragDdt = rs.Value(stato.msRsTestata, QStringLiteral("FatTest.RagDDT")).toString();
        provenienza = rs.Value(stato.msRsTestata, QStringLiteral("FatTest.Provenienza")).toString();
        return true;
    }
    const QString testa = rs.Open(
        *stato.contesto.db, stato.contesto.connessione, QString(),
        QStringLiteral("Select DdtTest.*, FattDocumenti.*, Monete.* from (DdtTest LEFT JOIN Monete ON DdtTest.Moneta = "
                       "Monete.Moneta) LEFT JOIN FattDocumenti ON DdtTest.FattDocumento = FattDocumenti.FattDocumento "
                       "Where DdtTest.Anno = ")
            + stato.contesto.Lit(stato.miAnnoDoc, TipoIntero) + QStringLiteral(" and DdtTest.NumRif = ")
            + stato.contesto.Lit(qlonglong(stato.mlNumDoc), TipoLungo),
        false, RsSolaLettura);
    const bool esiste = !rs.NoRecords(testa);
    if (esiste) {
        ragDdt = rs.Value(testa, QStringLiteral("DdtTest.RagDDT")).toString();
        provenienza = rs.Value(testa, QStringLiteral("DdtTest.Provenienza")).toString();
    }
    rs.Close(testa);
    return esiste;
}

// The question of a deletion stopped at "6": "&Completa" (1), "&Riabilita"
// (2), "&Annulla" (3). "&Riabilita" is offered only for a document whole and
// given up by no existing source; otherwise the question says why and
// offers "&Completa" and "&Annulla", whose answer is given as 3.
int DomandaCancellazione(StatoRipristino& stato)
{
    const QString domanda = stato.Fattura() ? QStringLiteral("Fattura in Cancellazione\r\nCompletare la cancellazione")
                                            : QStringLiteral("Ddt in Cancellazione\r\nCompletare la cancellazione");
    const QString motivo = MotivoNonRiabilitabile(stato.contesto, stato.famiglia, static_cast<int16_t>(stato.miAnnoDoc),
                                                  static_cast<int32_t>(stato.mlNumDoc));
    if (motivo.isEmpty())
        return stato.Domanda(domanda
                                 + (stato.Fattura() ? QStringLiteral("\r\no Riabilitare la Fattura")
                                                    : QStringLiteral("\r\no Riabilitare il Ddt")),
                             {QStringLiteral("&Completa"), QStringLiteral("&Riabilita"), QStringLiteral("&Annulla")});
    const int risposta = stato.Domanda(domanda + QStringLiteral("\r\n") + motivo,
                                       {QStringLiteral("&Completa"), QStringLiteral("&Annulla")});
    return risposta == 2 ? 3 : risposta;
}

}  // namespace

void RiprEvaDDT(StatoRipristino& stato)
{
    const QString utente = stato.riga.padre.utente;
    const QString gesTaglie = stato.contesto.menu
                                  ? stato.contesto.menu->LeggiPar(QStringLiteral("Mag.GesTaglie"), QString()).toString()
                                  : QString();
    const bool livelli = HaCodice(gesTaglie, "S");
    ChiudiListaEvasione(stato, utente, stato.miAnnoDoc);

    RecDat& rs = stato.mgGestRs;
    const QString fatture = RigheCorsa(stato, utente, QStringLiteral("F"));
    if (rs.NoRecords(fatture)) {
        rs.Close(fatture);
        CancLockEvaDDT(stato, utente);
        return;
    }
    const QString ddt = RigheCorsa(stato, utente, QStringLiteral("D"));
    if (rs.NoRecords(ddt)) {
        stato.Avviso(QStringLiteral("Non ci sono più i DDT loccati che hanno generato le fatture"));
        rs.Close(ddt);
        rs.Close(fatture);
        return;
    }
    const DdtDellaCorsa corsa = LeggiDdtDellaCorsa(rs, ddt);
    try {
        for (; !rs.Eof(fatture); rs.MoveNext(fatture)) {
            TogliDdtDaFattura(stato, utente, corsa, rs.Value(fatture, QStringLiteral("Anno")).toInt(),
                              rs.Value(fatture, QStringLiteral("NumReg")).toLongLong(), livelli);
            rs.Delete(fatture);
        }
    } catch (const ErroreRuntime&) {
        rs.Close(ddt);
        rs.Close(fatture);
        throw;
    }
    rs.Close(ddt);
    rs.Close(fatture);
    CancLockEvaDDT(stato, utente);
}

void RiprDisAggDocProv(StatoRipristino& stato)
{
    const bool fattura = stato.Fattura();
    QString ragDdt;
    QString provenienza;
    if (!LeggiProvenienza(stato, ragDdt, provenienza)) {
        // Without its header the sources cannot be told: the user completes
        // the deletion of what is left; there is no document to re-enable.
        stato.Avviso(
            QStringLiteral("%1 anno %2 numero %3 non trovata: i documenti di provenienza non si possono "
                           "ripristinare")
                .arg(fattura ? QStringLiteral("La testata della fattura") : QStringLiteral("La testata del Ddt"))
                .arg(stato.miAnnoDoc)
                .arg(stato.mlNumDoc));
        RiprMovCancTest(stato, false);
        return;
    }
    QString nomeRs;
    QString messaggio;
    const QString tipo = fattura ? QStringLiteral("F") : QStringLiteral("D");
    const int esito = DisaggiornamentoProvenienza(stato.contesto, stato.famiglia)
                          .DisaggDocProvenienza(ragDdt, provenienza, static_cast<int16_t>(stato.miAnnoDoc),
                                                static_cast<int32_t>(stato.mlNumDoc), nomeRs, tipo, tipo, true,
                                                messaggio, false, true);
    if (esito == ProvenienzaBloccata || esito == ProvenienzaRinuncia) {
        stato.miEsitoPasso = 1;
        return;
    }
    RiprMovCancTest(stato, true);
}

void RiprMovCancTest(StatoRipristino& stato, bool pbContinua)
{
    const bool fattura = stato.Fattura();
    const int risposta = pbContinua ? 1 : DomandaCancellazione(stato);
    // "&Annulla", or no answer because a message was already showing: nothing changes.
    if (risposta != 1 && risposta != 2) {
        stato.miEsitoPasso = 1;
        return;
    }
    const bool letto =
        fattura ? LeggiRecLockFAT(stato, QStringLiteral("F")) : LeggiRecLockDDT(stato, QStringLiteral("D"), false);
    if (!letto) {
        stato.miEsitoPasso = 1;
        return;
    }
    stato.mbInElab = true;
    if (risposta == 2) {
        SbloccaDocumento(stato.msRsLockDoc, true);
        return;
    }
    // The header and the lock go together: a run taken up with the header
    // gone could no longer tell the document's sources from phase "D".
    if (!CompletaCancellazione(stato.contesto, stato.famiglia, static_cast<int16_t>(stato.miAnnoDoc),
                               static_cast<int32_t>(stato.mlNumDoc), &stato.msRsLockDoc))
        stato.miEsitoPasso = 1;
}
