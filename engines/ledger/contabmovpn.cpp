#include "engines/ledger/contabmovpn.h"

#include "engines/ledger/aggiornapdcprog.h"
#include "engines/ledger/anagrafichetrasferimento.h"
#include "engines/ledger/paginatrasferimento.h"
#include "engines/ledger/scadenzeregistrazione.h"
#include "engines/ledger/tabelleprimanota.h"
#include "engines/ledger/updatenokeydoppia.h"
#include "engines/ledger/valorelegato.h"
#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

// A target table of the transfer: an unknown destination kind has none, an error.
const QString& Destinazione(const QString& tabella)
{
    if (tabella.isEmpty())
        throw ErroreRuntime(3078, QStringLiteral("Tipo di prima nota di destinazione sconosciuto"),
                            QStringLiteral("ContabMovPn"));
    return tabella;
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

// Claims a source registration by locking its rows, provided its header is
// still the one read in `testata` (each identity column equal to the value
// read, Null as Null): a transfer that claims it at the same time waits,
// then finds no rows once this one has moved it, and a number that another
// registration has taken since is not claimed for the one read. The number
// of rows claimed tells whether this call is the one that moves it. On
// PostgreSQL the rows are locked as read (FOR UPDATE), which leaves no new
// version of them behind: transit numbers are taken again, and every version
// left would lengthen the later lookups of the same number. Elsewhere an
// update that changes nothing locks them. The values are bound: the
// statement keeps one shape for the registrations whose identity has the
// same Null columns.
long Reclama(const ContestoAzienda& contesto, const ArgContabMovPn& a, const RigaSorgente& testata, int anno,
             long numReg)
{
    const QString& h = a.psTabTes;
    const bool perLettura = contesto.dialetto == Dialetto::Postgres;
    QString sql = (perLettura ? QStringLiteral("Select count(*) from (Select 1 from %1")
                              : QStringLiteral("Update %1 Set NumReg = NumReg"))
                      .arg(a.psTabDett)
                  + QStringLiteral(
                        " where %1.Anno = ? and %1.NumReg = ? and exists"
                        " (Select 1 from %2 where %2.Anno = ? and %2.NumReg = ?")
                        .arg(a.psTabDett, h);
    QList<QVariant> valori{anno, static_cast<qlonglong>(numReg), anno, static_cast<qlonglong>(numReg)};
    for (const ColonnaIdentita& colonna : ColonneIdentita) {
        const QString nome = QLatin1String(colonna.nome);
        const QVariant valore = testata.ValueNull(nome);
        sql += QStringLiteral(" and ") + h + u'.' + nome;
        if (valore.isNull()) {
            sql += QStringLiteral(" is Null");
            continue;
        }
        sql += QStringLiteral(" = ?");
        valori.append(ValoreLegato(valore, colonna.tipo));
    }
    sql += u')';
    if (!perLettura) return contesto.db->EseguiConValori(contesto.connessione, sql, valori);
    const QList<QVariant> conteggio = contesto.db->LeggiRigaConValori(
        contesto.connessione, sql + QStringLiteral(" for update of %1) reclamate").arg(a.psTabDett), valori);
    return conteggio.isEmpty() ? 0 : static_cast<long>(conteggio.first().toLongLong());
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
    // at a time in key order, each with its rows, so the run holds one page
    // however large the year. The run never writes the source rows of a
    // registration before its turn, so they read as they would at its turn;
    // one that another transfer moves meanwhile is found by the claim.
    bool Esegui()
    {
        PaginaTrasferimento pagina(m_contesto, m_a);
        bool trovate = false;
        std::optional<long> ultima;
        for (bool altre = true; altre;) {
            altre = pagina.Leggi(ultima);
            for (const RegistrazioneSorgente& registrazione : pagina.Registrazioni()) {
                trovate = true;
                ultima = registrazione.numReg;
                m_selezionate.Aggiungi(registrazione.numReg);
                Registrazione(registrazione);
            }
        }
        return trovate;
    }

    void CancellaTestateSelezionate()
    {
        if (m_a.pbSoloScad == 0 && m_a.pbRinumera == -1 && m_a.piNerr == 0)
            CancellaTestate(m_contesto, m_a, m_selezionate);
    }

private:
    void Registrazione(const RegistrazioneSorgente& sorgente)
    {
        if (sorgente.righe.empty()) return;
        const int anno = sorgente.anno;
        const long numReg = sorgente.numReg;
        const RigaSorgente& testata = *sorgente.testata;
        const bool copia = m_a.pbSoloScad == 0;
        const bool rinumera = m_a.pbRinumera == -1;
        RegistrazioneInCorso reg{
            m_a,           m_contesto,     m_rd,
            m_anagrafiche, testata,        m_destinazione.righe,
            m_contFatt,    m_fattCreaScad, m_anagrafiche.Causale(testata.Value(QStringLiteral("Causale")).toString())};
        reg.annoSorgente = anno;
        reg.numRegSorgente = numReg;
        reg.rsScadenze = ScadenzeDaAggiungere();
        if (StessoCodice(reg.causale.ImportNoCee, "S"))
            LeggiCausale(m_contesto, reg.causale.CausConcatenata, reg.nonVendita, reg.senzaCoPart);

        Transazione transazione(m_contesto);
        if (copia && Reclama(m_contesto, m_a, testata, anno, numReg) == 0) return;

        reg.numRegCont = numReg;
        if (copia && rinumera) reg.numRegCont = CopiaTestata(anno, numReg);
        m_a.plNumRegCont = reg.numRegCont;

        TotaliRegistrazione totali;
        const QDate dataReg = UtilComuni::ConvData(testata.Value(QStringLiteral("DataReg")));
        std::vector<RigaProgressivi> progressivi;
        for (const RigaSorgente& riga : sorgente.righe) {
            AccumulaRiga(reg, totali, riga);
            if (copia) PostaRiga(riga, reg, progressivi);
        }
        if (copia) {
            AggiornaPdcProg(m_contesto, progressivi, dataReg);
            CopiaRighe().Esegui(m_contesto, anno, numReg, rinumera, reg.numRegCont);
            m_anagrafiche.Copia(m_a.psTabIva, m_destinazione.iva)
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
        if (copia && rinumera) PrincipaleDellaFattura(testata, anno, reg.numRegCont);
    }

    // The caller's invoice has its main registration (the one with the
    // cash-basis flag) moved by this call to (anno, numReg).
    void PrincipaleDellaFattura(const RigaSorgente& testata, int anno, long numReg)
    {
        if (m_a.plNumRifFatPrinc == 0 || testata.ValueNull(QStringLiteral("IvaPerCassa")).isNull()
            || UtilComuni::ConvIntero(testata.Value(QStringLiteral("AnnoFat"))) != m_a.piAnnoFatPrinc
            || UtilComuni::ConvNumero(testata.Value(QStringLiteral("NumRifFat"))) != m_a.plNumRifFatPrinc)
            return;
        m_a.piAnnoContPrinc = anno;
        m_a.plNumRegContPrinc = numReg;
    }

    // The open items are added through one recordset, opened by CreaScadenze
    // at the first registration that has any and kept with the others.
    static QString ScadenzeDaAggiungere() { return QStringLiteral("rsScadenzeTrasf"); }

    // The copy of the rows; an unknown target has none, an error.
    const CopiaTabella& CopiaRighe() { return m_anagrafiche.Copia(m_a.psTabDett, Destinazione(m_destinazione.righe)); }

    // The source header copied into the target headers under the next
    // number, the one after it when another workstation takes it meanwhile.
    long CopiaTestata(int anno, long numRegSorgente)
    {
        if (!m_numeraPerAnno)
            m_numeraPerAnno = StessoCodice(m_anagrafiche.Parametro(QStringLiteral("Coge.Azzera")), "S");
        const QString& testate = Destinazione(m_destinazione.testate);
        long numero =
            ProssimoNumero(m_contesto, m_a.piAnno, testate, QStringLiteral("NumReg"), !*m_numeraPerAnno, true);
        if (m_a.pbNumMinOrig != 0 && numRegSorgente > numero) numero = numRegSorgente;
        const CopiaTabella& copia = m_anagrafiche.Copia(m_a.psTabTes, testate);
        ScriviNoKeyDoppia([&](long chiave) { copia.EseguiNumerata(m_contesto, anno, numRegSorgente, chiave); }, numero,
                          QStringLiteral("UpdateNoKeyDoppia"));
        return numero;
    }

    // What a copied row adds beside itself: the year of the first row, its
    // progressives (posted with the registration's others).
    void PostaRiga(const RigaSorgente& riga, const RegistrazioneInCorso& reg, std::vector<RigaProgressivi>& progressivi)
    {
        if (m_a.pbRinumera == -1 && m_primaRiga) {
            m_a.piAnnoCont = UtilComuni::ConvIntero(riga.Value(QStringLiteral("Anno")));
            m_primaRiga = false;
        }
        if (!StessoCodice(m_a.psTipo, "N")) return;
        progressivi.push_back(
            RigaProgressiviDi([&](const QString& colonna) { return riga.Value(colonna); }, reg.causale.TipoCausale));
    }

    ArgContabMovPn& m_a;
    ContestoAzienda m_contesto;
    std::optional<AnagraficheTrasferimento> m_proprie;  // when the caller keeps none
    TabellePrimaNota m_destinazione;
    QString m_contFatt;
    QString m_fattCreaScad;
    RecDat m_proprio;  // when the caller keeps none
    RecDat& m_rd;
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
