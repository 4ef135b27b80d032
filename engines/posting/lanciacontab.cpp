// The posting run: printed invoices (or one invoice being resumed) get their
// transit entry, their transfer into the ledger or their open items, as the
// posting mode says, and end posted. Unit of atomicity: the step of one
// invoice (its transit entry, its transfer, its open items), each in one
// transaction with the phases of the invoice's LockGest row that open and
// close it; the final update and the row's deletion go in the last step's.
// The row itself is committed alone when taken, so that other workstations
// see it. An invoice thus commits only where a resume must tell two states
// apart (nothing written, each step done, posted), and a resume finishes it
// from the phase committed. The engines' own transactions inside a step are
// its savepoints: a failed one is undone alone, and the step commits the
// phase that its failure leaves. In resume mode a step whose committed
// effect is found for the invoice is not run again.

#include "engines/footer/sccalcpiedefat.h"
#include "engines/ledger/anagrafichetrasferimento.h"
#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/anno_contabile.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "platform/data/dbazienda.h"
#include "platform/data/ripristinopertransazione.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using Contab::CrLf;
using Contab::Messaggio;

namespace {

// The transit recordsets serve this many invoices before they are opened again.
constexpr long FatturePerApertura = 50;
// The invoices' rows read in one query.
constexpr size_t FatturePerPagina = 50;

}  // namespace

void scContabFat::LanciaContab(Avanzamento& progresso)
{
    // No code of the run goes on inside an engine's own transaction after a
    // failed statement but by rolling that transaction back, or under a
    // RipristinoPerIstruzione: those statements need no savepoint of their own.
    const RipristinoPerTransazione perTransazione;
    StatoRun s;
    bool avviato = false;
    m_campiCausali.clear();
    m_anagrafiche = std::make_unique<AnagraficheTrasferimento>(m_contesto);
    m_recTrasferimento = std::make_unique<RecDat>();
    m_piede.reset();
    m_anni = std::make_unique<AnniContabili>(m_contesto);
    const auto fineAnni = qScopeGuard([this] { m_anni.reset(); });
    try {
        LeggiImpostazioni();
        m_contFatt = Parametro(u"Fat.ContFatt");
        if (m_contFatt.isEmpty()) m_contFatt = QStringLiteral("N");
        m_fattCreaScad = Parametro(u"Fat.FattCreaScad");
        if (m_fattCreaScad.isEmpty()) m_fattCreaScad = QStringLiteral("N");

        s.filtroDate = QStringLiteral(" WHERE ") + QStringLiteral(" FatTest.DataDoc <=")
                       + m_contesto.Lit(otFinoAData.isValid() ? otFinoAData : QDate(1899, 12, 30), TipoData)
                       + QStringLiteral(" AND FatTest.Stato=") + m_contesto.Lit(QStringLiteral("S"), TipoTesto);
        if (!Uguale(m_contFatt, u"N") && !ControlliIniziali(s)) return;

        const QString filtro =
            obRipri
                ? QStringLiteral(" WHERE ") + QStringLiteral(" FatTest.Anno =") + m_contesto.Lit(oiAnnoFat, TipoIntero)
                      + QStringLiteral(" AND FatTest.NumRif=") + m_contesto.Lit(olNumRifFat, TipoLungo)
                : s.filtroDate;
        // Only the keys of the selection are held; the invoices' rows, with
        // what they join, are read a page at a time, so memory does not grow
        // with the number of invoices and a server is asked once a page.
        const std::vector<ChiaveFattura> fatture = ChiaviSelezione(filtro);
        if (fatture.empty()) {
            Messaggio(QStringLiteral("Non ci sono fatture da elaborare"));
            return;
        }
        const QString titolo = QStringLiteral("Contabilizzazione fatture / Generazione scadenze");
        progresso.Inizia(static_cast<long>(fatture.size()), titolo);
        avviato = true;
        long contatore = 0;
        progresso.Avanza(contatore, titolo);
        bool avanza = false;  // the page's current row is the invoice just handled
        for (size_t i = 0; i < fatture.size(); ++i) {
            if (s.abbandona) break;
            const ChiaveFattura& fattura = fatture[i];
            progresso.Avanza(++contatore);
            if (i % FatturePerPagina == 0) {
                ApriPagina(filtro, fatture, i);
                avanza = false;
            } else if (avanza) {
                m_recFat.MoveNext(m_nomeRecFat);
            }
            // Posted or changed by someone else since the selection was read:
            // its row is not in the page. A row posted after the page was read
            // is found under its lock (BloccaFattura).
            avanza = SullaFattura(fattura);
            if (!avanza) continue;
            // A resume writes one entry at most, mostly none: CreaMovPnFatt
            // opens the recordsets itself when it writes.
            if (!obRipri && contatore % FatturePerApertura == 1) ApriTransito();
            if (!ContabilizzaFattura(s)) break;
        }
    } catch (const ErroreRuntime& errore) {
        // Whatever an engine left open is undone; the invoice's journal row
        // stays at its phase, unless nothing of the invoice was written yet.
        while (m_contesto.db->LivelloTransazione(m_contesto.connessione) > 0)
            m_contesto.db->Rollback(m_contesto.connessione);
        const auto riporta = [](const ErroreRuntime& e) {
            Messaggio(QStringLiteral("Errore n°") + QString::number(UtilComuni::NumeroErrore(e.numero()))
                      + QStringLiteral(" : ") + e.descrizione());
        };
        riporta(errore);
        // The lock of an invoice of which nothing was written goes; when it
        // cannot, it stays for the recovery and the user is told why.
        try {
            if (!s.nomeLock.isEmpty() && m_faseIniziale && !obRipri) SbloccaDocumento(s.nomeLock, true);
        } catch (const ErroreRuntime& sblocco) {
            riporta(sblocco);
        }
        s.nomeLock.clear();
    }
    if (s.mancaCaus)
        Messaggio(QStringLiteral("Manca la causale per la ritenuta d'acconto: usata quella per gli acconti clienti")
                  + CrLf + QStringLiteral("Si consiglia di correggere i movimenti delle ritenute d'acconto") + CrLf
                  + QStringLiteral("e di inserire la causale nella tabella causali comuni"));
    if (s.mancaConto)
        Messaggio(QStringLiteral("Manca il conto per la ritenuta d'acconto: usata quella per gli acconti clienti")
                  + CrLf + QStringLiteral("Si consiglia di correggere i movimenti delle ritenute d'acconto") + CrLf
                  + QStringLiteral("e di inserire il conto nella tabella conti comuni"));
    if (s.nerr > 0) Messaggio(QStringLiteral("(contab. fatt.) Errori: ") + s.err);
    if (avviato) progresso.Chiudi();
    ChiudiTransito();
    m_recFat.Close(m_nomeRecFat);
    m_nomeRecFat.clear();
    if (!s.nomeLock.isEmpty() && s.nerr == 0) SbloccaDocumento(s.nomeLock, true);
    m_anagrafiche.reset();
    m_recTrasferimento.reset();
    m_piede.reset();
}

void scContabFat::ApriPagina(const QString& filtro, const std::vector<ChiaveFattura>& fatture, size_t da)
{
    const size_t a = std::min(fatture.size(), da + FatturePerPagina);
    // The numbers of each year, in the order of the keys.
    std::vector<std::pair<int16_t, QStringList>> anni;
    std::vector<std::pair<int16_t, int32_t>> documenti;
    for (size_t i = da; i < a; ++i) {
        documenti.emplace_back(fatture[i].anno, fatture[i].numRif);
        const auto anno =
            std::find_if(anni.begin(), anni.end(), [&](const auto& x) { return x.first == fatture[i].anno; });
        (anno != anni.end() ? anno->second : anni.emplace_back(fatture[i].anno, QStringList()).second)
            << m_contesto.Lit(static_cast<qlonglong>(fatture[i].numRif), TipoLungo);
    }
    QStringList chiavi;
    for (const auto& [anno, numeri] : anni)
        chiavi << QStringLiteral("(FatTest.Anno=") + m_contesto.Lit(anno, TipoIntero)
                      + QStringLiteral(" AND FatTest.NumRif IN (") + numeri.join(u',') + QStringLiteral("))");
    m_nomeRecFat =
        m_recFat.Open(*m_contesto.db, m_contesto.connessione, m_nomeRecFat,
                      SqlSelezione(filtro + QStringLiteral(" AND (") + chiavi.join(QStringLiteral(" OR ")) + u')'),
                      false, RsAggiornabile);
    // The page's footers are read with it: what the run takes of an invoice
    // is as fresh as the invoice's row.
    Piede().LeggiPagina(documenti);
}

bool scContabFat::SullaFattura(const ChiaveFattura& fattura)
{
    if (m_recFat.NoRecords(m_nomeRecFat)) return false;
    if (!m_recFat.Eof(m_nomeRecFat)
        && UtilComuni::ConvIntero(m_recFat.Value(m_nomeRecFat, QStringLiteral("FatTest.Anno"))) == fattura.anno
        && UtilComuni::ConvNumero(m_recFat.Value(m_nomeRecFat, QStringLiteral("FatTest.NumRif"))) == fattura.numRif)
        return true;
    // Rows of the same date, prefix and number may come in another order.
    return m_recFat.FindFirst(m_nomeRecFat, QStringLiteral("Anno = ") + m_contesto.Lit(fattura.anno, TipoIntero)
                                                + QStringLiteral(" AND NumRif = ")
                                                + m_contesto.Lit(static_cast<qlonglong>(fattura.numRif), TipoLungo));
}

bool scContabFat::ContabilizzaFattura(StatoRun& s)
{
    m_faseIniziale = true;
    FatturaInCorso f;
    const std::function<Seguito()> passi[] = {
        [&] { return DatiFattura(f); },
        [&] { return CausaleFattura(f); },
        [&] { return CambioFattura(f); },
        [&] { return PiedeFattura(f); },
        [&] { return BloccaFattura(s, f); },
        [&] {
            ContoIvaFattura(f);
            ValutaFattura(f);
            SpeseRateFattura(f);
            PuntoRipresa(f);
            return Seguito::Avanti;
        },
        [&] { return PassoTransito(s, f); },
        [&] { return PassoTrasferimento(s, f); },
        [&] { return PassoScadenze(s, f); },
    };
    for (const std::function<Seguito()>& passo : passi) {
        const Seguito seguito = passo();
        if (seguito != Seguito::Avanti) {
            // The step that stopped the run keeps what it wrote and the phase it reached.
            ConfermaPasso(f);
            return seguito == Seguito::ProssimaFattura;
        }
    }
    SegnaContabilizzata(s, f);
    return true;
}
