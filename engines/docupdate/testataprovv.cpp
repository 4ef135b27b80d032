/*
 * Writes the commission header of one agent for an invoice. A number one above the highest in use
 * is taken first, then a new FattProvTes row is filled from the invoice, its document type and
 * currency, and the agent. Amounts go in either the invoice's currency or the company's, with the
 * document type's sign. The gifts and withholding figure comes from a footer calculation that is
 * run once and then kept in the object.
 */
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/codici.h"
#include "engines/docupdate/lireeuro.h"
#include "engines/docupdate/slotprovv.h"
#include "engines/footer/sccalcpiedefat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/famigliadocumento.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <limits>

// Returns the highest IdTest on file, not a free one: the caller checks it and adds 1. Two calls
// without a written header in between give the same number.
int32_t AggiornamentoFattura::NuovoIdTestProvv()
{
    const QString nome =
        m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                  QStringLiteral("Select Max(IdTest) AS Ultimo from FattProvTes"), false, RsSolaLettura);
    // Max over an empty table still returns one row, holding Null, so there is always a value to
    // read.
    const int32_t ultimo = UtilComuni::ConvNumero(m_rs.Value(nome, QStringLiteral("Ultimo")));
    m_rs.Close(nome);
    return ultimo;
}

// Needs `rsTesta` to stand on the invoice, whose year and number select what the footer
// calculation works on.
double AggiornamentoFattura::OmaggiRitenuta(const QString& rsTesta)
{
    // Later calls return the kept figure without looking at `rsTesta`, so it holds for one invoice
    // only.
    if (m_omaggiRitenuta) return *m_omaggiRitenuta;
    if (!m_piede) m_piede = std::make_unique<scCalcPiedeFat>(m_contesto);
    m_piede->ImpostaTabelle(FamigliaDocumento::Fatture());
    m_piede->CalcPiedeFat(UtilComuni::ConvIntero(m_rs.Value(rsTesta, QStringLiteral("FatTest.Anno"))),
                          UtilComuni::ConvNumero(m_rs.Value(rsTesta, QStringLiteral("FatTest.NumRif"))), false, -1);
    // A calculation that reports errors counts as 0, and that 0 is kept too, so it isn't tried
    // again for the next agent.
    m_omaggiRitenuta = m_piede->oiNumErrori > 0 ? 0.0 : m_piede->odTotOmaggi.toDouble() + m_piede->odRitAcc.toDouble();
    return *m_omaggiRitenuta;
}

// Expects the invoice, document type and agent recordsets to stand on their records, and
// m_rsTestateProvv to be open for adding. Returns the new IdTest.
int32_t AggiornamentoFattura::CreaTestataProvv(const Slot& slot, const QString& rsTesta, const QString& rsDati)
{
    const int32_t ultimo = NuovoIdTestProvv();
    // Tested before the addition, because adding 1 to the largest int32_t, 2147483647, is
    // undefined behaviour in C++.
    if (ultimo == std::numeric_limits<int32_t>::max())
        throw ErroreRuntime(6, QStringLiteral("Overflow del numero della testata provvigioni"));
    const int32_t idTest = ultimo + 1;

    const auto testa = [&](const QString& colonna) { return m_rs.Value(rsTesta, colonna); };
    const auto agente = [&](const QString& colonna) { return m_rs.Value(slot.rsAgente, colonna); };

    // A document type with sign "-" turns a goods total of 100 into -100 in the header.
    const int segno = Uguale(m_rs.Value(rsDati, QStringLiteral("FattDocumenti.Segno")), QStringLiteral("-")) ? -1 : 1;

    const QString& nome = m_rsTestateProvv;
    m_rs.AddNew(nome);
    m_rs.SetValue(nome, QStringLiteral("IdTest"), idTest);
    m_rs.SetValue(nome, QStringLiteral("Agente"), slot.agente);
    // Names as literals: the recordsets find a name they were given before at once.
    static const QString copiate[][2] = {{QStringLiteral("GruppoCli"), QStringLiteral("FatTest.GruppoCli")},
                                         {QStringLiteral("MastroCli"), QStringLiteral("FatTest.MastroCli")},
                                         {QStringLiteral("ContoCli"), QStringLiteral("FatTest.ContoCli")},
                                         {QStringLiteral("DataDoc"), QStringLiteral("FatTest.DataDoc")},
                                         {QStringLiteral("FattDocumento"), QStringLiteral("FatTest.FattDocumento")},
                                         {QStringLiteral("PreDoc"), QStringLiteral("FatTest.PreDoc")},
                                         {QStringLiteral("NumDoc"), QStringLiteral("FatTest.NumDoc")}};
    for (const auto& colonna : copiate) m_rs.SetValue(nome, colonna[0], testa(colonna[1]));

    QString valuta = agente(QStringLiteral("Agenti.Valuta")).toString();
    // An agent without a currency choice is treated as "N", which makes the test below convert
    // foreign invoices.
    if (valuta.isEmpty()) valuta = QStringLiteral("N");
    const QString moneta = testa(QStringLiteral("FatTest.Moneta")).toString();
    const double totMerce = UtilComuni::ConvDouble(testa(QStringLiteral("FatTest.TotMerce")));
    const double totDocum = UtilComuni::ConvDouble(testa(QStringLiteral("FatTest.TotDocum")));
    // Conversion happens only for choice "N" and an invoice not in the company's currency.
    // Otherwise the invoice's currency, rate and amounts are written together unchanged.
    if (Uguale(valuta, QStringLiteral("N")) && !Uguale(moneta, gsMonetaDitta)) {
        const QVariant cambio = testa(QStringLiteral("FatTest.Cambio"));
        const QString operatore = m_rs.Value(rsDati, QStringLiteral("Monete.Operatore")).toString();
        // A company whose currency is not the euro takes the lire result.
        const bool inEuro = Uguale(gsMonetaDitta, gsCodEuro);
        double lire = 0;
        double euro = 0;
        m_rs.SetValue(nome, QStringLiteral("Moneta"), gsMonetaDitta);
        // The rate is 1 because the amounts written next are already in the company's currency.
        m_rs.SetValue(nome, QStringLiteral("Cambio"), 1);
        // Both conversions fill the same two variables, so the goods total must be stored before
        // the document total is converted.
        LireEuro(m_contesto, totMerce, cambio, operatore, moneta, lire, euro);
        m_rs.SetValue(nome, QStringLiteral("TotMerceFatt"), (inEuro ? euro : lire) * segno);
        LireEuro(m_contesto, totDocum, cambio, operatore, moneta, lire, euro);
        m_rs.SetValue(nome, QStringLiteral("ImportoFatt"), (inEuro ? euro : lire) * segno);
    } else {
        m_rs.SetValue(nome, QStringLiteral("Moneta"), moneta);
        m_rs.SetValue(nome, QStringLiteral("Cambio"), testa(QStringLiteral("FatTest.Cambio")));
        m_rs.SetValue(nome, QStringLiteral("TotMerceFatt"), totMerce * segno);
        m_rs.SetValue(nome, QStringLiteral("ImportoFatt"), totDocum * segno);
    }
    m_rs.SetValue(nome, QStringLiteral("Listino"), testa(QStringLiteral("FatTest.Listino")));
    m_rs.SetValue(nome, QStringLiteral("SubAgente"), agente(QStringLiteral("Agenti.SubAgente")));
    static const QString stati[] = {QStringLiteral("StatoSubAge"), QStringLiteral("Stato"), QStringLiteral("Sospeso")};
    for (const QString& colonna : stati) m_rs.SetValue(nome, colonna, QStringLiteral("N"));
    // To the advance on the invoice header is added the figure from the footer: an advance of 50
    // and a footer figure of 20 are stored as 70.
    const double acconto = UtilComuni::ConvDouble(testa(QStringLiteral("FatTest.Acconto"))) + OmaggiRitenuta(rsTesta);
    m_rs.SetValue(nome, QStringLiteral("Acconto"), acconto);
    m_rs.SetValue(nome, QStringLiteral("TipoCalcoloAge"), agente(QStringLiteral("Agenti.TipoCalcolo")));
    m_rs.SetValue(nome, QStringLiteral("TipoLiquidAge"), agente(QStringLiteral("Agenti.TipoLiquid")));
    m_rs.SetValue(nome, QStringLiteral("TipoCalcoloSub"), agente(QStringLiteral("SubAgenti.TipoCalcolo")));
    m_rs.SetValue(nome, QStringLiteral("TipoLiquidSub"), agente(QStringLiteral("SubAgenti.TipoLiquid")));
    m_rs.Update(nome);
    // Puts the recordset back on the row just added, so that code running after this call finds
    // the new header as the current record.
    m_rs.GoLastModified(nome);
    return idTest;
}
