// The run of the price recalculation: the families of documents the
// selection names, read a page of documents at a time, each row priced again
// and written back.

#include "engines/footer/sccalcpiedefat.h"
#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "frame/core/tabelledocumento.h"
#include "frame/db/transazione.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "jobs/repricing/run/precaricaprezzi.h"
#include "jobs/repricing/run/precaricasconti.h"
#include "jobs/repricing/run/ricalcoloprezzi.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace {

// Documents whose rows are read at once.
constexpr qsizetype kDocumentiPerLettura = 200;

bool UgualeParametro(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void Avvisa(const QString& testo, std::optional<double> dimensione = std::nullopt)
{
    msgCom({.psLabel = testo,
            .psCom1 = QStringLiteral("&Ok"),
            .piLargForm = 80,
            .pbSuona = false,
            .piLatiForm = 600,
            .pvFontSize = dimensione,
            .piComDefault = 1});
}

// The table names of the family, as the shared routines read them; the
// traceability and e-invoice names stay as they are.
void RendiCorrente(const FamigliaDocumento& f)
{
    gsTabTesta = f.Testata;
    gsTabDett = f.Dettagli;
    gsTabLiv = f.Livelli;
    gsTabSpese = f.Spese;
    gsTabDettApp = f.DettagliApp;
    gsTabLivApp = f.LivelliApp;
    gsTabMatr = f.Matricole;
    gsTabMatrApp = f.MatricoleApp;
    gsTabNumer = f.Numerazione;
}

}  // namespace

RicalcoloPrezzi::Esito RicalcoloPrezzi::Esegui(const SelezioneRicalcolo& selezione, Avanzamento& avanzamento)
{
    m_selezione = selezione;
    m_fine = false;
    m_lettura = std::make_unique<LetturaAnagrafiche>(*m_contesto.db, m_contesto.connessione);
    Esito esito = Esito::Terminata;
    try {
        m_scoZona =
            LeggiParametro(m_contesto.menu, QStringLiteral("Ddt"), QStringLiteral("ScoZona"), QString()).toString();
        m_gesTaglie = UgualeParametro(m_contesto.menu->LeggiPar(QStringLiteral("Mag.GesTaglie"), QString()).toString(),
                                      QStringLiteral("S"));
        LeggiListinoPrincipale();
        if (selezione.ddt
            && !Passata(FamigliaDocumento::Ddt(), QStringLiteral("DDT"),
                        QStringLiteral("Non è stato trovato alcun DDT fra gli estremi di selezione"),
                        QStringLiteral("DDT"), avanzamento)) {
            esito = Esito::Interrotta;
        }
        m_rec.Close(m_rs);
        if (esito == Esito::Terminata && selezione.fatture
            && !Passata(FamigliaDocumento::Fatture(), QStringLiteral("Fat"),
                        QStringLiteral("Non è stato trovato nessuna Fattura fra gli estremi di selezione"),
                        QStringLiteral("Fatture"), avanzamento)) {
            esito = Esito::Interrotta;
        }
    } catch (const ErroreRuntime& errore) {
        m_rec.Close(m_rs);
        m_piede.reset();
        MsgErrfrm(errore);
        return Esito::Errore;
    }
    m_rec.Close(m_rs);
    m_piede.reset();
    if (esito == Esito::Terminata) Avvisa(QStringLiteral("Elaborazione terminata"), 24);
    return esito;
}

void RicalcoloPrezzi::LeggiListinoPrincipale()
{
    m_listinoPrinc = m_contesto.menu->LeggiPar(QStringLiteral("Mag.ListinoPrincipale"), QString()).toString();
    m_rs = m_rec.Open(*m_contesto.db, m_contesto.connessione, QString(),
                      QStringLiteral("SELECT Ivato, Sconto, ScoSomSost FROM Listini WHERE Listini.Listino = ")
                          + m_contesto.Lit(m_listinoPrinc, TipoTesto),
                      false, RsSolaLettura);
    if (m_rec.NoRecords(m_rs)) {
        m_ivatoPrinc = QStringLiteral("N");
        m_scontoPrinc.clear();
        m_scoSomSostPrinc = QStringLiteral("M");
    } else {
        m_ivatoPrinc = Testo(QStringLiteral("Ivato"));
        m_scontoPrinc = Testo(QStringLiteral("Sconto"));
        m_scoSomSostPrinc = Testo(QStringLiteral("ScoSomSost"));
    }
    m_rec.Close(m_rs);
}

bool RicalcoloPrezzi::Passata(const FamigliaDocumento& famiglia, const QString& tipo, const QString& nessunRecord,
                              const QString& caption, Avanzamento& avanzamento)
{
    m_famiglia = famiglia;
    RendiCorrente(famiglia);
    m_rigaDecisa.clear();
    m_piede = std::make_unique<scCalcPiedeFat>(m_contesto);
    m_piede->ImpostaTabelle(famiglia);
    m_piede->obErrNoDett = false;
    m_righeRinviate = m_contesto.db->DialettoConn(m_contesto.connessione) != Dialetto::Sqlite;
    // The documents of the selection first; their rows are then read a batch
    // of documents at a time, so that a large run holds one batch in memory.
    QList<std::pair<int16_t, int32_t>> documenti;
    long record = 0;
    m_rs = m_rec.Open(*m_contesto.db, m_contesto.connessione, QString(),
                      CreaDocumentiSelezione(m_contesto, famiglia.Testata, famiglia.Dettagli, famiglia.Livelli, tipo,
                                             m_selezione, m_gesTaglie),
                      false, RsSolaLettura);
    for (; !m_rec.Eof(m_rs); m_rec.MoveNext(m_rs)) {
        documenti.append(
            {int16_t(UtilComuni::ConvIntero(Val(T(".Anno")))), int32_t(UtilComuni::ConvNumero(Val(T(".NumRif"))))});
        record += UtilComuni::ConvNumero(Val(QStringLiteral("Righe")));
    }
    m_rec.Close(m_rs);
    if (documenti.isEmpty()) {
        Avvisa(nessunRecord);
        return true;
    }
    m_posizione = Posizione{.famiglia = caption};
    avanzamento.Inizia(record, caption);
    // The progress of the pass closes with it, however it ends.
    const std::unique_ptr<Avanzamento, void (*)(Avanzamento*)> chiusura(&avanzamento,
                                                                        [](Avanzamento* a) { a->Chiudi(); });
    long posizione = 0;
    for (qsizetype primo = 0; primo < documenti.size(); primo += kDocumentiPerLettura) {
        const auto& da = documenti[primo];
        const auto& a = documenti[std::min(primo + kDocumentiPerLettura, documenti.size()) - 1];
        m_rs = m_rec.Open(
            *m_contesto.db, m_contesto.connessione, QString(),
            CreaSelezione(m_contesto, famiglia.Testata, famiglia.Dettagli, famiglia.Livelli, tipo, m_selezione,
                          m_gesTaglie,
                          CondizioneDocumenti(m_contesto, famiglia.Testata, da.first, da.second, a.first, a.second)),
            false, RsAggiornabile);
        PreparaPagina(documenti.mid(primo, kDocumentiPerLettura));
        while (!m_rec.Eof(m_rs)) {
            Documento(avanzamento, posizione);
            if (m_fine) return false;
        }
        m_rec.Close(m_rs);
    }
    return true;
}

void RicalcoloPrezzi::PreparaPagina(const QList<std::pair<int16_t, int32_t>>& documenti)
{
    // On SQLite a lookup costs no round trip: reading the page's lookups
    // beforehand would only build each of them twice.
    if (m_rec.NoRecords(m_rs) || m_contesto.db->DialettoConn(m_contesto.connessione) == Dialetto::Sqlite) return;
    // The run writes the header columns of the price list, the shipping
    // address and the totals, none of which the footer reads, and the lines,
    // which it reads per document after they are written.
    m_piede->LeggiPagina({documenti.cbegin(), documenti.cend()}, scCalcPiedeFat::PartiPagina::SenzaDettagli);
    QList<RigaSconti> righe;
    QList<RichiestaPrezzo> prezzi;
    for (; !m_rec.Eof(m_rs); m_rec.MoveNext(m_rs)) {
        try {
            righe.append({ChiaviDellaRiga(), QuantitaDellaRiga()});
            prezzi.append(ListinoDelDocumento() ? RichiestaDellaRiga(Testo(QStringLiteral("Listini.Listino")),
                                                                     Testo(QStringLiteral("Listini.Ivato")))
                                                : RichiestaDellaRiga(m_listinoPrinc, m_ivatoPrinc));
        } catch (const ErroreRuntime&) {
            // A record whose values cannot be read is left to its own steps, which report it.
        }
    }
    m_rec.MoveFirst(m_rs);
    PrecaricaPrezzi(m_contesto, *m_lettura, prezzi);
    const bool scontoQta = !UgualeParametro(
        m_contesto.menu->LeggiPar(QStringLiteral("Fat.ScontoQta"), QString()).toString(), QStringLiteral("N"));
    PrecaricaSconti(m_contesto, *m_lettura, righe, scontoQta);
}

void RicalcoloPrezzi::Documento(Avanzamento& avanzamento, long& posizione)
{
    const int anno = UtilComuni::ConvIntero(Val(T(".Anno")));
    const long numRif = UtilComuni::ConvNumero(Val(T(".NumRif")));
    Transazione documento(m_contesto);
    m_righeInSospeso.clear();
    m_listinoInSospeso.clear();
    m_gruppoAperto = false;
    // The level rows of a main row being priced, with the main row: ends before the document does.
    std::optional<Transazione> gruppo;
    AggListino();
    while (!m_rec.Eof(m_rs) && UtilComuni::ConvIntero(Val(T(".Anno"))) == anno
           && UtilComuni::ConvNumero(Val(T(".NumRif"))) == numRif) {
        Record(avanzamento, ++posizione, gruppo);
        if (m_fine) return;
        m_rec.MoveNext(m_rs);
    }
    if (m_rec.Eof(m_rs))
        m_rec.MoveLast(m_rs);
    else
        m_rec.MovePrevious(m_rs);
    // The footer reads the document's rows as they are now.
    ScriviDocumento();
    m_rec.Edit(m_rs);
    if (AggPiede())
        m_rec.Update(m_rs);
    else
        m_rec.CancelUpdate(m_rs);
    documento.Conferma();
    m_rec.MoveNext(m_rs);
}

void RicalcoloPrezzi::Record(Avanzamento& avanzamento, long posizione, std::optional<Transazione>& gruppo)
{
    m_posizione.anno = UtilComuni::ConvIntero(Val(T(".Anno")));
    m_posizione.numRif = UtilComuni::ConvNumero(Val(T(".NumRif")));
    m_posizione.rigDet = UtilComuni::ConvNumero(Val(D(".RigDet")));
    avanzamento.Avanza(posizione, QStringLiteral("Anno: %1  Numero: %2  Riga: %3")
                                      .arg(m_posizione.anno)
                                      .arg(m_posizione.numRif)
                                      .arg(m_posizione.rigDet));
    QCoreApplication::processEvents();
    if (gbChiusuraInCorso || avanzamento.InterruzioneRichiesta()) {
        m_fine = true;
        return;
    }
    if (!RigaDaRicalcolare()) return;

    // The level rows of a main row are written first, then the main row is
    // summed from them, once after the last: a failure of the main row rolls
    // them all back with it.
    const bool livello = RecordDiLivello();
    if (livello && !m_gruppoAperto) {
        m_gruppoAperto = true;
        // On a server the group's changes wait in memory until its main row
        // is summed and are then written in one statement, whole or not at
        // all: no savepoint of its own.
        if (!m_righeRinviate) gruppo.emplace(m_contesto);
        m_inizioGruppo = m_righeInSospeso.size();
        m_gruppoScritto = false;
        m_dettaglioGruppo.clear();
    }
    const bool scritto = PrezzaRecord(livello);
    if (!livello) return;
    if (scritto) {
        m_gruppoScritto = true;
        m_dettaglioGruppo = m_dettaglioInSospeso;
    }
    if (!UltimoDelGruppo()) return;
    m_dettaglioInSospeso = m_dettaglioGruppo;
    const bool principale =
        m_gruppoScritto
        && aggRigaPrinc(UtilComuni::ConvIntero(Val(D(".Anno"))), UtilComuni::ConvNumero(Val(D(".NumRif"))),
                        UtilComuni::ConvNumero(Val(D(".RigLiv"))));
    if (!m_righeRinviate) {
        if (principale) gruppo->Conferma();
    } else if (principale) {
        ScriviGruppo();
    } else {
        m_righeInSospeso.resize(m_inizioGruppo);
    }
    gruppo.reset();
    m_gruppoAperto = false;
}

void RicalcoloPrezzi::ScriviDocumento()
{
    const QList<ScritturaRinviata> listino = std::exchange(m_listinoInSospeso, {});
    if (listino.isEmpty()) {
        ScriviRigheInSospeso();
        return;
    }
    const QList<ScritturaRinviata> righe = std::exchange(m_righeInSospeso, {});
    try {
        EseguiScrittureRinviate(*m_contesto.db, m_contesto.connessione, listino + righe);
        return;
    } catch (const ErroreRuntime&) {
        // The statement is taken back whole. Written again one part at a
        // time: a header that cannot take its list is reported and the
        // document goes on, a row that cannot be written ends the run.
    }
    try {
        EseguiScrittureRinviate(*m_contesto.db, m_contesto.connessione, listino);
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
    }
    EseguiScrittureRinviate(*m_contesto.db, m_contesto.connessione, righe);
}

void RicalcoloPrezzi::ScriviGruppo()
{
    const QList<ScritturaRinviata> livelli = m_righeInSospeso.mid(m_inizioGruppo, m_inizioPrincipale - m_inizioGruppo);
    const QList<ScritturaRinviata> principale = m_righeInSospeso.mid(m_inizioPrincipale);
    try {
        ScriviRigheInSospeso(m_inizioGruppo);
        return;
    } catch (const ErroreRuntime&) {
        // The statement is taken back whole. Written again one part at a
        // time, as on SQLite: a level row that cannot be written ends the
        // run, a main row that cannot be written leaves its group as it was.
    }
    Transazione gruppo(m_contesto);
    EseguiScrittureRinviate(*m_contesto.db, m_contesto.connessione, livelli);
    try {
        EseguiScrittureRinviate(*m_contesto.db, m_contesto.connessione, principale);
        gruppo.Conferma();
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
    }
}

bool RicalcoloPrezzi::PrezzaRecord(bool livello)
{
    m_livelloInCorso = livello;
    m_dettaglioInSospeso.clear();
    if (!CercaPrezzo()) return false;
    m_rec.Edit(m_rs);
    if (!LeggiSconti()) {
        m_rec.CancelUpdate(m_rs);
        return false;
    }
    const bool promozione =
        UgualeParametro(m_tipoPrezzo, QStringLiteral("P")) || UgualeParametro(m_tipoPrezzo, QStringLiteral("Q"));
    ScriviDettaglio(D(".Promozione"), promozione ? QStringLiteral("S") : QStringLiteral("N"));
    Scrivi(livello ? L(".ValUnitario") : D(".ValUnitario"), m_valUnitario);
    if (!CalcDaUnitario()) {
        m_rec.CancelUpdate(m_rs);
        return false;
    }
    AggiornaRecord();
    return true;
}

void RicalcoloPrezzi::ScriviRigheInSospeso(qsizetype da)
{
    if (da >= m_righeInSospeso.size()) return;
    const QList<ScritturaRinviata> scritture = m_righeInSospeso.mid(da);
    m_righeInSospeso.resize(da);
    EseguiScrittureRinviate(*m_contesto.db, m_contesto.connessione, scritture);
}

bool RicalcoloPrezzi::UltimoDelGruppo()
{
    const auto riga = [this] { return Testo(D(".Anno")) + u'/' + Testo(D(".NumRif")) + u'/' + Testo(D(".RigDet")); };
    const QString questa = riga();
    m_rec.MoveNext(m_rs);
    const bool ultimo = m_rec.Eof(m_rs) || !RecordDiLivello() || riga() != questa;
    if (m_rec.Eof(m_rs))
        m_rec.MoveLast(m_rs);
    else
        m_rec.MovePrevious(m_rs);
    return ultimo;
}

bool RicalcoloPrezzi::RigaDaRicalcolare()
{
    if (!m_selezione.soloDetVuoti) return true;
    const QString chiave = Testo(D(".Anno")) + u'/' + Testo(D(".NumRif")) + u'/' + Testo(D(".RigDet"));
    if (chiave != m_rigaDecisa) {
        m_rigaDecisa = chiave;
        const QVariant valore = ValNull(D(".ValTotale"));
        m_rigaDaRicalcolare =
            valore.isValid() && !valore.isNull() && !UtilComuni::Vuoto(valore) && UtilComuni::ConvDouble(valore) == 0;
    }
    return m_rigaDaRicalcolare;
}
