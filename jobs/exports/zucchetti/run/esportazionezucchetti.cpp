#include "jobs/exports/zucchetti/run/esportazionezucchetti.h"

#include "frame/arith/livello_assente.h"
#include "frame/arith/trascodifica.h"
#include "frame/db/connessioneodbc.h"
#include "frame/files/anagraficherifiutate.h"
#include "frame/files/bloccotemporaneo.h"
#include "frame/files/concludiesportazione.h"
#include "frame/files/erroredato.h"
#include "frame/files/esportazione.h"
#include "frame/files/formativalori.h"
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

QString Traduci(const ContestoAzienda& contesto, const char* tabella, const QString& codice)
{
    return Trascodifica(contesto, QString::fromUtf8(tabella), codice, gsLivelloAssente, gsLivelloAssente);
}

QString Voce(Chiave k)
{
    return QStringLiteral("Anno:%1 Num.Rif.%2").arg(k.first).arg(k.second);
}

QString Conto(const QString& gruppo, const QString& mastro, const QString& conto)
{
    return gruppo + u' ' + mastro + u' ' + conto;
}

long Conta(DbAzienda& db, const QString& conn, const QString& daDove)
{
    Cursore c(db, conn, QStringLiteral("Select Count(*)") + daDove);
    return c.Avanza() ? c.Valore(0).toLongLong() : 0;
}

// The columns of the customer query, in this order.
enum ColonnaCliente {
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
    CCee,
    CIso,
    CCodErariale,
    CCodErarialeNascita
};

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
    k.datNascita = c.Valore(CDatNascita);
    k.sesso = Semplice(c, CSesso);
    k.operazRilev = Semplice(c, COperazRilev);
    k.cliForFittizio = Semplice(c, CCliForFittizio);
    k.blackList = Semplice(c, CBlackList);
    k.cee = Semplice(c, CCee);
    k.ceeAssente = c.Valore(CCee).isNull();
    k.iso = Semplice(c, CIso);
    k.codErariale = Semplice(c, CCodErariale);
    k.codErarialeNascita = Semplice(c, CCodErarialeNascita);
    return k;
}

// The columns of the movement queries, in this order.
enum ColonnaMovimento {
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
    MPdcGruppo,
    MTipo,
    MPartIva,
    MCodFisc,
    MBeneServizio,
    MCodTrascodifica,
    MAttivita
};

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
    std::optional<MovimentoZucchetti> corrente;
    for (long posizione = 0; c.Avanza(); ++posizione) {
        const Chiave k{c.Valore(MAnno).toLongLong(), c.Valore(MNumReg).toLongLong()};
        if (!corrente || Chiave{corrente->anno, corrente->numReg} != k) {
            if (corrente) movimento(*corrente);
            corrente = NuovoMovimento(contesto, c, conRegistro);
        }
        corrente->righe.append(LeggiRiga(contesto, c));
        avanzamento.Avanza(posizione + 1, inCorso);
    }
    if (corrente) movimento(*corrente);
}

}  // namespace

EsportazioneZucchetti::EsportazioneZucchetti(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

std::optional<QString> EsportazioneZucchetti::ControllaSpedizione(Formato formato, qint64 numero)
{
    if (formato == Formato::Record200) {
        if (numero < 1 || numero > 99) return QStringLiteral("Il numero spedizione deve essere compreso fra 1 e 99");
    } else if (numero < 0 || numero > 9999999999LL) {
        return QStringLiteral("Il numero spedizione deve avere al massimo 10 cifre");
    }
    return std::nullopt;
}

std::optional<QString> EsportazioneZucchetti::Esegui(const SelezioneEsportazione& s, const ImpostazioniZucchetti& imp)
{
    const MemoriaTrascodifiche traduzioni;
    m_scritturaIniziata = false;
    m_avanzamento.ImpostaTitolo(QStringLiteral("Trasferimento Fatture"));
    if (const std::optional<QString> messaggio = ControllaSpedizione(imp.formato, imp.numeroSpedizione)) {
        throw ErroreRuntime(erroreSpedizione, *messaggio);
    }
    const bool ago = imp.formato == Formato::AgoInfinity;
    DbAzienda& db = *m_contesto.db;
    const QString& conn = m_contesto.connessione;
    const Dialetto d = m_contesto.dialetto;
    const QString where = CondizioneMovimenti(s, d);
    const QString righe = QStringLiteral(
        " From MovPnTesFatt Inner Join MovPnDettFatt On MovPnTesFatt.Anno = MovPnDettFatt.Anno"
        " And MovPnTesFatt.NumReg = MovPnDettFatt.NumReg"
        " Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
    const QString contoRiga = QStringLiteral(
        " PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
        " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
        " And MovPnDettFatt.ContoPartita = PianoConti.Conto");
    const QString vendite =
        QStringLiteral(" And Causali.TipoReg = ") + UtilComuni::ValoreSql(QStringLiteral("V"), TipoTesto, d);

    RapportoNonTrasferiti rapporto(QStringLiteral("Movimenti non trasferiti:"));
    QSet<Chiave> segnalati;
    AnagraficheRifiutate clientiScartati;
    QList<Chiave> esportati;
    QSet<Chiave> insiemeEsportati;
    const auto segnala = [&](Chiave k, const QString& motivo) {
        rapporto.Aggiungi(Voce(k), motivo);
        segnalati.insert(k);
    };

    // Customers.
    BloccoTemporaneo clienti;
    qint64 recordClienti = 0;
    {
        const QString comuni = IsOdbc(imp.pathDbMenu) ? TabellaDbMenuServer(QStringLiteral("Comuni"))
                                                      : QStringLiteral("[;Database=") + imp.pathDbMenu + imp.pwdDbMenu
                                                            + QStringLiteral(";].Comuni");
        const QString anagrafiche =
            QStringLiteral(" Left Join Stati On PianoConti.Stato = Stati.Stato Left Join ") + comuni
            + QStringLiteral(" On PianoConti.Comune = Comuni.Comune And PianoConti.Pr = Comuni.SiglaProv Left Join ")
            + comuni
            + QStringLiteral(
                " As ComNasc On PianoConti.LocalitaNascita = ComNasc.Comune And PianoConti.PrNascita = "
                "ComNasc.SiglaProv");
        const QString daDove = imp.tuttiClienti
                                   ? QStringLiteral(" From PianoConti") + anagrafiche
                                         + QStringLiteral(" Where PianoConti.Tipo = ")
                                         + UtilComuni::ValoreSql(QStringLiteral("3"), TipoTesto, d)
                                   : righe + QStringLiteral(" Inner Join") + contoRiga + anagrafiche + where
                                         + QStringLiteral(" And MovPnDettFatt.RigReg = 1") + vendite;
        const long totale = Conta(db, conn, daDove);
        if (totale == 0) return std::nullopt;
        m_avanzamento.Inizia(totale, QStringLiteral("Trasferimento Anagrafiche"));
        Cursore c(db, conn,
                  QString::fromLatin1(colonneCliente) + daDove
                      + QStringLiteral(" Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"));
        QString precedente;
        bool primo = true;
        for (long posizione = 0; c.Avanza(); ++posizione) {
            m_avanzamento.Avanza(posizione + 1, QStringLiteral("Trasferimento Anagrafiche in corso"));
            const ClienteZucchetti cliente = LeggiCliente(c);
            const QString conto = Conto(cliente.gruppo, cliente.mastro, cliente.conto);
            if (!primo && conto.compare(precedente, Qt::CaseInsensitive) == 0) continue;
            primo = false;
            precedente = conto;
            try {
                clienti.Scrivi(ago ? RecordAgo::Cliente(cliente) : RecordZucchetti::Cliente(cliente));
                recordClienti += 2;
            } catch (const ErroreDato& errore) {
                clientiScartati.Aggiungi({QStringLiteral("PianoConti"), cliente.gruppo, cliente.mastro, cliente.conto},
                                         QStringLiteral("cliente %1 non trasferito").arg(conto));
                rapporto.Aggiungi(QStringLiteral("Cliente ") + conto, errore.Motivo());
            }
        }
    }

    Esportazione esportazione(m_contesto);
    MarcheTrasferito& marche = esportazione.Marche(
        QStringLiteral("MovPnTesFatt"), {QStringLiteral("Anno"), QStringLiteral("NumReg")}, {TipoIntero, TipoLungo});
    // A movement the step wrote, or the reason it could not.
    const auto esporta = [&](const MovimentoZucchetti& m, BloccoTemporaneo& blocco, qint64& conteggio,
                             const std::function<QByteArray(qint64&)>& record) {
        const Chiave k{m.anno, m.numReg};
        for (const RigaZucchetti& r : m.righe) {
            const QString conto = Conto(r.gruppo, r.mastro, r.conto);
            if (!r.contoEsiste) return segnala(k, QStringLiteral("conto %1 inesistente").arg(conto));
            if (const std::optional<QString> scartato =
                    clientiScartati.Motivo({{QStringLiteral("PianoConti"), r.gruppo, r.mastro, r.conto}})) {
                return segnala(k, *scartato);
            }
        }
        qint64 n = 0;
        QByteArray byte;
        try {
            byte = record(n);
        } catch (const ErroreDato& errore) {
            return segnala(k, errore.Motivo());
        }
        if (n == 0) return segnala(k, QStringLiteral("nessuna riga da trasferire"));
        blocco.Scrivi(byte);
        conteggio += n;
        esportati.append(k);
        insiemeEsportati.insert(k);
        if (!s.riestrazione) marche.Aggiungi({m.anno, m.numReg}, Voce(k));
    };

    // Invoices: the sales movements whose protocol prefix has a VAT register for the year.
    BloccoTemporaneo fatture;
    qint64 recordFatture = 0;
    {
        const QString daDove = righe
                               + QStringLiteral(
                                   " Inner Join LibriIva On MovPnTesFatt.PreProt = LibriIva.Pref"
                                   " And Causali.TipoReg = LibriIva.TipoReg And LibriIva.Anno = ")
                               + SqlDialetto::Anno(d, QStringLiteral("MovPnTesFatt.DataReg"))
                               + QStringLiteral(" Left Join") + contoRiga + where + vendite;
        const long totale = Conta(db, conn, daDove);
        if (totale == 0) {
            m_avanzamento.Chiudi();
            return std::nullopt;
        }
        Cursore c(db, conn,
                  ColonneMovimento(true) + daDove
                      + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigReg"));
        PerMovimento(m_contesto, c, totale, true, m_avanzamento, QStringLiteral("Trasferimento Fatture"),
                     [&](const MovimentoZucchetti& m) {
                         esporta(m, fatture, recordFatture, [&](qint64& n) {
                             return ago ? RecordAgo::Fattura(m, n) : RecordZucchetti::Fattura(m, n);
                         });
                     });
    }

    // Payments: the movements whose causal has no register type.
    BloccoTemporaneo pagamenti;
    qint64 recordPagamenti = 0;
    bool pagamentiTrovati = false;
    {
        const QString daDove =
            righe + QStringLiteral(" Left Join") + contoRiga + where + QStringLiteral(" And Causali.TipoReg Is Null");
        const long totale = Conta(db, conn, daDove);
        pagamentiTrovati = totale > 0;
        if (pagamentiTrovati) {
            Cursore c(db, conn,
                      ColonneMovimento(false) + daDove
                          + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigReg"));
            PerMovimento(m_contesto, c, totale, false, m_avanzamento, QStringLiteral("Trasferimento Pagamenti"),
                         [&](const MovimentoZucchetti& m) {
                             esporta(m, pagamenti, recordPagamenti, [&](qint64& n) {
                                 n = 1;
                                 return ago ? RecordAgo::Pagamento(m) : RecordZucchetti::Pagamento(m);
                             });
                         });
        }
    }

    // The selected movements that no step wrote.
    {
        Cursore c(db, conn,
                  QStringLiteral("Select MovPnTesFatt.Anno, MovPnTesFatt.NumReg, Causali.Causale, Causali.TipoReg"
                                 " From MovPnTesFatt Left Join Causali On MovPnTesFatt.Causale = Causali.Causale")
                      + where + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        while (c.Avanza()) {
            const Chiave k{c.Valore(0).toLongLong(), c.Valore(1).toLongLong()};
            if (insiemeEsportati.contains(k) || segnalati.contains(k)) continue;
            const QString tipoReg = Semplice(c, 3);
            if (c.Valore(2).isNull()) {
                segnala(k, QStringLiteral("causale inesistente"));
            } else if (tipoReg.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0) {
                segnala(k, QStringLiteral("nessun registro IVA per prefisso e anno, o movimento senza righe"));
            } else if (!c.Valore(3).isNull()) {
                segnala(k, QStringLiteral("causale con tipo registro %1 non esportata").arg(tipoReg));
            } else {
                segnala(k, QStringLiteral("movimento senza righe"));
            }
        }
    }

    // The file: header, sections, trailer; appended after the earlier batches when asked. Nothing at all when
    // every movement was left out.
    if (esportati.isEmpty()) {
        const QString messaggio =
            ConcludiEsportazione(esportazione, rapporto, 0, QStringLiteral("Movimenti"), QString());
        m_avanzamento.Chiudi();
        return messaggio;
    }
    m_avanzamento.Avanza(0, QStringLiteral("Scrittura del file"));
    SpedizioneZucchetti spedizione;
    if (m_contesto.menu) {
        spedizione.idAzienda = m_contesto.menu->LeggiPar(QStringLiteral("IdAzienda"), QString()).toString();
        spedizione.tipoContabilita =
            m_contesto.menu->LeggiPar(QStringLiteral("TabEseCoge.TipoContabilita"), QString()).toString();
    }
    spedizione.numero = imp.numeroSpedizione;
    spedizione.data = imp.dataSpedizione;
    spedizione.appReg = imp.appReg;
    m_scritturaIniziata = true;
    FileUscita& file = esportazione.File(s.nomeFile, s.accoda);
    if (ago) {
        const QByteArray testata = RecordAgo::Testata('I', spedizione);
        file.Scrivi(testata);
        clienti.CopiaIn(file);
        fatture.CopiaIn(file);
        if (pagamentiTrovati) pagamenti.CopiaIn(file);
        file.Scrivi(RecordAgo::Testata('C', spedizione));
    } else {
        const int sezioni = pagamentiTrovati ? 3 : 2;
        const qint64 conteggio = recordClienti + 2 + recordFatture + 2 + (pagamentiTrovati ? recordPagamenti + 2 : 0);
        file.Scrivi(RecordZucchetti::Testata('I', sezioni, conteggio, spedizione));
        const auto sezione = [&](const char* apertura, const char* chiusura, BloccoTemporaneo& blocco, qint64 record) {
            file.Scrivi(RecordZucchetti::Apertura(apertura));
            blocco.CopiaIn(file);
            file.Scrivi(RecordZucchetti::Chiusura(chiusura, record));
        };
        sezione("FCLIEFORN", "ECLIEFORN", clienti, recordClienti);
        sezione("FFATTVEND", "EFATTVEND", fatture, recordFatture);
        if (pagamentiTrovati) sezione("FMOCONTAB", "EMOCONTAB", pagamenti, recordPagamenti);
        file.Scrivi(RecordZucchetti::Testata('C', sezioni, conteggio, spedizione));
    }
    const QString messaggio =
        ConcludiEsportazione(esportazione, rapporto, esportati.size(), QStringLiteral("Movimenti"),
                             QStringLiteral("Scaricati ma non segnati come trasferiti "), primaDellaConclusione);
    m_avanzamento.Chiudi();
    return messaggio;
}
