/*
 * Exports the selected accounting movements to a Zucchetti file, in the 200-character or the AGO
 * Infinity layout. Esegui drives a CorsaZucchetti whose steps depend on their order: Clienti notes
 * the rejected customers, Fatture and Pagamenti leave out the movements that use them, and
 * NonEsportati explains the selected movements still unaccounted for. Records gather in temporary
 * blocks with their counts, since the 200-character header states totals known only at the end;
 * ScriviFile then copies the blocks between header and trailer. Marks and report fill up along the
 * way and are settled by ConcludiEsportazione.
 */
#include "jobs/exports/zucchetti/run/esportazionezucchetti.h"

#include "frame/arith/livello_assente.h"
#include "frame/arith/trascodifica.h"
#include "frame/db/connessioneodbc.h"
#include "frame/files/anagraficherifiutate.h"
#include "frame/files/bloccotemporaneo.h"
#include "frame/files/concludiesportazione.h"
#include "frame/files/erroredato.h"
#include "frame/files/esportazione.h"
#include "frame/files/fileuscita.h"
#include "frame/files/formativalori.h"
#include "frame/files/marchetrasferito.h"
#include "frame/files/rapporto.h"
#include "frame/files/selezionemovimenti.h"
#include "jobs/exports/zucchetti/run/recordago.h"
#include "jobs/exports/zucchetti/run/recordzucchetti.h"
#include "platform/data/cursore.h"
#include "platform/data/riferimentiesterni.h"
#include "platform/data/sqldialetto.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QSet>

namespace {

using FormatoValori::Semplice;

using Formato = ImpostazioniZucchetti::Formato;
using Chiave = std::pair<qint64, qint64>;

constexpr long erroreSpedizione = 5;

// Both level arguments are the "absent" one, so the table name and the code alone choose the
// translation. The name is read as UTF-8 because "§Prefissi" is not plain ASCII.
QString Traduci(const ContestoAzienda& contesto, const char* tabella, const QString& codice)
{
    return Trascodifica(contesto, QString::fromUtf8(tabella), codice, gsLivelloAssente, gsLivelloAssente);
}

// Names a movement in the report and in its mark: year 2024 and number 15 give "Anno:2024
// Num.Rif.15".
QString Voce(Chiave k)
{
    return QStringLiteral("Anno:%1 Num.Rif.%2").arg(k.first).arg(k.second);
}

// Serves the messages and also, in Clienti, the recognition of repeated rows: "01", "02" and
// "0003" give "01 02 0003".
QString Conto(const QString& gruppo, const QString& mastro, const QString& conto)
{
    return gruppo + u' ' + mastro + u' ' + conto;
}

// Takes the same From and Where text as the query that reads the rows, so the progress total
// counts rows, repeats included, and not customers or movements.
long Conta(DbAzienda& db, const QString& conn, const QString& daDove)
{
    Cursore c(db, conn, QStringLiteral("Select Count(*)") + daDove);
    return c.Avanza() ? c.Valore(0).toLongLong() : 0;
}

// The columns of the customer query, in this order.
enum ColonnaCliente {
    // Values are read by position, so a column added to or moved in colonneCliente must change
    // place here as well.
    CGruppo,
    CMastro,
    CConto,
    CRagSoc,
    CRagSoc2,
    CDescrizione,
    CStatoGiurid,
    CCodFisc,
    CPartIva,
    CIndirizzo,
    CCap,
    CComune,
    CPr,
    CLocalita,
    CStato,
    CDatNascita,
    CSesso,
    COperazRilev,
    CCliForFittizio,
    CBlackList,
    // From here on the columns come from tables joined with Left Join, and are Null when the
    // country or town has no match.
    CCee,
    CIso,
    CCodErariale,
    CCodErarialeNascita
};

// Only the Select list; Clienti adds the rest. ComNasc is the alias its joins give to the second
// use of Comuni, for the town of birth.
const char* const colonneCliente =
    "Select PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto, PianoConti.RagSoc, PianoConti.RagSoc2,"
    " PianoConti.Descrizione, PianoConti.StatoGiurid, PianoConti.CodFisc, PianoConti.PartIva, PianoConti.Indirizzo,"
    " PianoConti.CAP, PianoConti.Comune, PianoConti.Pr, PianoConti.Localita, PianoConti.Stato, PianoConti.DatNascita,"
    " PianoConti.Sesso, PianoConti.OperazRilev, PianoConti.CliForFittizio, PianoConti.BlackList, Stati.Cee, Stati.Iso,"
    " Comuni.CodErariale As CodErarialeResidenza, ComNasc.CodErariale As CodErarialeNascita";

ClienteZucchetti LeggiCliente(const Cursore& c)
{
    ClienteZucchetti k;
    k.gruppo = Semplice(c, CGruppo);
    k.mastro = Semplice(c, CMastro);
    k.conto = Semplice(c, CConto);
    k.ragSoc = Semplice(c, CRagSoc);
    k.ragSoc2 = Semplice(c, CRagSoc2);
    k.descrizione = Semplice(c, CDescrizione);
    k.statoGiurid = Semplice(c, CStatoGiurid);
    k.statoGiuridAssente = c.Valore(CStatoGiurid).isNull();
    k.codFisc = Semplice(c, CCodFisc);
    k.partIva = Semplice(c, CPartIva);
    k.indirizzo = Semplice(c, CIndirizzo);
    k.cap = Semplice(c, CCap);
    k.comune = Semplice(c, CComune);
    k.pr = Semplice(c, CPr);
    k.localita = Semplice(c, CLocalita);
    k.stato = Semplice(c, CStato);
    // Kept as a variant so that a missing date stays Null.
    k.datNascita = c.Valore(CDatNascita);
    k.sesso = Semplice(c, CSesso);
    k.operazRilev = Semplice(c, COperazRilev);
    k.cliForFittizio = Semplice(c, CCliForFittizio);
    k.blackList = Semplice(c, CBlackList);
    k.cee = Semplice(c, CCee);
    // Also true when the country has no row in Stati.
    k.ceeAssente = c.Valore(CCee).isNull();
    k.iso = Semplice(c, CIso);
    k.codErariale = Semplice(c, CCodErariale);
    k.codErarialeNascita = Semplice(c, CCodErarialeNascita);
    return k;
}

// The columns of the movement queries, in this order.
enum ColonnaMovimento {
    // The positions must follow the Select list of ColonneMovimento.
    MAnno,
    MNumReg,
    MCausale,
    MPreDoc,
    MNumProt,
    MDataReg,
    MDataDoc,
    MDataDocOrig,
    MContratto,
    MAnnoFat,
    MNumRifFat,
    MBlackList,
    MDescrAgg,
    MSegnoPrinc,
    MSplitPay,
    MRigReg,
    MForzatura,
    MDareAvere,
    MImporto,
    MImposta,
    MIva,
    MGruppoPartita,
    MMastroPartita,
    MContoPartita,
    // Null when the account of the row is not in PianoConti; LeggiRiga derives contoEsiste from
    // it.
    MPdcGruppo,
    MTipo,
    MPartIva,
    MCodFisc,
    MBeneServizio,
    MCodTrascodifica,
    // Must stay last: the column is selected only with conRegistro, and the positions before it
    // have to hold for both queries.
    MAttivita
};

// Only the invoice query joins LibriIva, so only there can its column be asked for; in the payment
// query it would name a table absent from the From clause.
QString ColonneMovimento(bool conRegistro)
{
    return QStringLiteral(
               "Select MovPnTesFatt.Anno, MovPnTesFatt.NumReg, MovPnTesFatt.Causale, MovPnTesFatt.PreDoc,"
               " MovPnTesFatt.NumProt, MovPnTesFatt.DataReg, MovPnTesFatt.DataDoc, MovPnTesFatt.DataDocOrig,"
               " MovPnTesFatt.Contratto, MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat, MovPnTesFatt.BlackList,"
               " MovPnTesFatt.DescrAgg, Causali.SegnoPrinc, Causali.SplitPay, MovPnDettFatt.RigReg,"
               " MovPnDettFatt.Forzatura, MovPnDettFatt.DareAvere, MovPnDettFatt.Importo, MovPnDettFatt.Imposta,"
               " MovPnDettFatt.Iva, MovPnDettFatt.GruppoPartita, MovPnDettFatt.MastroPartita, "
               "MovPnDettFatt.ContoPartita,"
               " PianoConti.Gruppo As PdcGruppo, PianoConti.Tipo, PianoConti.PartIva, PianoConti.CodFisc,"
               " PianoConti.BeneServizio, PianoConti.CodTrascodifica")
           + (conRegistro ? QStringLiteral(", LibriIva.Attivita") : QString());
}

// Reads the values of the movement from its first row, as they repeat on the others, and leaves
// `righe` empty for PerMovimento to fill.
MovimentoZucchetti NuovoMovimento(const ContestoAzienda& contesto, const Cursore& c, bool conRegistro)
{
    MovimentoZucchetti m;
    m.anno = c.Valore(MAnno).toLongLong();
    m.numReg = c.Valore(MNumReg).toLongLong();
    m.dataReg = c.Valore(MDataReg);
    m.dataDoc = c.Valore(MDataDoc);
    m.dataDocOrig = c.Valore(MDataDocOrig);
    m.numProt = c.Valore(MNumProt);
    m.annoFat = c.Valore(MAnnoFat);
    m.numRifFat = c.Valore(MNumRifFat);
    // Without the register the column does not exist in the result, and the translated activity
    // stays empty.
    if (conRegistro) m.attivitaTradotta = Traduci(contesto, "DitAttivita", Semplice(c, MAttivita));
    m.prefissoTradotto = Traduci(contesto, "§Prefissi", Semplice(c, MPreDoc));
    m.causaleTradotta = Traduci(contesto, "Causali", Semplice(c, MCausale));
    m.contrattoTradotto = Traduci(contesto, "Contratti", Semplice(c, MContratto));
    m.segnoPrinc = Semplice(c, MSegnoPrinc);
    m.splitPay = Semplice(c, MSplitPay);
    m.blackList = Semplice(c, MBlackList);
    m.descrAgg = Semplice(c, MDescrAgg);
    return m;
}

RigaZucchetti LeggiRiga(const ContestoAzienda& contesto, const Cursore& c)
{
    RigaZucchetti r;
    r.rigReg = c.Valore(MRigReg).toLongLong();
    r.forzatura = Semplice(c, MForzatura);
    r.dareAvere = Semplice(c, MDareAvere);
    r.importo = Currency::fromVariant(c.Valore(MImporto));
    r.imposta = Currency::fromVariant(c.Valore(MImposta));
    r.iva = Semplice(c, MIva);
    r.ivaTradotta = Traduci(contesto, "TabIva", r.iva);
    // Taken from the movement row and not from PianoConti, so an account that does not exist can
    // still be named in the report.
    r.gruppo = Semplice(c, MGruppoPartita);
    r.mastro = Semplice(c, MMastroPartita);
    r.conto = Semplice(c, MContoPartita);
    r.contoEsiste = !c.Valore(MPdcGruppo).isNull();
    r.tipo = Semplice(c, MTipo);
    r.partIva = Semplice(c, MPartIva);
    r.codFisc = Semplice(c, MCodFisc);
    r.beneServizio = Semplice(c, MBeneServizio);
    r.codTrascodifica = Semplice(c, MCodTrascodifica);
    return r;
}

// One extraction step over the movements of a query: each movement handed
// whole to `movimento`, progress per row.
void PerMovimento(const ContestoAzienda& contesto, Cursore& c, long totale, bool conRegistro, Avanzamento& avanzamento,
                  const QString& titolo, const std::function<void(const MovimentoZucchetti&)>& movimento)
{
    avanzamento.Inizia(totale, titolo);
    const QString inCorso = titolo + QStringLiteral(" in corso");
    // The movement being gathered, empty until the first row is read.
    std::optional<MovimentoZucchetti> corrente;
    for (long posizione = 0; c.Avanza(); ++posizione) {
        const Chiave k{c.Valore(MAnno).toLongLong(), c.Valore(MNumReg).toLongLong()};
        // A change of key closes the movement before it. This relies on the rows of a movement
        // arriving together, as the Order By in Passo provides: rows of 2024/1, 2024/1 and 2024/2
        // give one call with two rows here and one call with a single row after the loop.
        if (!corrente || Chiave{corrente->anno, corrente->numReg} != k) {
            if (corrente) movimento(*corrente);
            corrente = NuovoMovimento(contesto, c, conRegistro);
        }
        corrente->righe.append(LeggiRiga(contesto, c));
        avanzamento.Avanza(posizione + 1, inCorso);
    }
    // No later row closes the last movement, so it is handed over here.
    if (corrente) movimento(*corrente);
}

// The movement rows with their causal, and the account of a row to join.
const QString righeMovimenti = QStringLiteral(
    " From MovPnTesFatt Inner Join MovPnDettFatt On MovPnTesFatt.Anno = MovPnDettFatt.Anno"
    " And MovPnTesFatt.NumReg = MovPnDettFatt.NumReg"
    " Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
// Starts without a join word because the callers choose it: Clienti uses Inner Join, as it needs
// the account, while the movement steps use Left Join so that a row with a missing account still
// reaches Esporta and is reported.
const QString contoRiga = QStringLiteral(
    " PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
    " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
    " And MovPnDettFatt.ContoPartita = PianoConti.Conto");

// The work of one run: the conditions of its selection, the sections
// written ahead to temporary files with their record counts, the movements
// exported (their marks noted in `marche`) and those left out, listed in the
// report.
class CorsaZucchetti {
public:
    // Context, selection, settings and marks are held by reference and must outlive this object.
    // The steps put m_where right after their joins and continue with "And", so it has to be a
    // complete Where clause.
    CorsaZucchetti(const ContestoAzienda& contesto, Avanzamento& avanzamento, const SelezioneEsportazione& s,
                   const ImpostazioniZucchetti& imp, MarcheTrasferito& marche)
        : m_contesto(contesto),
          m_avanzamento(avanzamento),
          m_selezione(s),
          m_imp(imp),
          m_marche(marche),
          m_ago(imp.formato == Formato::AgoInfinity),
          m_where(CondizioneMovimenti(contesto, s)),
          m_vendite(QStringLiteral(" And Causali.TipoReg = ") + contesto.Lit(QStringLiteral("V"), TipoTesto))
    {
    }

    bool Clienti();
    bool Fatture();
    void Pagamenti();
    void NonEsportati();
    SpedizioneZucchetti Spedizione() const;
    void ScriviFile(FileUscita& file, const SpedizioneZucchetti& spedizione);

    RapportoNonTrasferiti& Rapporto() { return m_rapporto; }
    qsizetype Esportati() const { return m_esportati.size(); }

private:
    void Segnala(Chiave k, const QString& motivo);
    // The records of a movement, with how many they are.
    using RecordMovimento = std::function<QByteArray(const MovimentoZucchetti& m, qint64& n)>;

    void Esporta(const MovimentoZucchetti& m, BloccoTemporaneo& blocco, qint64& conteggio,
                 const std::function<QByteArray(qint64&)>& record);
    bool Passo(const QString& daDove, bool conRegistro, const QString& titolo, BloccoTemporaneo& blocco,
               qint64& conteggio, const RecordMovimento& record);

    const ContestoAzienda& m_contesto;
    Avanzamento& m_avanzamento;
    const SelezioneEsportazione& m_selezione;
    const ImpostazioniZucchetti& m_imp;
    MarcheTrasferito& m_marche;
    const bool m_ago;
    const QString m_where;
    const QString m_vendite;

    RapportoNonTrasferiti m_rapporto{QStringLiteral("Movimenti non trasferiti:")};
    // Movements already in the report, which NonEsportati must not list again.
    QSet<Chiave> m_segnalati;
    // Accounts whose customer records could not be made: filled by Clienti, consulted by Esporta.
    AnagraficheRifiutate m_clientiScartati;
    // The movements written, in order; their number decides in Esegui whether a file is made.
    QList<Chiave> m_esportati;
    // The same keys as m_esportati, for quick lookup.
    QSet<Chiave> m_insiemeEsportati;

    BloccoTemporaneo m_clienti;
    qint64 m_recordClienti = 0;
    BloccoTemporaneo m_fatture;
    qint64 m_recordFatture = 0;
    BloccoTemporaneo m_pagamenti;
    qint64 m_recordPagamenti = 0;
    // Decides whether the file has a payment section.
    bool m_pagamentiTrovati = false;
};

// Report and set change together: without the insert, NonEsportati would list the movement a
// second time with another reason.
void CorsaZucchetti::Segnala(Chiave k, const QString& motivo)
{
    m_rapporto.Aggiungi(Voce(k), motivo);
    m_segnalati.insert(k);
}

// Customers: every customer account, or the customers of the selected
// invoices, each once. False when there is none.
bool CorsaZucchetti::Clienti()
{
    // The towns are in the menu database. Over ODBC the table has a server name; otherwise the
    // database path and password go into the table name itself, in the Access form
    // [;Database=...].Comuni.
    const QString comuni = IsOdbc(m_imp.pathDbMenu) ? TabellaDbMenuServer(QStringLiteral("Comuni"))
                                                    : QStringLiteral("[;Database=") + m_imp.pathDbMenu + m_imp.pwdDbMenu
                                                          + QStringLiteral(";].Comuni");
    // Comuni is joined twice, for residence and for birth, each time by town and province together
    // because towns in different provinces can share a name. The left joins keep customers whose
    // country or town is not found.
    const QString anagrafiche =
        QStringLiteral(" Left Join Stati On PianoConti.Stato = Stati.Stato Left Join ") + comuni
        + QStringLiteral(" On PianoConti.Comune = Comuni.Comune And PianoConti.Pr = Comuni.SiglaProv Left Join ")
        + comuni
        + QStringLiteral(
            " As ComNasc On PianoConti.LocalitaNascita = ComNasc.Comune And PianoConti.PrNascita = "
            "ComNasc.SiglaProv");
    // For the customers of the invoices, the account is taken from row 1 of each selected sales
    // movement. A customer with three invoices therefore comes back three times, and the loop
    // below keeps the first.
    const QString daDove = m_imp.tuttiClienti
                               ? QStringLiteral(" From PianoConti") + anagrafiche
                                     + QStringLiteral(" Where PianoConti.Tipo = ")
                                     + m_contesto.Lit(QStringLiteral("3"), TipoTesto)
                               : righeMovimenti + QStringLiteral(" Inner Join") + contoRiga + anagrafiche + m_where
                                     + QStringLiteral(" And MovPnDettFatt.RigReg = 1") + m_vendite;
    const long totale = Conta(*m_contesto.db, m_contesto.connessione, daDove);
    // Leaves before the progress is started, so the caller has no progress window to close for
    // this case.
    if (totale == 0) return false;
    m_avanzamento.Inizia(totale, QStringLiteral("Trasferimento Anagrafiche"));
    Cursore c(*m_contesto.db, m_contesto.connessione,
              QString::fromLatin1(colonneCliente) + daDove
                  + QStringLiteral(" Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"));
    QString precedente;
    bool primo = true;
    for (long posizione = 0; c.Avanza(); ++posizione) {
        m_avanzamento.Avanza(posizione + 1, QStringLiteral("Trasferimento Anagrafiche in corso"));
        const ClienteZucchetti cliente = LeggiCliente(c);
        const QString conto = Conto(cliente.gruppo, cliente.mastro, cliente.conto);
        // The Order By puts equal accounts next to each other, so comparing with the previous one
        // is enough. Progress has already moved on, because the total includes the repeats.
        if (!primo && conto.compare(precedente, Qt::CaseInsensitive) == 0) continue;
        primo = false;
        precedente = conto;
        try {
            m_clienti.Scrivi(m_ago ? RecordAgo::Cliente(cliente) : RecordZucchetti::Cliente(cliente));
            // Each customer counts as two records. A value that cannot be written raises its error
            // before this line, so a rejected customer adds nothing to the total.
            m_recordClienti += 2;
        } catch (const ErroreDato& errore) {
            // A bad customer does not stop the run. The account is remembered with the text that
            // Esporta gives as the reason for leaving out each movement that uses it.
            m_clientiScartati.Aggiungi({QStringLiteral("PianoConti"), cliente.gruppo, cliente.mastro, cliente.conto},
                                       QStringLiteral("cliente %1 non trasferito").arg(conto));
            m_rapporto.Aggiungi(QStringLiteral("Cliente ") + conto, errore.Motivo());
        }
    }
    // True even when every customer was rejected: the movements are then judged one by one.
    return true;
}

// A movement the step wrote, or the reason it could not.
void CorsaZucchetti::Esporta(const MovimentoZucchetti& m, BloccoTemporaneo& blocco, qint64& conteggio,
                             const std::function<QByteArray(qint64&)>& record)
{
    const Chiave k{m.anno, m.numReg};
    // All rows are checked before any record is built, so a movement goes into the file whole or
    // not at all. The first obstacle found becomes its only reason.
    for (const RigaZucchetti& r : m.righe) {
        const QString conto = Conto(r.gruppo, r.mastro, r.conto);
        if (!r.contoEsiste) return Segnala(k, QStringLiteral("conto %1 inesistente").arg(conto));
        // Keeps out movements that refer to a customer missing from the file. The key must have
        // the same parts, in the same order, as the one added in Clienti.
        if (const std::optional<QString> scartato =
                m_clientiScartati.Motivo({{QStringLiteral("PianoConti"), r.gruppo, r.mastro, r.conto}})) {
            return Segnala(k, *scartato);
        }
    }
    qint64 n = 0;
    QByteArray byte;
    try {
        byte = record(n);
    } catch (const ErroreDato& errore) {
        return Segnala(k, errore.Motivo());
    }
    // The record function sets `n`; a movement that yields no record is reported and not counted
    // as exported.
    if (n == 0) return Segnala(k, QStringLiteral("nessuna riga da trasferire"));
    // From here on the movement is accepted, and block, count and both lists must be updated
    // together, or totals and report would disagree with the file.
    blocco.Scrivi(byte);
    conteggio += n;
    m_esportati.append(k);
    m_insiemeEsportati.insert(k);
    // With a re-extraction no mark is noted.
    if (!m_selezione.riestrazione) m_marche.Aggiungi({m.anno, m.numReg}, Voce(k));
}

// One movement step over the rows of `daDove`: progress under `titolo`,
// each movement written into `blocco` by `record`. False when the step
// finds no row.
bool CorsaZucchetti::Passo(const QString& daDove, bool conRegistro, const QString& titolo, BloccoTemporaneo& blocco,
                           qint64& conteggio, const RecordMovimento& record)
{
    const long totale = Conta(*m_contesto.db, m_contesto.connessione, daDove);
    if (totale == 0) return false;
    // Sorting by movement and then by row lets PerMovimento recognise where a movement ends.
    Cursore c(*m_contesto.db, m_contesto.connessione,
              ColonneMovimento(conRegistro) + daDove
                  + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigReg"));
    PerMovimento(m_contesto, c, totale, conRegistro, m_avanzamento, titolo, [&](const MovimentoZucchetti& m) {
        // Binds the movement to the record function, so that Esporta can call it after its own
        // checks.
        Esporta(m, blocco, conteggio, [&](qint64& n) { return record(m, n); });
    });
    return true;
}

// Invoices: the sales movements whose protocol prefix has a VAT register for
// the year. False when there is none.
bool CorsaZucchetti::Fatture()
{
    // The inner join with LibriIva drops movements without a register for their prefix, register
    // type and year of registration date; NonEsportati names them later.
    const QString daDove = righeMovimenti
                           + QStringLiteral(
                               " Inner Join LibriIva On MovPnTesFatt.PreProt = LibriIva.Pref"
                               " And Causali.TipoReg = LibriIva.TipoReg And LibriIva.Anno = ")
                           + SqlDialetto::Anno(m_contesto.dialetto, QStringLiteral("MovPnTesFatt.DataReg"))
                           + QStringLiteral(" Left Join") + contoRiga + m_where + m_vendite;
    return Passo(daDove, true, QStringLiteral("Trasferimento Fatture"), m_fatture, m_recordFatture,
                 [this](const MovimentoZucchetti& m, qint64& n) {
                     return m_ago ? RecordAgo::Fattura(m, n) : RecordZucchetti::Fattura(m, n);
                 });
}

// Payments: the movements whose causal has no register type, one record each.
void CorsaZucchetti::Pagamenti()
{
    const QString daDove = righeMovimenti + QStringLiteral(" Left Join") + contoRiga + m_where
                           + QStringLiteral(" And Causali.TipoReg Is Null");
    // The result is kept for ScriviFile. It is true as soon as rows are found, so if every payment
    // is then left out the 200-character file still gets a payment section, with zero records.
    m_pagamentiTrovati = Passo(daDove, false, QStringLiteral("Trasferimento Pagamenti"), m_pagamenti, m_recordPagamenti,
                               [this](const MovimentoZucchetti& m, qint64& n) {
                                   // The payment functions return a single record and give no
                                   // count, so it is set here.
                                   n = 1;
                                   return m_ago ? RecordAgo::Pagamento(m) : RecordZucchetti::Pagamento(m);
                               });
}

// The selected movements that no step wrote, each with its reason.
void CorsaZucchetti::NonEsportati()
{
    // Reads the movements without their rows and with a left join on the causal, so those lacking
    // rows or a valid causal appear too.
    Cursore c(*m_contesto.db, m_contesto.connessione,
              QStringLiteral("Select MovPnTesFatt.Anno, MovPnTesFatt.NumReg, Causali.Causale, Causali.TipoReg"
                             " From MovPnTesFatt Left Join Causali On MovPnTesFatt.Causale = Causali.Causale")
                  + m_where + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
    while (c.Avanza()) {
        const Chiave k{c.Valore(0).toLongLong(), c.Valore(1).toLongLong()};
        // Both sets must be complete, which is why this step comes after invoices and payments.
        if (m_insiemeEsportati.contains(k) || m_segnalati.contains(k)) continue;
        const QString tipoReg = Semplice(c, 3);
        // Tested first because a missing causal also makes TipoReg Null, and the last branch would
        // then blame missing rows.
        if (c.Valore(2).isNull()) {
            Segnala(k, QStringLiteral("causale inesistente"));
        } else if (tipoReg.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0) {
            // The invoice query needs both a matching register and at least one row; which of the
            // two failed is not known here.
            Segnala(k, QStringLiteral("nessun registro IVA per prefisso e anno, o movimento senza righe"));
        } else if (!c.Valore(3).isNull()) {
            Segnala(k, QStringLiteral("causale con tipo registro %1 non esportata").arg(tipoReg));
        } else {
            // Pagamenti takes the movements with a Null register type, so only the lack of rows
            // can have kept this one out.
            Segnala(k, QStringLiteral("movimento senza righe"));
        }
    }
}

// The company's code and accounting type from the menu, and the shipment of the settings.
SpedizioneZucchetti CorsaZucchetti::Spedizione() const
{
    SpedizioneZucchetti spedizione;
    // Without a menu the company code and accounting type stay empty.
    if (m_contesto.menu) {
        spedizione.idAzienda = m_contesto.menu->LeggiPar(QStringLiteral("IdAzienda"), QString()).toString();
        spedizione.tipoContabilita =
            m_contesto.menu->LeggiPar(QStringLiteral("TabEseCoge.TipoContabilita"), QString()).toString();
    }
    spedizione.numero = m_imp.numeroSpedizione;
    spedizione.data = m_imp.dataSpedizione;
    spedizione.appReg = m_imp.appReg;
    return spedizione;
}

// The file: header, sections, trailer.
void CorsaZucchetti::ScriviFile(FileUscita& file, const SpedizioneZucchetti& spedizione)
{
    // In this layout the blocks follow one another without section lines, and header and trailer
    // get no counts.
    if (m_ago) {
        file.Scrivi(RecordAgo::Testata('I', spedizione));
        m_clienti.CopiaIn(file);
        m_fatture.CopiaIn(file);
        if (m_pagamentiTrovati) m_pagamenti.CopiaIn(file);
        file.Scrivi(RecordAgo::Testata('C', spedizione));
        return;
    }
    const int sezioni = m_pagamentiTrovati ? 3 : 2;
    // Each section adds two lines, its opening and its closing, to its records. Three customers (6
    // records), 10 invoice records and 4 payment records give 6+2+10+2+4+2 = 26 in 3 sections;
    // without payments it is 20 in 2. The header and trailer themselves are not counted.
    const qint64 conteggio =
        m_recordClienti + 2 + m_recordFatture + 2 + (m_pagamentiTrovati ? m_recordPagamenti + 2 : 0);
    file.Scrivi(RecordZucchetti::Testata('I', sezioni, conteggio, spedizione));
    // The closing line gets the records of the section alone, without its opening and closing.
    const auto sezione = [&](const char* apertura, const char* chiusura, BloccoTemporaneo& blocco, qint64 record) {
        file.Scrivi(RecordZucchetti::Apertura(apertura));
        blocco.CopiaIn(file);
        file.Scrivi(RecordZucchetti::Chiusura(chiusura, record));
    };
    sezione("FCLIEFORN", "ECLIEFORN", m_clienti, m_recordClienti);
    sezione("FFATTVEND", "EFATTVEND", m_fatture, m_recordFatture);
    if (m_pagamentiTrovati) sezione("FMOCONTAB", "EMOCONTAB", m_pagamenti, m_recordPagamenti);
    // The trailer repeats the totals of the header, with 'C' in place of 'I'.
    file.Scrivi(RecordZucchetti::Testata('C', sezioni, conteggio, spedizione));
}

}  // namespace

EsportazioneZucchetti::EsportazioneZucchetti(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

// Returns the message of refusal, or nothing when the number is good. The 200-character format
// takes 1 to 99, so 0 and 100 are refused; AGO Infinity takes 0 to 9999999999. The dialog calls it
// before the run.
std::optional<QString> EsportazioneZucchetti::ControllaSpedizione(Formato formato, qint64 numero)
{
    if (formato == Formato::Record200) {
        if (numero < 1 || numero > 99) return QStringLiteral("Il numero spedizione deve essere compreso fra 1 e 99");
    } else if (numero < 0 || numero > 9999999999LL) {
        return QStringLiteral("Il numero spedizione deve avere al massimo 10 cifre");
    }
    return std::nullopt;
}

// Gives the closing message, or nothing when no customers or no invoices are found; in that case
// payments are not looked for either.
std::optional<QString> EsportazioneZucchetti::Esegui(const SelezioneEsportazione& s, const ImpostazioniZucchetti& imp)
{
    const MemoriaTrascodifiche traduzioni;
    // Cleared so that a second call on the same object does not inherit the state of the first.
    m_scritturaIniziata = false;
    m_avanzamento.ImpostaTitolo(QStringLiteral("Trasferimento Fatture"));
    // Repeated here because the run must not depend on its caller having checked the number.
    if (const std::optional<QString> messaggio = ControllaSpedizione(imp.formato, imp.numeroSpedizione)) {
        throw ErroreRuntime(erroreSpedizione, *messaggio);
    }
    Esportazione esportazione(m_contesto);
    // The key columns and their types are in the order year, number, and Esporta adds its keys in
    // that same order.
    MarcheTrasferito& marche = esportazione.Marche(
        QStringLiteral("MovPnTesFatt"), {QStringLiteral("Anno"), QStringLiteral("NumReg")}, {TipoIntero, TipoLungo});
    CorsaZucchetti corsa(m_contesto, m_avanzamento, s, imp, marche);
    // Customers come first, since their rejections decide which movements can go.
    if (!corsa.Clienti()) return std::nullopt;
    if (!corsa.Fatture()) {
        // By now Clienti has started the progress, so this exit has to close it.
        m_avanzamento.Chiudi();
        return std::nullopt;
    }
    corsa.Pagamenti();
    corsa.NonEsportati();

    // Appended after the earlier batches when asked; nothing at all when every movement was left out.
    if (corsa.Esportati() == 0) {
        // No output file has been requested yet at this point; the report is still passed on with
        // the reasons for the movements left out.
        const QString messaggio =
            ConcludiEsportazione(esportazione, corsa.Rapporto(), 0, QStringLiteral("Movimenti"), QString());
        m_avanzamento.Chiudi();
        return messaggio;
    }
    m_avanzamento.Avanza(0, QStringLiteral("Scrittura del file"));
    // Read before the flag is set, so an error while reading the menu values still counts as one
    // before writing.
    const SpedizioneZucchetti spedizione = corsa.Spedizione();
    // Set before the file is requested, so that an error in opening it already counts as writing
    // begun.
    m_scritturaIniziata = true;
    corsa.ScriviFile(esportazione.File(s.nomeFile, s.accoda), spedizione);
    const QString messaggio =
        ConcludiEsportazione(esportazione, corsa.Rapporto(), corsa.Esportati(), QStringLiteral("Movimenti"),
                             QStringLiteral("Scaricati ma non segnati come trasferiti "), primaDellaConclusione);
    m_avanzamento.Chiudi();
    return messaggio;
}
