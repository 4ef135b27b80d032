#include "engines/ledger/scdecontabfat.h"

#include "engines/ledger/decontabmovpn.h"
#include "engines/ledger/verifdecontab.h"
#include "frame/arith/anno_contabile.h"
#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "frame/locks/sbloccafigli.h"
#include "frame/messages/msgcom.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>

namespace {

const QString kRsLock = QStringLiteral("rsLockDeContab");
const QString kRsLockMov = QStringLiteral("rsLockMovDeContab");
const QString kRsNuoviLockMov = QStringLiteral("rsNuoviLockMovDeContab");
// What the run reads and writes of an invoice header (its key, its
// references, the columns it resets).
const QString kColonneFattura = QStringLiteral(
    "FatTest.Anno, FatTest.NumRif, FatTest.PreDoc, FatTest.NumDoc, "
    "FatTest.DataDoc, FatTest.Stato, FatTest.AnnoCont, FatTest.NumCont");

void Avviso(const QString& testo)
{
    msgCom({.psLabel = testo});
}

// The run ends at the current invoice: its reason is already shown.
struct FineElaborazione {};

Blocco BloccoFattura(int anno, long numRif, bool soloControllo)
{
    return {.stato = FasiDeContab::Bloccata,
            .tipo = QStringLiteral("F"),
            .anno = anno,
            .numReg = numRif,
            .nomeRs = kRsLock,
            .descrizione = QStringLiteral("La fattura "),
            .gestione = QStringLiteral("7"),
            .soloControllo = soloControllo};
}

Blocco BloccoMovimento(const QString& tipo, int anno, long numReg, int annoFat, long numRif, bool soloControllo)
{
    return {.stato = FasiDeContab::Bloccata,
            .tipo = tipo,
            .anno = anno,
            .numReg = numReg,
            .nomeRs = kRsLockMov,
            .descrizione = QStringLiteral("Il movimento"),
            .gestione = QStringLiteral("7"),
            .soloControllo = soloControllo,
            .padreTipo = QStringLiteral("F"),
            .padreAnno = annoFat,
            .padreNumReg = numRif};
}

// Opens `nome` of `rd` on no rows of LockGest, of kind `tipo`, for lock rows
// added without a lookup, unless it is open already.
void ApriBlocchi(RecDat& rd, const ContestoAzienda& contesto, const QString& nome, int tipo)
{
    if (!rd.Esiste(nome))
        rd.Open(*contesto.db, contesto.connessione, nome, QStringLiteral("Select * from LockGest where 1 = 0"), false,
                tipo);
}

// One run of LanciaDeContab: the selection, the invoice in hand and its lock.
class DeContabilizzazione {
public:
    DeContabilizzazione(scDeContabFat& run, const ContestoAzienda& contesto, Avanzamento& avanzamento,
                        const std::function<void(const QString&)>& avviso)
        : m_run(run), m_contesto(contesto), m_avanzamento(avanzamento), m_avviso(avviso)
    {
    }

    void Esegui()
    {
        RecDat conta;
        const QString totale =
            conta.Open(*m_contesto.db, m_contesto.connessione, QString(),
                       QStringLiteral("SELECT COUNT(*) AS Fatture FROM FatTest ") + Condizione(), false, RsSolaLettura);
        const long fatture = UtilComuni::ConvNumero(conta.Value(totale, QStringLiteral("Fatture")));
        conta.Close(totale);
        if (fatture == 0) {
            if (m_run.obRipri) LiberaRipresaConclusa();
            Avviso(QStringLiteral("Non ci sono fatture da elaborare"));
            return;
        }
        m_avanzamento.Inizia(fatture, QStringLiteral("Decontabilizzazione fatture e annullamento  scadenze"));
        m_avviato = true;
        long passo = 0;
        m_avanzamento.Avanza(passo, QStringLiteral("Decontabilizzazione fatture e annullamento scadenze"));
        constexpr int Pagina = 500;
        QString dopo;
        for (bool altre = true; altre;) {
            m_rsFat = m_rd.Open(*m_contesto.db, m_contesto.connessione, QStringLiteral("rsFattureDeContab"),
                                SqlDialetto::Limita(m_contesto.dialetto,
                                                    QStringLiteral("SELECT ") + kColonneFattura
                                                        + QStringLiteral(" FROM FatTest ") + Condizione() + dopo
                                                        + QStringLiteral(" ORDER BY FatTest.Anno, FatTest.NumRif"),
                                                    Pagina));
            altre = m_rd.RecordCount(m_rsFat) == Pagina;
            for (; !m_rd.Eof(m_rsFat); m_rd.MoveNext(m_rsFat)) {
                m_avanzamento.Avanza(++passo);
                dopo = QStringLiteral(" and (FatTest.Anno > ") + m_contesto.Lit(Anno(), TipoIntero)
                       + QStringLiteral(" or (FatTest.Anno = ") + m_contesto.Lit(Anno(), TipoIntero)
                       + QStringLiteral(" and FatTest.NumRif > ")
                       + m_contesto.Lit(static_cast<qlonglong>(NumRif()), TipoLungo) + QStringLiteral("))");
                Fattura();
            }
        }
    }

    // The end of the run, whatever happened: the lock of an invoice left in
    // the middle goes, with the child locks of this user.
    void Chiudi()
    {
        if (m_avviato) m_avanzamento.Chiudi();
        if (m_bloccata) {
            CancellaBlocchiFigli(QStringLiteral("T"));
            CancellaBlocchiFigli(QStringLiteral("C"));
            QString nome = kRsLock;
            SbloccaDocumento(nome, true);
            m_bloccata = false;
        }
        if (ggGestRs().Esiste(kRsLock)) ggGestRs().Close(kRsLock);
    }

private:
    QVariant Fat(const char* colonna) const { return m_rd.Value(m_rsFat, QLatin1String(colonna)); }
    int Anno() const { return UtilComuni::ConvIntero(Fat("Anno")); }
    long NumRif() const { return UtilComuni::ConvNumero(Fat("NumRif")); }

    // The accounting year of an invoice date into m_annoCont, and the
    // outcome; the parameters are read at the first invoice, once for the
    // run (the company's years do not change during it).
    int AnnoContabile(const QDate& data)
    {
        if (!m_anniContabili) m_anniContabili.emplace(m_contesto);
        m_annoCont = 0;
        return m_anniContabili->Leggi(data, m_annoCont);
    }

    // The WHERE clause of the selection: posted invoices within the filters.
    QString Condizione() const
    {
        QString sql = QStringLiteral(" WHERE  FatTest.Stato=") + m_contesto.Lit(QStringLiteral("C"), TipoTesto);
        if (m_run.oiAnno > 0) sql += QStringLiteral(" and FatTest.Anno = ") + m_contesto.Lit(m_run.oiAnno, TipoIntero);
        if (!m_run.osFattDocFat.trimmed().isEmpty())
            sql += QStringLiteral(" and FatTest.FattDocumento =") + m_contesto.Lit(m_run.osFattDocFat, TipoTesto);
        if (m_run.olNumRifDa > 0)
            sql += QStringLiteral(" and FatTest.NumRif >=")
                   + m_contesto.Lit(static_cast<qlonglong>(m_run.olNumRifDa), TipoLungo);
        if (m_run.olNumRifA > 0)
            sql += QStringLiteral(" and FatTest.NumRif <=")
                   + m_contesto.Lit(static_cast<qlonglong>(m_run.olNumRifA), TipoLungo);
        if (!m_run.osPrefFat.trimmed().isEmpty())
            sql += QStringLiteral(" and FatTest.PreDoc =") + m_contesto.Lit(m_run.osPrefFat, TipoTesto);
        if (m_run.olNumDocDa > 0)
            sql += QStringLiteral(" and FatTest.NumDoc >=")
                   + m_contesto.Lit(static_cast<qlonglong>(m_run.olNumDocDa), TipoLungo);
        if (m_run.olNumDocA > 0)
            sql += QStringLiteral(" and FatTest.NumDoc <=")
                   + m_contesto.Lit(static_cast<qlonglong>(m_run.olNumDocA), TipoLungo);
        return sql;
    }

    void Esegui(const QString& sql) { m_contesto.db->Execute(m_contesto.connessione, sql); }

    // The user of the run, asked of the menu once.
    const QString& Utente()
    {
        if (!m_utente) m_utente = m_contesto.menu ? m_contesto.menu->Utente() : QString();
        return *m_utente;
    }

    void CancellaBlocchiFigli(const QString& tipo)
    {
        SbloccaFigli(m_contesto, QStringLiteral("F"), m_anno, m_numRif, tipo, Utente());
    }

    void CancellaScadenzeDocumento(const QVariant& prefisso, const QVariant& numero, const QVariant& data)
    {
        Esegui(QStringLiteral("Delete from Scadenze where  AnnoReg =") + m_contesto.Lit(m_annoCont, TipoIntero)
               + QStringLiteral(" and PreProt =") + m_contesto.Lit(prefisso, TipoTesto)
               + QStringLiteral(" and NumProt =") + m_contesto.Lit(numero, TipoLungo)
               + QStringLiteral(" and DataProt =") + m_contesto.Lit(data, TipoData) + QStringLiteral(" and Tipo =")
               + m_contesto.Lit(QStringLiteral("3"), TipoTesto));
    }

    // A resumed un-posting whose invoice was already taken back to printed:
    // its lock row and this user's child locks are freed.
    void LiberaRipresaConclusa()
    {
        m_anno = m_run.oiAnno;
        m_numRif = m_run.olNumRifDa;
        if (m_anno <= 0 || m_numRif <= 0) return;
        Blocco blocco = BloccoFattura(m_anno, m_numRif, true);
        if (BloccaDocumento(m_contesto, blocco) != BloccoPreso || blocco.gestione != QLatin1String("7")) return;
        RecDat rd;
        const QString fat = rd.Open(*m_contesto.db, m_contesto.connessione, QString(),
                                    QStringLiteral("Select Stato from FatTest where Anno = ")
                                        + m_contesto.Lit(m_anno, TipoIntero) + QStringLiteral(" and NumRif = ")
                                        + m_contesto.Lit(static_cast<qlonglong>(m_numRif), TipoLungo),
                                    false, RsSolaLettura);
        if (!rd.NoRecords(fat)
            && rd.Value(fat, QStringLiteral("Stato")).toString().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
            return;
        m_bloccata = true;
    }

    // What the feasibility check said of the current invoice, and the
    // movements it read: the ones to lock and to remove.
    struct Verifica {
        int codice = DecontabPossibile;
        bool transito = false;
        bool senzaMov = false;
        QList<MovimentoFattura> movimenti;
    };

    void Fattura()
    {
        m_anno = Anno();
        m_numRif = NumRif();
        if (AnnoContabile(UtilComuni::ConvData(Fat("DataDoc"))) != AnnoContabileAperto) {
            Avviso(QStringLiteral("Fattura di anno contabile chiuso: impossibile decontabilizzare"));
            throw FineElaborazione{};
        }
        Verifica v;
        if (m_run.obRipri || !BloccaInUnaTransazione(v)) BloccaPassoPasso(v);
        if (v.codice != DecontabPossibile) {
            m_avviso(
                QStringLiteral("La fatt. ") + Fat("PreDoc").toString() + QStringLiteral("/") + Fat("NumDoc").toString()
                + QStringLiteral(" del ") + UtilComuni::ConvData(Fat("DataDoc")).toString(QStringLiteral("dd/MM/yyyy"))
                + (v.codice == DecontabScadenzePagate
                       ? QStringLiteral(" non è ripristinabile a causa di scadenze in distinta")
                       : QStringLiteral(" non è ripristinabile a causa di movimenti di prima nota o IVA stampati")));
        }
        // The journal entry and the open items removed, the header back to
        // printed and the lock released in one transaction: an interruption
        // leaves the invoice either untouched under its lock or done.
        Transazione transazione(m_contesto);
        if (v.codice == DecontabPossibile) {
            if (v.senzaMov)
                CancellaScadenzeDocumento(Fat("PreDoc"), Fat("NumDoc"), Fat("DataDoc"));
            else if (v.transito)
                CancellaTransito();
            else
                StornaContabilita(v.movimenti);
            RipristinaTestata();
        }
        if (m_run.obRipri) {
            CancellaBlocchiFigli(QStringLiteral("T"));
            CancellaBlocchiFigli(QStringLiteral("C"));
        }
        // The lock recordset stays open for the next invoice's lock.
        QString nome = kRsLock;
        SbloccaDocumento(nome, false);
        transazione.Conferma();
        m_bloccata = false;
    }

    // The invoice in hand as an error line names it.
    QString Riferimento() const
    {
        return QStringLiteral("Fattura n.rif ") + QString::number(m_numRif) + QStringLiteral(" anno ")
               + QString::number(m_anno) + QStringLiteral(": ");
    }

    Verifica Controlla()
    {
        FatturaDaVerificare fattura{m_anno,
                                    m_numRif,
                                    Fat("PreDoc").toString(),
                                    UtilComuni::ConvNumero(Fat("NumDoc")),
                                    UtilComuni::ConvData(Fat("DataDoc")),
                                    m_annoCont};
        Verifica v;
        v.codice = VerifDecontab(m_contesto, fattura, v.transito, v.senzaMov, &v.movimenti);
        return v;
    }

    // The usual case, nobody else holding the invoice or its movements: the
    // invoice lock, the check, a child lock on every movement and the phase
    // before the removal written in one transaction, one commit for them all.
    // The lock rows are added without looking their keys up, through
    // recordsets kept open from invoice to invoice: a key that is taken makes
    // the database refuse the row. A lock refused or failed rolls the whole of
    // it back and returns false: the invoice is then locked step by step, with
    // the lookups and the questions.
    bool BloccaInUnaTransazione(Verifica& v)
    {
        Transazione blocchi(m_contesto);
        Blocco blocco = BloccoFattura(m_anno, m_numRif, false);
        ApriBlocchi(ggGestRs(), m_contesto, kRsLock, RsAggiornabile);
        if (InserisciBlocco(m_contesto, ggGestRs(), kRsLock, blocco) != BloccoPreso) return false;
        v = Controlla();
        if (v.codice == DecontabPossibile && !v.senzaMov) {
            const QString tipo = v.transito ? QStringLiteral("T") : QStringLiteral("C");
            ApriBlocchiMovimenti();
            for (const MovimentoFattura& movimento : v.movimenti) {
                Blocco figlio = Movimento(movimento, tipo, false);
                if (InserisciBlocco(m_contesto, m_rd, kRsNuoviLockMov, figlio) != BloccoPreso) return false;
            }
            AvanzaFase(m_contesto, kRsLock, v.transito ? FasiDeContab::Transito : FasiDeContab::Contabilita)
                .RichiediScritta(Riferimento());
        }
        blocchi.Conferma();
        m_bloccata = true;
        return true;
    }

    // The recordset of the child lock rows added without a lookup (they are
    // deleted by statement): read forward only, it holds no row it has
    // written, so it is opened once for the run.
    void ApriBlocchiMovimenti() { ApriBlocchi(m_rd, m_contesto, kRsNuoviLockMov, RsAggiornabileAvanti); }

    // The invoice lock taken (asking while it is in use), the check, then
    // outside resume mode a child lock on every movement, then the phase.
    void BloccaPassoPasso(Verifica& v)
    {
        BloccaFattura();
        v = Controlla();
        if (v.codice != DecontabPossibile || v.senzaMov) return;
        BloccaMovimenti(v.movimenti, v.transito ? QStringLiteral("T") : QStringLiteral("C"));
        AvanzaFase(m_contesto, kRsLock, v.transito ? FasiDeContab::Transito : FasiDeContab::Contabilita)
            .RichiediScritta(Riferimento());
    }

    void BloccaFattura()
    {
        Blocco blocco = BloccoFattura(m_anno, m_numRif, m_run.obRipri);
        if (m_run.obRipri) {
            const int esito = BloccaDocumento(m_contesto, blocco);
            // No journal row: another program has released the invoice, nothing is left to resume.
            if (esito == BloccoLibero) throw FineElaborazione{};
            if (esito != BloccoPreso) ErroreBlocco();
            m_bloccata = true;
            return;
        }
        for (;;) {
            blocco = BloccoFattura(m_anno, m_numRif, false);
            const int esito = BloccaDocumento(m_contesto, blocco);
            if (esito == BloccoPreso) break;
            if (esito == BloccoInUso || esito == BloccoDuplicato) {
                const int risposta = msgCom({.psLabel = QStringLiteral("Fattura in uso da ") + blocco.utente,
                                             .psCom1 = QStringLiteral("Riprova"),
                                             .pvCom2 = QStringLiteral("Esci")});
                if (risposta == 1) continue;
                throw FineElaborazione{};
            }
            ErroreBlocco();
        }
        m_bloccata = true;
    }

    // The journal could not be read or written for the invoice: the user is
    // told the error, and the run ends at this invoice.
    [[noreturn]] void ErroreBlocco() const
    {
        const UltimoErroreBlocco errore = UltimoErroreDiBlocco();
        Avviso(QStringLiteral("Errore n°") + QString::number(errore.numero) + QStringLiteral(" Fattura n.rif ")
               + QString::number(m_numRif) + QStringLiteral(" anno ") + QString::number(m_anno)
               + QStringLiteral(" errore nel loccaggio della testata fattura: ") + errore.testo);
        throw FineElaborazione{};
    }

    // Outside resume mode, a child lock on every movement, in their order;
    // on abandon those already taken are released, last first, and the run ends.
    void BloccaMovimenti(const QList<MovimentoFattura>& movimenti, const QString& tipo)
    {
        if (m_run.obRipri) return;
        for (qsizetype i = 0; i < movimenti.size(); ++i) {
            bool abbandona = false;
            int tentativi = 0;
            QString log;
            Blocco blocco = Movimento(movimenti[i], tipo, false);
            BloccaConRiprova(m_contesto, abbandona, blocco, tentativi, log);
            if (!abbandona) continue;
            for (qsizetype j = i - 1; j >= 0; --j) {
                Blocco preso = Movimento(movimenti[j], tipo, true);
                if (BloccaDocumento(m_contesto, preso) == BloccoPreso) {
                    QString nome = kRsLockMov;
                    SbloccaDocumento(nome, false);
                }
            }
            throw FineElaborazione{};
        }
        ggGestRs().Close(kRsLockMov);
    }

    Blocco Movimento(const MovimentoFattura& movimento, const QString& tipo, bool soloControllo) const
    {
        return BloccoMovimento(tipo, movimento.anno, movimento.numReg, m_anno, m_numRif, soloControllo);
    }

    QString Filtro(const QString& tabella) const
    {
        return QStringLiteral(" where %1.AnnoFat=").arg(tabella) + m_contesto.Lit(m_anno, TipoIntero)
               + QStringLiteral(" and %1.NumRifFat=").arg(tabella)
               + m_contesto.Lit(static_cast<qlonglong>(m_numRif), TipoLungo);
    }

    void CancellaTransito()
    {
        const QString movimenti =
            QStringLiteral(" where exists (Select 1 from MovPnTesFatt") + Filtro(QStringLiteral("MovPnTesFatt"))
            + QStringLiteral(" and MovPnTesFatt.Anno = %1.Anno and MovPnTesFatt.NumReg = %1.NumReg)");
        Esegui(QStringLiteral("Delete from MovPnIvaFatt") + movimenti.arg(QStringLiteral("MovPnIvaFatt")));
        Esegui(QStringLiteral("Delete from MovPnDettFatt") + movimenti.arg(QStringLiteral("MovPnDettFatt")));
        Esegui(QStringLiteral("Delete from MovPnTesFatt") + Filtro(QStringLiteral("MovPnTesFatt")));
        CancellaScadenzeDocumento(Fat("PreDoc"), Fat("NumDoc"), Fat("DataDoc"));
        CancellaBlocchiFigli(QStringLiteral("T"));
    }

    // The ledger registrations in key order; open items without a
    // registration number go by the first one's protocol.
    void StornaContabilita(const QList<MovimentoFattura>& movimenti)
    {
        const MovimentoFattura& primo = movimenti.first();
        const QVariant preProt = primo.preProt;
        const QVariant numProt = primo.numProt;
        const QVariant dataProt = primo.dataProt;
        for (const MovimentoFattura& movimento : movimenti) {
            const int anno = movimento.anno;
            const long numReg = movimento.numReg;
            long numErr = 0;
            QString errore;
            if (!DeContabMovPn(m_contesto, anno, numReg, numErr, errore, true, true, QStringLiteral("N"))) {
                Avviso(QStringLiteral("Errore n°") + QString::number(numErr) + QStringLiteral(" : ") + errore);
                throw FineElaborazione{};
            }
            if (numReg != 0)
                Esegui(QStringLiteral("Delete from Scadenze where  AnnoReg =") + m_contesto.Lit(m_annoCont, TipoIntero)
                       + QStringLiteral(" and NumReg =") + m_contesto.Lit(static_cast<qlonglong>(numReg), TipoLungo));
            else
                CancellaScadenzeDocumento(preProt, numProt, dataProt);
        }
        CancellaBlocchiFigli(QStringLiteral("C"));
    }

    void RipristinaTestata()
    {
        m_rd.Edit(m_rsFat);
        m_rd.SetValue(m_rsFat, QStringLiteral("Stato"), QStringLiteral("S"));
        m_rd.SetValue(m_rsFat, QStringLiteral("AnnoCont"), 0);
        m_rd.SetValue(m_rsFat, QStringLiteral("NumCont"), 0);
        m_rd.Update(m_rsFat);
    }

    scDeContabFat& m_run;
    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
    std::function<void(const QString&)> m_avviso;
    RecDat m_rd;
    QString m_rsFat;
    bool m_avviato = false;
    bool m_bloccata = false;
    int m_anno = 0;
    long m_numRif = 0;
    int m_annoCont = 0;
    std::optional<AnniContabili> m_anniContabili;
    std::optional<QString> m_utente;
};

}  // namespace

scDeContabFat::scDeContabFat(Avanzamento& avanzamento, const ContestoAzienda& contesto)
    : m_avanzamento(avanzamento), m_contesto(contesto)
{
}

void scDeContabFat::AccodaAvviso(const QString& testo)
{
    if (++m_avvisi < 30) osErrori += testo + QStringLiteral("\r\n");
    obWarning = true;
}

void scDeContabFat::LanciaDeContab()
{
    osErrori.clear();
    obErrore = false;
    obWarning = false;
    DeContabilizzazione run(*this, m_contesto, m_avanzamento, [this](const QString& testo) { AccodaAvviso(testo); });
    try {
        run.Esegui();
    } catch (const FineElaborazione&) {
        // Thrown only after the reason was shown (a closed year, "Esci" on an
        // invoice in use, a journal or movement error) or where nothing is left
        // to do: the run ends at the current invoice, and Chiudi releases what it holds.
    } catch (const ErroreRuntime& errore) {
        obErrore = true;
        Avviso(QStringLiteral("Errore n°") + QString::number(UtilComuni::NumeroErrore(errore.numero()))
               + QStringLiteral(" : ") + errore.descrizione());
    }
    try {
        run.Chiudi();
    } catch (const ErroreRuntime& errore) {
        // The invoice's lock could not be released: it stays for the recovery, and the user is told.
        obErrore = true;
        Avviso(QStringLiteral("Errore n°") + QString::number(UtilComuni::NumeroErrore(errore.numero()))
               + QStringLiteral(" : ") + errore.descrizione());
    }
}
