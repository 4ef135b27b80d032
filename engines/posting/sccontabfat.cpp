/*
 * Gives the posting methods their data: settings, the list of invoices to post, the header of the
 * current invoice and the fields of its causal. ChiaviSelezione lists the keys, then ApriFattura
 * opens one invoice at a time in m_recFat, which Campo, CampoNull and Testo read by column name.
 * They therefore need an invoice opened first. LeggiImpostazioni must run before ApriFattura,
 * because one of its settings decides which columns are selected.
 */
#include "engines/posting/sccontabfat.h"

#include "engines/footer/sccalcpiedefat.h"
#include "engines/ledger/anagrafichetrasferimento.h"
#include "engines/posting/impianto.h"
#include "frame/arith/anno_contabile.h"
#include "frame/config/configurazione.h"
#include "frame/db/campicodice.h"
#include "platform/data/cursore.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

scContabFat::scContabFat(const ContestoAzienda& azienda) : m_contesto(azienda) {}

// Uses m_anagrafiche when it is set and asks the menu otherwise. In the second case a missing
// parameter comes back as an empty text, which callers test to move on to a fallback.
QString scContabFat::Parametro(QStringView chiave) const
{
    if (m_anagrafiche) return m_anagrafiche->Parametro(chiave.toString());
    return m_contesto.menu->LeggiPar(chiave.toString(), QString()).toString();
}

// Returns the state of the accounting year and puts the year in anno. The answer comes from m_anni
// when that is set, otherwise from a direct read.
int scContabFat::AnnoContabile(const QDate& data, int& anno) const
{
    return m_anni ? m_anni->Leggi(data, anno) : LeggiAnnoContabile(m_contesto, data, anno);
}

scContabFat::~scContabFat()
{
    // The recordset stays open after each invoice and is reused by the next, so the last one is
    // closed here.
    m_recFat.Close(m_nomeRecFat);
}

// Both settings default to "N", so the features stay off until they are switched on.
void scContabFat::LeggiImpostazioni()
{
    m_cigCupDaFe =
        LeggiParametro(m_contesto.menu, QStringLiteral("Contabil"), QStringLiteral("CigCupDaFe"), QStringLiteral("N"))
            .toString();
    m_copiaOrigInDoc = Uguale(LeggiParametro(m_contesto.menu, QStringLiteral("Fatture"),
                                             QStringLiteral("CopiaOrigInDoc"), QStringLiteral("N"))
                                  .toString(),
                              u"S");
}

// Makes this invoice the current one for all later reads; false means that no invoice has this
// key, and its fields must not be read.
bool scContabFat::ApriFattura(int16_t anno, int32_t numRif)
{
    // Causal fields are remembered for one invoice only, so a causal changed during the run is
    // read afresh at the next one.
    m_campiCausali.clear();
    const QString filtro = QStringLiteral(" WHERE  FatTest.Anno =") + m_contesto.Lit(anno, TipoIntero)
                           + QStringLiteral(" AND FatTest.NumRif=") + m_contesto.Lit(numRif, TipoLungo);
    // The name returned is stored and passed in again at the next call, which ties each opening to
    // the same recordset name.
    m_nomeRecFat = m_recFat.Open(*m_contesto.db, m_contesto.connessione, m_nomeRecFat, SqlSelezione(filtro), false,
                                 RsAggiornabile);
    return !m_recFat.NoRecords(m_nomeRecFat);
}

// Collects the keys in full before returning, so no cursor is left open while the invoices are
// handled. The filter must bring its own leading space and WHERE, and may name only columns of
// FatTest, the one table read here.
std::vector<scContabFat::ChiaveFattura> scContabFat::ChiaviSelezione(const QString& filtro) const
{
    std::vector<ChiaveFattura> chiavi;
    Cursore c(*m_contesto.db, m_contesto.connessione,
              QStringLiteral("SELECT FatTest.Anno, FatTest.NumRif FROM FatTest") + filtro + OrdineSelezione);
    while (c.Avanza())
        chiavi.push_back(
            {static_cast<int16_t>(UtilComuni::ConvIntero(c.Valore(0))), UtilComuni::ConvNumero(c.Valore(1))});
    return chiavi;
}

// The joins are all LEFT, so an invoice without currency, payment or customer record is still
// selected, with nulls in those columns. The CIG and CUP columns exist in the result only when
// m_cigCupDaFe is "S".
QString scContabFat::SqlSelezione(const QString& filtro) const
{
    const bool fe = Uguale(m_cigCupDaFe, u"S");
    return QStringLiteral("SELECT FatTest.*, FattDocumenti.*, Monete.*")
           + QStringLiteral(", PianoConti.CCorrente, PianoConti.BlackList, PianoConti.PartIva")
           + QStringLiteral(", PianoConti.IvaCassaDisabil, PianoConti.DataProcConcA, PianoConti.DataProcConcDa")
           + (fe ? QStringLiteral(", FatTestFe.FEOrdAcqCIG, FatTestFe.FEOrdAcqCUP") : QString())
           + QStringLiteral(", Pagamenti.PagTipo, Pagamenti.ScadValuta,PagTipi.*") + QStringLiteral(" FROM")
           + QStringLiteral(" ((((((FatTest LEFT JOIN FattDocumenti")
           + QStringLiteral(" ON FatTest.FattDocumento = FattDocumenti.FattDocumento)")
           + QStringLiteral(" LEFT JOIN PianoConti") + QStringLiteral(" ON FatTest.ContoCli = PianoConti.Conto")
           + QStringLiteral(" AND FatTest.MastroCli = PianoConti.Mastro")
           + QStringLiteral(" AND FatTest.GruppoCli = PianoConti.Gruppo)") + QStringLiteral(" LEFT JOIN Monete")
           + QStringLiteral(" ON FatTest.Moneta = Monete.Moneta)") + QStringLiteral(" LEFT JOIN Pagamenti")
           + QStringLiteral(" ON FatTest.Pagamento = Pagamenti.Pagamento)") + QStringLiteral(" LEFT JOIN PagTipi")
           + QStringLiteral(" ON Pagamenti.PagTipo = PagTipi.PagTipo)")
           + (fe ? QStringLiteral(" LEFT JOIN FatTestFe") + QStringLiteral(" ON FatTest.Anno = FatTestFe.Anno")
                       + QStringLiteral(" AND FatTest.NumRif = FatTestFe.NumRif)")
                 : QStringLiteral(")"))
           + filtro + OrdineSelezione;
}

// Besides returning the fields, it copies several into members, so a call for another causal
// replaces the state that belongs to the current one.
CampiCausale scContabFat::LeggiCausale(const QString& causale)
{
    const QVariantList v = CampiDellaCausale(
        causale, {QStringLiteral("InValuta"), QStringLiteral("IvaGruppo"), QStringLiteral("IvaMastro"),
                  QStringLiteral("IvaConto"), QStringLiteral("IntraCee"), QStringLiteral("RevCharge"),
                  QStringLiteral("ImportNoCee"), QStringLiteral("NotaVar"), QStringLiteral("ImportAutRsm"),
                  QStringLiteral("FattDett"), QStringLiteral("RegimeMargine"), QStringLiteral("SplitPay")});
    // The indexes follow the list of names above and the order of the fields in CampiCausale; a
    // new field must be added at the same place in all three.
    const auto t = [&v](int i) { return v[i].toString(); };
    const CampiCausale c{t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(11)};
    m_intraCee = c.IntraCee;
    m_revCharge = c.RevCharge;
    m_importNoCee = c.ImportNoCee;
    m_importAutRsm = c.ImportAutRsm;
    m_fattDett = c.FattDett;
    m_regimeMargine = c.RegimeMargine;
    m_splitPay = Uguale(c.SplitPay, u"S");
    return c;
}

QVariantList scContabFat::CampiDellaCausale(const QString& causale, const QStringList& campi)
{
    // The list of fields is part of the key, since the same causal is read with different lists.
    // The control character between the parts keeps them from running together.
    const QString chiave = causale.trimmed() + u'\x1f' + campi.join(u'\x1f');
    auto trovati = m_campiCausali.constFind(chiave);
    if (trovati == m_campiCausali.cend())
        trovati =
            m_campiCausali.insert(chiave, LeggiCampiCodice(m_contesto, QStringLiteral("Causale"), causale, campi));
    // The list is returned by value, so a caller's copy stays valid when ApriFattura empties the
    // cache.
    return *trovati;
}

QVariant scContabFat::Campo(const QString& nome) const
{
    return m_recFat.Value(m_nomeRecFat, nome);
}

QVariant scContabFat::CampoNull(const QString& nome) const
{
    return m_recFat.ValueNull(m_nomeRecFat, nome);
}

// A null value gives an empty text, so use CampoNull where the two must be told apart.
QString scContabFat::Testo(const QString& nome) const
{
    return Campo(nome).toString();
}
