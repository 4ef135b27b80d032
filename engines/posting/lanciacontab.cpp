// The posting run: printed invoices (or one invoice being resumed) get their
// transit entry, their transfer into the ledger or their open items, as the
// posting mode says, and end posted. Unit of atomicity: the step of one
// invoice (its transit entry, one transferred registration, its open items),
// each in the transaction of the engine that writes it; between the steps
// the invoice's LockGest row records the phase reached, so that a resume
// finishes the invoice. In resume mode a step whose committed effect is
// found for the invoice is not run again.

#include "engines/footer/sccalcpiedefat.h"
#include "engines/ledger/contabmovpn.h"
#include "engines/ledger/convpiedevaluta.h"
#include "engines/ledger/creascadenze.h"
#include "engines/posting/impianto.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/anno_contabile.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/config/configurazione.h"
#include "frame/core/famigliadocumento.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "frame/messages/msgcom.h"
#include "platform/data/dbazienda.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <memory>
#include <vector>

namespace {

const QString CrLf = QStringLiteral("\r\n");
// The transit recordsets serve this many invoices before they are opened again.
constexpr long FatturePerApertura = 50;

void Messaggio(const QString& testo)
{
    msgCom({.psLabel = testo});
}

}  // namespace

// What the run keeps for the whole call.
struct scContabFat::StatoRun {
    int nerr = 0;
    QString err;
    bool mancaCaus = false, mancaConto = false;
    bool passoEseguito = false;
    bool abbandona = false;
    QString nomeLock;
    QString filtroDate;
};

// The registrations of one invoice found in the transit tables or in the ledger.
struct scContabFat::Tracce {
    bool transito = false;    // a transit registration of the invoice remains
    bool registrata = false;  // a transit or ledger registration exists
    long numRegTransito = 0;  // the main registration still in transit
    int annoCont = 0;         // the main registration in the ledger
    long numCont = 0;
};

scContabFat::Tracce scContabFat::CercaTracce(int16_t anno, int32_t numRif)
{
    Tracce t;
    const QString dove = QStringLiteral(" WHERE AnnoFat = ") + Sql(anno, TipoIntero)
                         + QStringLiteral(" AND NumRifFat = ") + Sql(numRif, TipoLungo);
    RecDat rs;
    QString nome = rs.Open(*m_azienda.db, m_azienda.connessione, QString(),
                           QStringLiteral("SELECT NumReg, IvaPerCassa FROM MovPnTesFatt") + dove, false, RsSolaLettura);
    t.transito = !rs.NoRecords(nome);
    for (; !rs.Eof(nome); rs.MoveNext(nome))
        if (!rs.ValueNull(nome, QStringLiteral("IvaPerCassa")).isNull())
            t.numRegTransito = UtilComuni::ConvNumero(rs.Value(nome, QStringLiteral("NumReg")));
    rs.Close(nome);
    nome = rs.Open(*m_azienda.db, m_azienda.connessione, QString(),
                   QStringLiteral("SELECT Anno, NumReg, IvaPerCassa FROM MovPnTes") + dove, false, RsSolaLettura);
    t.registrata = t.transito || !rs.NoRecords(nome);
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        if (rs.ValueNull(nome, QStringLiteral("IvaPerCassa")).isNull()) continue;
        t.annoCont = UtilComuni::ConvIntero(rs.Value(nome, QStringLiteral("Anno")));
        t.numCont = UtilComuni::ConvNumero(rs.Value(nome, QStringLiteral("NumReg")));
    }
    rs.Close(nome);
    return t;
}

bool scContabFat::EsistonoScadenze(int annoCont)
{
    RecDat rs;
    const QString nome =
        rs.Open(*m_azienda.db, m_azienda.connessione, QString(),
                QStringLiteral("SELECT COUNT(*) AS Quante FROM Scadenze WHERE AnnoReg = ") + Sql(annoCont, TipoIntero)
                    + QStringLiteral(" AND PreProt = ") + Sql(Campo(QStringLiteral("PreDoc")), TipoTesto)
                    + QStringLiteral(" AND NumProt = ") + Sql(Campo(QStringLiteral("NumDoc")), TipoLungo)
                    + QStringLiteral(" AND DataProt = ") + Sql(Campo(QStringLiteral("DataDoc")), TipoData)
                    + QStringLiteral(" AND Tipo = ") + Sql(QStringLiteral("3"), TipoTesto),
                false, RsSolaLettura);
    const bool esistono = UtilComuni::ConvNumero(rs.Value(nome, QStringLiteral("Quante"))) > 0;
    rs.Close(nome);
    return esistono;
}

bool scContabFat::DaContabilizzare(int16_t anno, int32_t numRif)
{
    RecDat rs;
    const QString nome = rs.Open(*m_azienda.db, m_azienda.connessione, QString(),
                                 QStringLiteral("SELECT Stato FROM FatTest WHERE Anno = ") + Sql(anno, TipoIntero)
                                     + QStringLiteral(" AND NumRif = ") + Sql(numRif, TipoLungo),
                                 false, RsSolaLettura);
    const bool stampata = !rs.NoRecords(nome) && Uguale(rs.Value(nome, QStringLiteral("Stato")).toString(), u"S");
    rs.Close(nome);
    return stampata;
}

bool scContabFat::ControlliIniziali(StatoRun& s)
{
    const auto elenco = [this](const QString& sql, const QString& intestazione, const QString& campo) {
        const QString nome = m_recFat.Open(*m_azienda.db, m_azienda.connessione, QString(), sql, false, RsSolaLettura);
        QString testo;
        if (!m_recFat.NoRecords(nome)) {
            testo = intestazione + CrLf;
            for (; !m_recFat.Eof(nome); m_recFat.MoveNext(nome)) testo += m_recFat.Value(nome, campo).toString() + CrLf;
        }
        m_recFat.Close(nome);
        return testo;
    };
    QString testo;
    {
        const QString nome =
            m_recFat.Open(*m_azienda.db, m_azienda.connessione, QString(),
                          QStringLiteral("Select TaBolli.*") + QStringLiteral(" FROM TaBolli"), false, RsSolaLettura);
        if (!m_recFat.NoRecords(nome)) {
            const auto vuoto = [&](const char16_t* c) {
                return UtilComuni::Vuoto(m_recFat.Value(nome, QString::fromUtf16(c)));
            };
            if (vuoto(u"TaBolli.CodEseBollo"))
                testo = QStringLiteral("Tabella Bolli: Manca codice esenzione per bolli");
            if (vuoto(u"TaBolli.GruppoBol") || vuoto(u"TaBolli.MastroBol") || vuoto(u"TaBolli.ContoBol")) {
                testo = testo.isEmpty() ? QStringLiteral("Tabella Bolli: Manca ") : testo + QStringLiteral(" e ");
                testo += QStringLiteral(" conto bolli");
            }
        }
        m_recFat.Close(nome);
    }
    if (testo.isEmpty())
        testo = elenco(
            QStringLiteral("SELECT Spese.Spesa from Spese where (Spese.Gruppo is null) or length(Spese.Gruppo)=0"),
            QStringLiteral("ATTENZIONE inserire nei seguenti codici spese il conti per la contabilizzazione."),
            QStringLiteral("Spese.Spesa"));
    if (testo.isEmpty())
        testo = elenco(
            QStringLiteral("SELECT FattDocumenti.*") + QStringLiteral(" FROM")
                + QStringLiteral(" ((FatTest LEFT JOIN FattDocumenti")
                + QStringLiteral(" ON FatTest.FattDocumento = FattDocumenti.FattDocumento)")
                + QStringLiteral(" LEFT JOIN Causali") + QStringLiteral(" ON FattDocumenti.Causale = Causali.Causale)")
                + QStringLiteral(" LEFT JOIN Causali as CausaliSosp")
                + QStringLiteral(" ON FattDocumenti.CausaleSosp = CausaliSosp.Causale") + s.filtroDate
                + QStringLiteral(" and ((not(FattDocumenti.Causale is null) ")
                + QStringLiteral(" and Causali.Causale is null AND FattDocumenti.Causale<>")
                + Sql(QStringLiteral("$$"), TipoTesto) + QStringLiteral(")")
                + QStringLiteral(" or (not(FattDocumenti.CausaleSosp is null)")
                + QStringLiteral(" and CausaliSosp.Causale is null AND FattDocumenti.CausaleSosp<>")
                + Sql(QStringLiteral("$$"), TipoTesto) + QStringLiteral("))"),
            QStringLiteral(
                "ATTENZIONE i seguenti tipi documento di fatturazione hanno il codice causale o causale sospesa "
                "non presente nella tabella causali della contabilità:"),
            QStringLiteral("FattDocumenti.FattDocumento"));
    if (testo.isEmpty())
        testo = elenco(
            QStringLiteral("SELECT FatSpese.*") + QStringLiteral(" FROM")
                + QStringLiteral(" ((FatTest LEFT JOIN FatSpese") + QStringLiteral(" ON FatTest.Anno = FatSpese.Anno")
                + QStringLiteral(" AND FatTest.NumRif = FatSpese.NumRif)") + QStringLiteral(" LEFT JOIN Spese")
                + QStringLiteral(" ON FatSpese.Spesa = Spese.Spesa)") + s.filtroDate
                + QStringLiteral(" and (not(FatSpese.Spesa is null) ") + QStringLiteral(" and Spese.Spesa is null )"),
            QStringLiteral("ATTENZIONE le seguenti spese risultano inesistenti:"), QStringLiteral("FatSpese.Spesa"));
    if (testo.isEmpty()) return true;
    Messaggio(testo);
    return false;
}

void scContabFat::LanciaContab(Avanzamento& progresso)
{
    StatoRun s;
    const auto parametro = [this](const char16_t* chiave) {
        return m_azienda.menu->LeggiPar(QString::fromUtf16(chiave), QString()).toString();
    };
    bool avviato = false;
    m_campiCausali.clear();
    try {
        LeggiImpostazioni();
        m_contFatt = parametro(u"Fat.ContFatt");
        if (m_contFatt.isEmpty()) m_contFatt = QStringLiteral("N");
        m_fattCreaScad = parametro(u"Fat.FattCreaScad");
        if (m_fattCreaScad.isEmpty()) m_fattCreaScad = QStringLiteral("N");

        s.filtroDate = QStringLiteral(" WHERE ") + QStringLiteral(" FatTest.DataDoc <=")
                       + Sql(otFinoAData.isValid() ? otFinoAData : QDate(1899, 12, 30), TipoData)
                       + QStringLiteral(" AND FatTest.Stato=") + Sql(QStringLiteral("S"), TipoTesto);
        if (!Uguale(m_contFatt, u"N") && !ControlliIniziali(s)) return;

        const QString filtro = obRipri ? QStringLiteral(" WHERE ") + QStringLiteral(" FatTest.Anno =")
                                             + Sql(oiAnnoFat, TipoIntero) + QStringLiteral(" AND FatTest.NumRif=")
                                             + Sql(olNumRifFat, TipoLungo)
                                       : s.filtroDate;
        // Only the keys of the selection are held; each invoice's row, with
        // what it joins, is read when its turn comes, so memory does not grow
        // with the number of invoices.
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
        for (const ChiaveFattura& fattura : fatture) {
            if (s.abbandona) break;
            progresso.Avanza(++contatore);
            m_nomeRecFat =
                m_recFat.Open(*m_azienda.db, m_azienda.connessione, m_nomeRecFat,
                              SqlSelezione(filtro + QStringLiteral(" AND FatTest.Anno=") + Sql(fattura.anno, TipoIntero)
                                           + QStringLiteral(" AND FatTest.NumRif=")
                                           + Sql(static_cast<qlonglong>(fattura.numRif), TipoLungo)),
                              false, RsAggiornabile);
            // Posted or changed by someone else since the selection was read.
            if (m_recFat.NoRecords(m_nomeRecFat)) continue;
            if (contatore % FatturePerApertura == 1) ApriTransito();
            if (!ContabilizzaFattura(s)) break;
        }
    } catch (const ErroreRuntime& errore) {
        // Whatever an engine left open is undone; the invoice's journal row
        // stays at its phase, unless nothing of the invoice was written yet.
        while (m_azienda.db->LivelloTransazione(m_azienda.connessione) > 0)
            m_azienda.db->Rollback(m_azienda.connessione);
        Messaggio(QStringLiteral("Errore n°") + QString::number(UtilComuni::NumeroErrore(errore.numero()))
                  + QStringLiteral(" : ") + errore.descrizione());
        if (!s.nomeLock.isEmpty() && m_faseIniziale && !obRipri) SbloccaDocumento(s.nomeLock, true);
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
}

bool scContabFat::ContabilizzaFattura(StatoRun& s)
{
    const auto parametro = [this](const QString& chiave) {
        return m_azienda.menu->LeggiPar(chiave, QString()).toString();
    };
    m_faseIniziale = true;
    if (Uguale(Testo(QStringLiteral("FattDocumenti.Causale")), u"$$")) return true;
    const int16_t anno = UtilComuni::ConvIntero(Campo(QStringLiteral("FatTest.Anno")));
    const int32_t numRif = UtilComuni::ConvNumero(Campo(QStringLiteral("FatTest.NumRif")));
    const QDate dataDoc = UtilComuni::ConvData(Campo(QStringLiteral("DataDoc")));
    const QString riferimento = QStringLiteral(" rif.") + QString::number(anno) + u'/' + QString::number(numRif);
    int annoCont = 0;
    if (LeggiAnnoContabile(m_azienda, dataDoc, annoCont) != AnnoContabileAperto) {
        Messaggio(QStringLiteral("Data fattura non valida: ") + dataDoc.toString(QStringLiteral("dd/MM/yyyy"))
                  + riferimento);
        return true;
    }

    // The causal. Open items alone (mode "N") need none and carry none; they
    // only follow the split payment of the invoice's causal, when it has one.
    const bool positivo = Uguale(Testo(QStringLiteral("fattdocumenti.segno")), u"+");
    const bool sospesa = Uguale(Testo(QStringLiteral("FatTest.IvaSosp")), u"S");
    const bool soloScadenze = Uguale(m_fattCreaScad, u"S") && Uguale(m_contFatt, u"N");
    QString causaleFattura =
        Testo(sospesa ? QStringLiteral("FattDocumenti.CausaleSosp") : QStringLiteral("FattDocumenti.Causale"));
    if (causaleFattura.isEmpty())
        causaleFattura =
            parametro(sospesa ? (positivo ? QStringLiteral("CauCon.CausFattSosp") : QStringLiteral("CauCon.CausNCSosp"))
                              : (positivo ? QStringLiteral("CauCon.CausFatt") : QStringLiteral("CauCon.CausNC")));
    const QString causale = soloScadenze ? QString() : causaleFattura;
    if (!soloScadenze && causale.trimmed().isEmpty()) {
        if (sospesa)
            Messaggio(QStringLiteral("Tipo doc.Fattura con causale contabile iva diff.mancante:")
                      + dataDoc.toString(QStringLiteral("dd/MM/yyyy")) + riferimento);
        return true;
    }

    // A foreign invoice without its rate would be posted unconverted.
    const QString moneta = Testo(QStringLiteral("Monete.Moneta"));
    const double cambio = UtilComuni::ConvDouble(Campo(QStringLiteral("FatTest.Cambio")));
    if (!Uguale(moneta, gsMonetaDitta) && cambio == 0) {
        Messaggio(QStringLiteral("Fattura in ") + moneta + QStringLiteral(" senza cambio, non contabilizzata:")
                  + riferimento);
        return true;
    }

    // The footer.
    auto documento = std::make_unique<scCalcPiedeFat>(m_azienda);
    documento->ImpostaTabelle(FamigliaDocumento::Fatture());
    documento->CalcPiedeFat(anno, numRif, false, -1);
    if (documento->oiNumErrori > 0) {
        Messaggio(QStringLiteral("Errori nel calcolo piede della fattura: ") + CrLf + documento->osErrori);
        return false;
    }

    // The lock.
    Blocco blocco{.stato = FasiContab::Bloccata,
                  .tipo = QStringLiteral("F"),
                  .anno = anno,
                  .numReg = numRif,
                  .nomeRs = s.nomeLock,
                  .descrizione = QStringLiteral("La fattura "),
                  .gestione = QStringLiteral("4"),
                  .soloControllo = obRipri};
    for (;;) {
        const int esito = BloccaDocumento(m_azienda, blocco);
        s.nomeLock = blocco.nomeRs;
        if (esito == BloccoPreso) break;
        if (obRipri) return false;
        if (esito == BloccoInUso || esito == BloccoDuplicato) {
            if (msgCom({.psLabel = QStringLiteral("Fattura in uso da ") + blocco.utente,
                        .psCom1 = QStringLiteral("Riprova"),
                        .pvCom2 = QStringLiteral("Esci")})
                == 1)
                continue;
        } else {
            const UltimoErroreBlocco errore = UltimoErroreDiBlocco();
            Messaggio(QStringLiteral("Errore n°") + QString::number(UtilComuni::NumeroErrore(errore.numero))
                      + QStringLiteral(" Fattura n.rif ") + QString::number(numRif) + QStringLiteral(" anno ")
                      + QString::number(anno) + QStringLiteral(" errore nel loccaggio della testata fattura: ")
                      + errore.testo);
        }
        s.abbandona = true;
        ++s.nerr;
        s.nomeLock.clear();
        return false;
    }
    // The selection was read when the run started: another workstation may
    // have posted the invoice since, and released it just now.
    if (!obRipri && !DaContabilizzare(anno, numRif)) {
        SbloccaDocumento(s.nomeLock, true);
        s.nomeLock.clear();
        return true;
    }
    // Between the steps the invoice's journal row takes the phase of the step
    // about to run or just run. A phase not written stops the invoice with
    // an error line, its row keeping the last phase written.
    const auto scritta = [&](const RisultatoFase& fase) {
        if (fase.Scritta()) {
            m_faseIniziale = false;
            return true;
        }
        if (!s.err.isEmpty()) s.err += CrLf;
        s.err += QStringLiteral("Fattura n.rif ") + QString::number(numRif) + QStringLiteral(" anno ")
                 + QString::number(anno) + QStringLiteral(": ") + fase.Motivo();
        ++s.nerr;
        return false;
    };

    // The causal's fields and the VAT account.
    CampiCausale c = LeggiCausale(causaleFattura);
    if (soloScadenze) {
        CampiCausale soloSplit;
        soloSplit.IvaGruppo = c.IvaGruppo;
        soloSplit.IvaMastro = c.IvaMastro;
        soloSplit.IvaConto = c.IvaConto;
        soloSplit.SplitPay = c.SplitPay;
        c = soloSplit;
    }
    QString ivaGruppo = c.IvaGruppo, ivaMastro = c.IvaMastro, ivaConto = c.IvaConto;
    if (ivaGruppo.isEmpty() && m_splitPay) {
        ivaGruppo = parametro(QStringLiteral("CauCon.GruppoIvaSplit"));
        ivaMastro = parametro(QStringLiteral("CauCon.MastroIvaSplit"));
        ivaConto = parametro(QStringLiteral("CauCon.ContoIvaSplit"));
    }
    if (ivaGruppo.isEmpty()) {
        const QString tipo = sospesa ? QStringLiteral("IvaSosC") : QStringLiteral("IvaVen");
        ivaGruppo = parametro(QStringLiteral("CauCon.Gruppo") + tipo);
        ivaMastro = parametro(QStringLiteral("CauCon.Mastro") + tipo);
        ivaConto = parametro(QStringLiteral("CauCon.Conto") + tipo);
        if (!sospesa) m_splitPay = false;
    }

    // The currency.
    scCalcPiedeFat destinazione(m_azienda);
    scCalcPiedeFat* convertito = &destinazione;
    double diffCambi = 0;
    ConvPiedeValuta(m_azienda, *documento, convertito, moneta, cambio, Testo(QStringLiteral("Monete.Operatore")),
                    diffCambi);
    const bool inValuta = Uguale(c.InValuta, u"S");
    // The footer in the registration's currency.
    scCalcPiedeFat& piedeReg = inValuta ? *documento : *convertito;
    const QString monetaReg = inValuta ? moneta : gsMonetaDitta;
    const double cambioReg = inValuta ? cambio : 1.0;
    const int decimali = inValuta ? UtilComuni::ConvIntero(Campo(QStringLiteral("Monete.NumDec"))) : giDecImportiDitta;
    const QString operatore = inValuta ? Testo(QStringLiteral("Monete.Operatore")) : QString();

    // Charges per instalment.
    QList<double> speseScad{0.0, 0.0};
    int tipoSpese = 0;
    const int numeroSpese = piedeReg.oiSpeseScadNum();
    if (numeroSpese >= 1) {
        tipoSpese = 2;
        speseScad = QList<double>(numeroSpese + 1, 0.0);
        for (int i = 1; i <= numeroSpese; ++i) speseScad[i] = piedeReg.odSpeseScad(static_cast<int16_t>(i));
    }

    // What an interrupted run has already committed for this invoice.
    const bool ripresa = obRipri;
    const Tracce tracce = ripresa ? CercaTracce(anno, numRif) : Tracce{};
    const bool daInizio =
        !ripresa || (osRiprendiDa != u"1" && osRiprendiDa != u"3" && osRiprendiDa != u"5" && osRiprendiDa != u"6");
    const auto dovuto = [&](const char16_t* passo) { return daInizio || osRiprendiDa == passo || s.passoEseguito; };
    long numReg = 0;
    int annoReg = 0;
    long numCont = 0;
    if (tracce.numRegTransito != 0) numReg = -tracce.numRegTransito;
    if (tracce.numCont != 0) {
        annoReg = tracce.annoCont;
        numCont = numReg = tracce.numCont;
    }

    // Step A: the transit entry.
    if (!Uguale(m_contFatt, u"N") && dovuto(u"1")) {
        if (ripresa && tracce.registrata) {
            s.passoEseguito = true;
        } else {
            if (!scritta(AvanzaFase(m_azienda, s.nomeLock, FasiContab::Transito))) return false;
            int32_t numRegPrinc = 0;
            CreaMovPnFatt(*convertito, piedeReg, causale, c.InValuta, monetaReg, cambioReg, moneta, cambio, diffCambi,
                          ivaGruppo, ivaMastro, ivaConto, s.err, s.nerr, s.mancaCaus, s.mancaConto, c.NotaVar,
                          m_splitPay, false, &numRegPrinc);
            numReg = -static_cast<long>(numRegPrinc);
            if (!scritta(AvanzaFase(m_azienda, s.nomeLock, FasiContab::TransitoScritto))) return false;
            s.passoEseguito = true;
        }
    }
    if (s.nerr > 0) return false;

    // Step B: the transfer into the ledger.
    if (Uguale(m_contFatt, u"D") && dovuto(u"3")) {
        const bool daTrasferire = !ripresa || CercaTracce(anno, numRif).transito;
        if (daTrasferire) {
            if (!scritta(AvanzaFase(m_azienda, s.nomeLock, FasiContab::Trasferimento))) return false;
            ArgContabMovPn a;
            a.piAnno = annoCont;
            a.psNotaVar = c.NotaVar;
            a.pbCopiaOrig = m_copiaOrigInDoc ? -1 : 0;
            a.piTipoSpese = tipoSpese;
            a.pvSpeseScad = speseScad;
            a.psErr = s.err;
            ContabMovPn(m_azienda, a);
            s.err = a.psErr;
            s.nerr += a.piNerr;
            if (s.nerr == 0 && !scritta(AvanzaFase(m_azienda, s.nomeLock, FasiContab::Trasferita))) return false;
        }
        s.passoEseguito = true;
        // The invoice's own main registration, whichever registrations the transfer moved.
        const Tracce dopo = CercaTracce(anno, numRif);
        annoReg = dopo.annoCont;
        numCont = numReg = dopo.numCont;
    }
    if (s.nerr > 0) return false;

    // Step C: the open items. An invoice whose payment type collects it
    // automatically is paid on its date and has none, as in the transfer.
    if (Uguale(m_fattCreaScad, u"S") && (Uguale(m_contFatt, u"N") || Uguale(m_contFatt, u"A")) && dovuto(u"5")) {
        const bool incassata = Uguale(Testo(QStringLiteral("PagTipi.RegIncAut")), u"S");
        if (!incassata && !(ripresa && EsistonoScadenze(annoCont))) {
            if (!scritta(AvanzaFase(m_azienda, s.nomeLock, FasiContab::Scadenze))) return false;
            QString cig = Testo(QStringLiteral("FatTest.CIG")), cup = Testo(QStringLiteral("FatTest.CUP"));
            if (Uguale(m_cigCupDaFe, u"S")) {
                if (!UtilComuni::Vuoto(Campo(QStringLiteral("FatTestFe.FEOrdAcqCIG"))))
                    cig = Testo(QStringLiteral("FatTestFe.FEOrdAcqCIG"));
                if (!UtilComuni::Vuoto(Campo(QStringLiteral("FatTestFe.FEOrdAcqCUP"))))
                    cup = Testo(QStringLiteral("FatTestFe.FEOrdAcqCUP"));
            }
            ArgCreaScadenze a;
            a.piAnno = dataDoc.year();
            a.piAnnoReg = annoCont;
            a.pdTotPagare = piedeReg.odTotPagare.toDouble();
            a.pdTotIva = piedeReg.odTotIva.toDouble();
            a.pdTotFattura = piedeReg.odTotFattura.toDouble();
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
            a.psCausale = causale;
            a.psRagRB = Testo(QStringLiteral("FatTest.RagRB"));
            a.psMoneta = monetaReg;
            a.piNumDec = decimali;
            a.psOperatore = operatore;
            a.psCIG = cig;
            a.psCUP = cup;
            a.pdCambio = cambioReg;
            a.psNotaVar = c.NotaVar;
            a.pbCopiaOrig = m_copiaOrigInDoc;
            a.pbSplitPaym = m_splitPay;
            a.plNumReg = numReg;
            a.piTipoSpese = tipoSpese;
            a.pvSpeseScad = speseScad;
            a.puArrotSpese = Currency::fromDouble(0.1);
            a.psArrotSpese = QStringLiteral("5");
            a.piAnnoFat = anno;
            a.plNumRifFat = numRif;
            // The stored instalments are read in the currency of the open items.
            a.psScadValuta = inValuta ? QStringLiteral("S") : QStringLiteral("N");
            CreaScadenze(m_azienda, a);
            s.nerr += a.piNerr;
            s.err += a.psErr;
            if (!scritta(AvanzaFase(m_azienda, s.nomeLock, FasiContab::ScadenzeScritte))) return false;
        }
        s.passoEseguito = true;
    }

    // Posted.
    m_recFat.Edit(m_nomeRecFat);
    m_recFat.SetValue(m_nomeRecFat, QStringLiteral("FatTest.Stato"), QStringLiteral("C"));
    m_recFat.SetValue(m_nomeRecFat, QStringLiteral("FatTest.AnnoCont"), annoReg);
    m_recFat.SetValue(m_nomeRecFat, QStringLiteral("FatTest.NumCont"), static_cast<qlonglong>(numCont));
    m_recFat.Update(m_nomeRecFat);
    SbloccaDocumento(s.nomeLock, true);
    s.nomeLock.clear();
    return true;
}
