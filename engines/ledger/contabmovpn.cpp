#include "engines/ledger/contabmovpn.h"

#include "engines/ledger/aggiornapdcprog.h"
#include "engines/ledger/anagrafichetrasferimento.h"
#include "engines/ledger/scadenzeregistrazione.h"
#include "engines/ledger/tabelleprimanota.h"
#include "engines/ledger/updatenokeydoppia.h"
#include "engines/ledger/valorelegato.h"
#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

// Copies the current source row into a new pending row of the target.
void Copia(RecDat& rd, const QString& origine, const QString& destinazione)
{
    const long esito = rd.CopyRecord(origine, destinazione, true, false, true);
    if (esito != 0)
        throw ErroreRuntime(-esito - 100, QStringLiteral("Copia della riga in %1 non riuscita").arg(destinazione),
                            QStringLiteral("RecDat.CopyRecord"));
}

// A target table of the transfer: an unknown destination kind has none, an error.
const QString& Destinazione(const QString& tabella)
{
    if (tabella.isEmpty())
        throw ErroreRuntime(3078, QStringLiteral("Tipo di prima nota di destinazione sconosciuto"),
                            QStringLiteral("ContabMovPn"));
    return tabella;
}

// The recordset under `nome` on no rows of a target table, through which
// rows are only added: opened once, read forward only, so that it holds no
// row it has written however many it adds.
QString ApriVuoto(RecDat& rd, const ContestoAzienda& contesto, const QString& nome, const QString& tabella)
{
    Destinazione(tabella);
    if (rd.Esiste(nome)) return nome;
    return rd.Open(*contesto.db, contesto.connessione, nome,
                   QStringLiteral("Select * from ") + tabella + QStringLiteral(" where 1 = 0"), false,
                   RsAggiornabileAvanti);
}

QString FiltroIntervallo(const ContestoAzienda& contesto, const ArgContabMovPn& a, const char* e)
{
    QString filtro = QStringLiteral(" Anno = ") + contesto.Lit(a.piAnno, TipoIntero);
    if (a.plNumRegDa > 0)
        filtro += QStringLiteral(" %1 NumReg >= ").arg(QLatin1String(e))
                  + contesto.Lit(static_cast<qlonglong>(a.plNumRegDa), TipoLungo);
    if (a.plNumRegA > 0)
        filtro += QStringLiteral(" %1 NumReg <= ").arg(QLatin1String(e))
                  + contesto.Lit(static_cast<qlonglong>(a.plNumRegA), TipoLungo);
    return filtro;
}

// The columns that tell which registration a source header is: the
// causal, the document and the invoice it posts. Transit numbers are taken
// again once their registration has left, so the same number may stand for
// another registration by the time a page read earlier reaches it.
struct ColonnaIdentita {
    const char* nome;
    int tipo;
};
constexpr ColonnaIdentita ColonneIdentita[] = {{"Causale", TipoTesto},  {"PreDoc", TipoTesto},  {"NumDoc", TipoTesto},
                                               {"PreProt", TipoTesto},  {"NumProt", TipoLungo}, {"AnnoFat", TipoLungo},
                                               {"NumRifFat", TipoLungo}};

// Claims a source registration by locking its rows (an update that changes
// nothing), provided its header is still the one read in `testata` (each
// identity column equal to the value read, Null as Null): a transfer that
// claims it at the same time waits, then finds no rows once this one has
// moved it, and a number that another registration has taken since is not
// claimed for the one read. The number of rows claimed tells whether this
// call is the one that moves it. The values are bound: the statement keeps
// one shape for the registrations whose identity has the same Null columns.
long Reclama(const ContestoAzienda& contesto, const ArgContabMovPn& a, const RecDat& rd, const QString& testata,
             int anno, long numReg)
{
    const QString& h = a.psTabTes;
    QString sql = QStringLiteral(
                      "Update %1 Set NumReg = NumReg where %1.Anno = ? and %1.NumReg = ? and exists"
                      " (Select 1 from %2 where %2.Anno = ? and %2.NumReg = ?")
                      .arg(a.psTabDett, h);
    QList<QVariant> valori{anno, static_cast<qlonglong>(numReg), anno, static_cast<qlonglong>(numReg)};
    for (const ColonnaIdentita& colonna : ColonneIdentita) {
        const QString nome = QLatin1String(colonna.nome);
        const QVariant valore = rd.ValueNull(testata, nome);
        sql += QStringLiteral(" and ") + h + u'.' + nome;
        if (valore.isNull()) {
            sql += QStringLiteral(" is Null");
            continue;
        }
        sql += QStringLiteral(" = ?");
        valori.append(ValoreLegato(valore, colonna.tipo));
    }
    return contesto.db->EseguiConValori(contesto.connessione, sql + u')', valori);
}

// Deletes the rows and VAT rows of a source registration once they are
// copied, its key bound: one statement kept prepared for every registration.
void CancellaSorgente(const ContestoAzienda& contesto, const ArgContabMovPn& a, int anno, long numReg)
{
    for (const QString& tabella : {a.psTabDett, a.psTabIva})
        contesto.db->EseguiConValori(contesto.connessione,
                                     QStringLiteral("Delete From %1 where %1.Anno = ? and %1.NumReg = ?").arg(tabella),
                                     {anno, static_cast<qlonglong>(numReg)});
}

// The source keys a call selected, as runs of consecutive numbers, so that
// a run over a whole year keeps a handful of pairs rather than every key.
class ChiaviSelezionate {
public:
    void Aggiungi(long numReg)
    {
        if (!m_tratti.isEmpty() && m_tratti.last().second + 1 == numReg)
            m_tratti.last().second = numReg;
        else
            m_tratti.append({numReg, numReg});
    }
    const QList<std::pair<long, long>>& Tratti() const { return m_tratti; }

private:
    QList<std::pair<long, long>> m_tratti;
};

// Deletes the selected source headers that have no rows left, a slice of runs per statement.
void CancellaTestate(const ContestoAzienda& contesto, const ArgContabMovPn& a, const ChiaviSelezionate& chiavi)
{
    constexpr qsizetype Fetta = 200;
    const QList<std::pair<long, long>>& tratti = chiavi.Tratti();
    for (qsizetype inizio = 0; inizio < tratti.size(); inizio += Fetta) {
        QStringList condizioni;
        for (const auto& [primo, ultimo] : tratti.mid(inizio, Fetta)) {
            condizioni.append(
                primo == ultimo
                    ? QStringLiteral("NumReg = ") + contesto.Lit(static_cast<qlonglong>(primo), TipoLungo)
                    : QStringLiteral("NumReg between ") + contesto.Lit(static_cast<qlonglong>(primo), TipoLungo)
                          + QStringLiteral(" and ") + contesto.Lit(static_cast<qlonglong>(ultimo), TipoLungo));
        }
        contesto.db->Execute(contesto.connessione,
                             QStringLiteral("Delete From %1 where Anno = ").arg(a.psTabTes)
                                 + contesto.Lit(a.piAnno, TipoIntero) + QStringLiteral(" and (")
                                 + condizioni.join(QStringLiteral(" or "))
                                 + QStringLiteral(") and not exists (Select 1 from %1 where %1.Anno = %2.Anno"
                                                  " and %1.NumReg = %2.NumReg)")
                                       .arg(a.psTabDett, a.psTabTes));
    }
}

class Trasferimento {
public:
    Trasferimento(const ContestoAzienda& contesto, ArgContabMovPn& a)
        : m_a(a),
          m_contesto(contesto),
          m_destinazione(TabellePrimaNota::DiTipo(a.psTipo)),
          m_rd(a.pRecDat ? *a.pRecDat : m_proprio),
          m_anagrafiche(a.pAnagrafiche ? *a.pAnagrafiche : m_proprie.emplace(m_contesto))
    {
        m_contFatt = m_anagrafiche.Parametro(QStringLiteral("Fat.ContFatt"));
        if (m_contFatt.isEmpty()) m_contFatt = QStringLiteral("N");
        m_fattCreaScad = m_anagrafiche.Parametro(QStringLiteral("Fat.FattCreaScad"));
    }

    // Returns false when the selection is empty. The headers are read a page
    // at a time in key order, so the run holds one page however large the year.
    bool Esegui()
    {
        constexpr int Pagina = 500;
        bool trovate = false;
        long ultima = 0;
        for (bool altre = true; altre;) {
            QString sql = QStringLiteral("Select * from ") + m_a.psTabTes + QStringLiteral(" where")
                          + FiltroIntervallo(m_contesto, m_a, "And");
            if (trovate)
                sql += QStringLiteral(" And NumReg > ") + m_contesto.Lit(static_cast<qlonglong>(ultima), TipoLungo);
            sql += QStringLiteral(" Order by Anno, Numreg");
            m_rsTestate = m_rd.Open(*m_contesto.db, m_contesto.connessione, QStringLiteral("rsTestateTrasf"),
                                    SqlDialetto::Limita(m_contesto.dialetto, sql, Pagina), false, RsSolaLettura);
            altre = m_rd.RecordCount(m_rsTestate) == Pagina;
            if (!m_rd.NoRecords(m_rsTestate)) ApriRighe();
            for (; !m_rd.Eof(m_rsTestate); m_rd.MoveNext(m_rsTestate)) {
                const int anno = UtilComuni::ConvIntero(m_rd.Value(m_rsTestate, QStringLiteral("Anno")));
                const long numReg = UtilComuni::ConvNumero(m_rd.Value(m_rsTestate, QStringLiteral("NumReg")));
                trovate = true;
                ultima = numReg;
                m_selezionate.Aggiungi(numReg);
                Registrazione(anno, numReg);
            }
        }
        m_rd.Close(m_rsTestate);
        m_rd.Close(m_rsRighe);
        return trovate;
    }

    void CancellaTestateSelezionate()
    {
        if (m_a.pbSoloScad == 0 && m_a.pbRinumera == -1 && m_a.piNerr == 0)
            CancellaTestate(m_contesto, m_a, m_selezionate);
    }

private:
    // The rows of the page's registrations (from the first header's number
    // to the last's, in key order) in one query: each registration then
    // walks its own. The run never writes the source rows of a registration
    // before its turn, so they read as they would at its turn; one that
    // another transfer moves meanwhile is found by the claim, as before.
    void ApriRighe()
    {
        m_rd.MoveLast(m_rsTestate);
        const long ultima = UtilComuni::ConvNumero(m_rd.Value(m_rsTestate, QStringLiteral("NumReg")));
        m_rd.MoveFirst(m_rsTestate);
        const int anno = UtilComuni::ConvIntero(m_rd.Value(m_rsTestate, QStringLiteral("Anno")));
        const long prima = UtilComuni::ConvNumero(m_rd.Value(m_rsTestate, QStringLiteral("NumReg")));
        const QString r = m_a.psTabDett;
        m_rsRighe = m_rd.Open(
            *m_contesto.db, m_contesto.connessione, QStringLiteral("rsRigheTrasf"),
            QStringLiteral(
                "Select %1.Anno, %1.NumReg, %1.RigReg, %1.TipoPartita, %1.GruppoPartita, %1.MastroPartita,"
                " %1.ContoPartita, %1.DareAvere, %1.Importo, %1.ImportoMon, %1.Imposta, %1.ImpostaMon, %1.Iva,"
                " %1.Forzatura, Tabiva.RevCharge from %1 Left Join Tabiva On %1.Iva = Tabiva.Iva where %1.Anno=")
                    .arg(r)
                + m_contesto.Lit(anno, TipoIntero) + QStringLiteral(" and %1.NumReg>=").arg(r)
                + m_contesto.Lit(static_cast<qlonglong>(prima), TipoLungo) + QStringLiteral(" and %1.NumReg<=").arg(r)
                + m_contesto.Lit(static_cast<qlonglong>(ultima), TipoLungo)
                + QStringLiteral(" Order by %1.Anno, %1.Numreg, %1.Rigreg").arg(r),
            false, RsSolaLettura);
    }

    // The rows recordset stands on a row of registration numReg.
    bool RigaDi(long numReg) const
    {
        return !m_rd.Eof(m_rsRighe)
               && UtilComuni::ConvNumero(m_rd.Value(m_rsRighe, QStringLiteral("NumReg"))) == numReg;
    }

    void Registrazione(int anno, long numReg)
    {
        const QString& rsRighe = m_rsRighe;
        // Rows of numbers that no selected header has are passed over.
        while (!m_rd.Eof(rsRighe) && UtilComuni::ConvNumero(m_rd.Value(rsRighe, QStringLiteral("NumReg"))) < numReg)
            m_rd.MoveNext(rsRighe);
        if (!RigaDi(numReg)) return;
        const bool copia = m_a.pbSoloScad == 0;
        const bool rinumera = m_a.pbRinumera == -1;
        if (copia && rinumera) ApriTestate();
        RegistrazioneInCorso reg{m_a,
                                 m_contesto,
                                 m_rd,
                                 m_anagrafiche,
                                 m_rsTestate,
                                 m_destinazione.righe,
                                 m_contFatt,
                                 m_fattCreaScad,
                                 m_anagrafiche.Causale(m_rd.Value(m_rsTestate, QStringLiteral("Causale")).toString())};
        reg.annoSorgente = anno;
        reg.numRegSorgente = numReg;
        reg.rsScadenze = ScadenzeDaAggiungere();
        if (StessoCodice(reg.causale.ImportNoCee, "S"))
            LeggiCausale(m_contesto, reg.causale.CausConcatenata, reg.nonVendita, reg.senzaCoPart);

        Transazione transazione(m_contesto);
        if (copia && Reclama(m_contesto, m_a, m_rd, m_rsTestate, anno, numReg) == 0) return;

        const long numeroRighe = UtilComuni::ConvNumero(m_rd.Value(rsRighe, QStringLiteral("NumReg")));
        reg.numRegCont = numeroRighe;
        if (copia && rinumera) reg.numRegCont = CopiaTestata(m_rsDestTestate, numReg);
        m_a.plNumRegCont = reg.numRegCont;

        TotaliRegistrazione totali;
        const QDate dataReg = UtilComuni::ConvData(m_rd.Value(m_rsTestate, QStringLiteral("DataReg")));
        std::vector<RigaProgressivi> progressivi;
        for (; RigaDi(numReg); m_rd.MoveNext(rsRighe)) {
            AccumulaRiga(reg, totali, m_rd, rsRighe);
            if (copia) PostaRiga(rsRighe, reg, progressivi);
        }
        if (copia) {
            AggiornaPdcProg(m_contesto, progressivi, dataReg);
            CopiaRighe().Esegui(m_contesto, anno, numReg, rinumera, reg.numRegCont);
            m_anagrafiche.Copia(m_a.psTabIva, m_destinazione.iva, m_destinazione.testate)
                .Esegui(m_contesto, anno, numReg, rinumera, reg.numRegCont);
            CancellaSorgente(m_contesto, m_a, anno, numReg);
        }
        int errori = 0;
        QString testo;
        ScadenzeRegistrazione(reg, totali, errori, testo);
        if (errori != 0) {
            m_a.piNerr += errori;
            m_a.psErr += testo;
            return;
        }
        transazione.Conferma();
    }

    // The target headers are added through one recordset, kept by the
    // caller's RecDat across calls; its name tells the table it adds to.
    void ApriTestate()
    {
        if (m_rsDestTestate.isEmpty())
            m_rsDestTestate = ApriVuoto(m_rd, m_contesto, QStringLiteral("rsDestTesTrasf") + m_destinazione.testate,
                                        m_destinazione.testate);
    }

    // The open items are added through one recordset, opened by CreaScadenze
    // at the first registration that has any and kept with the others.
    static QString ScadenzeDaAggiungere() { return QStringLiteral("rsScadenzeTrasf"); }

    // The copy of the rows; an unknown target has none, an error.
    const CopiaTabella& CopiaRighe()
    {
        return m_anagrafiche.Copia(m_a.psTabDett, Destinazione(m_destinazione.righe), m_destinazione.testate);
    }

    long CopiaTestata(const QString& rsDestTestate, long numRegSorgente)
    {
        if (!m_numeraPerAnno)
            m_numeraPerAnno = StessoCodice(m_anagrafiche.Parametro(QStringLiteral("Coge.Azzera")), "S");
        long numero = ProssimoNumero(m_contesto, m_a.piAnno, m_destinazione.testate, QStringLiteral("NumReg"),
                                     !*m_numeraPerAnno, true);
        if (m_a.pbNumMinOrig != 0 && numRegSorgente > numero) numero = numRegSorgente;
        Copia(m_rd, m_rsTestate, rsDestTestate);
        m_rd.SetValue(rsDestTestate, QStringLiteral("NumReg"), static_cast<qlonglong>(numero));
        UpdateNoKeyDoppia(m_rd, rsDestTestate, QStringLiteral("NumReg"), numero);
        return numero;
    }

    // What a copied row adds beside itself: the year of the first row, its
    // progressives (posted with the registration's others).
    void PostaRiga(const QString& rsRighe, const RegistrazioneInCorso& reg, std::vector<RigaProgressivi>& progressivi)
    {
        if (m_a.pbRinumera == -1 && m_primaRiga) {
            m_a.piAnnoCont = UtilComuni::ConvIntero(m_rd.Value(rsRighe, QStringLiteral("Anno")));
            m_primaRiga = false;
        }
        if (!StessoCodice(m_a.psTipo, "N")) return;
        progressivi.push_back(RigaProgressiviDi(m_rd, rsRighe, reg.causale.TipoCausale));
    }

    ArgContabMovPn& m_a;
    ContestoAzienda m_contesto;
    std::optional<AnagraficheTrasferimento> m_proprie;  // when the caller keeps none
    TabellePrimaNota m_destinazione;
    QString m_contFatt;
    QString m_fattCreaScad;
    RecDat m_proprio;  // when the caller keeps none
    RecDat& m_rd;
    QString m_rsTestate;
    QString m_rsRighe;
    QString m_rsDestTestate;
    ChiaviSelezionate m_selezionate;
    AnagraficheTrasferimento& m_anagrafiche;
    bool m_primaRiga = true;
    std::optional<bool> m_numeraPerAnno;  // "Coge.Azzera", read at the first header copied
};

}  // namespace

void ContabMovPn(const ContestoAzienda& contesto, ArgContabMovPn& a)
{
    a.piNerr = 0;
    try {
        Trasferimento trasferimento(contesto, a);
        if (!trasferimento.Esegui()) {
            a.psMsg = QStringLiteral("Non ci sono movimenti nell'intervallo");
            return;
        }
        trasferimento.CancellaTestateSelezionate();
    } catch (const ErroreRuntime& errore) {
        ++a.piNerr;
        a.psErr += QStringLiteral(" (ContabMovPn) Errore n°")
                   + QString::number(UtilComuni::NumeroErrore(errore.numero())) + QStringLiteral(" ")
                   + errore.descrizione();
    }
}
