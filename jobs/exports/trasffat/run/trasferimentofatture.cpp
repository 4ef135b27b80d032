/*
 * Writes the selected invoices to the transfer file, a page at a time. Esegui turns the user's
 * choice into SQL, counts the rows, opens the output, then computes each invoice's footer and
 * passes head and footer to LineeFattura. EsecuzioneEsportazione receives each outcome through
 * Registra, either lines or a reason for leaving the invoice out, and Concludi ends the run. One
 * scCalcPiedeFat serves all invoices, so its results must be used before the next CalcPiedeFat.
 */
#include "jobs/exports/trasffat/run/trasferimentofatture.h"

#include "engines/footer/sccalcpiedefat.h"
#include "frame/config/configurazione.h"
#include "frame/core/famigliadocumento.h"
#include "frame/files/erroredato.h"
#include "frame/files/esecuzioneesportazione.h"
#include "frame/files/formativalori.h"
#include "jobs/exports/trasffat/run/lineefattura.h"
#include "platform/data/cursore.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

#include <utility>
#include <vector>

namespace {

using FormatoValori::Semplice;

// Without a menu client the default stands in, so the file becomes "Mov.txt" and the currency
// codes "L." and "Euro".
QString Parametro(const ContestoAzienda& contesto, const QString& chiave, const QString& predefinito)
{
    return contesto.menu ? contesto.menu->LeggiPar(chiave, predefinito).toString() : predefinito;
}

// Invoices whose footers are read together.
constexpr size_t kFatturePerPagina = 500;

// An invoice of the selection, as the file's T line takes it.
struct FatturaSelezionata {
    QVariant anno;
    QVariant numRif;
    TestataTrasferimento testata;
    QString moneta;
    QVariant cambio;
};

// Copies the current row, so the page can be used after the cursor has moved on.
// testata.estrazione and testata.cambio stay empty here; Esegui sets them once the footer has no
// errors.
FatturaSelezionata Leggi(const Cursore& fatture)
{
    FatturaSelezionata f;
    f.anno = fatture.Valore(QStringLiteral("Anno"));
    f.numRif = fatture.Valore(QStringLiteral("NumRif"));
    TestataTrasferimento& t = f.testata;
    // Joined without separators: "1", "02" and "345" give "102345".
    t.conto = Semplice(fatture, QStringLiteral("GruppoCli")) + Semplice(fatture, QStringLiteral("MastroCli"))
              + Semplice(fatture, QStringLiteral("ContoCli"));
    t.dataDoc = fatture.Valore(QStringLiteral("DataDoc"));
    t.preDoc = fatture.Valore(QStringLiteral("PreDoc"));
    t.numDoc = fatture.Valore(QStringLiteral("NumDoc"));
    t.pagamento = fatture.Valore(QStringLiteral("Pagamento"));
    t.segno = fatture.Valore(QStringLiteral("FattDocumenti.Segno"));
    t.ivaSosp = fatture.Valore(QStringLiteral("IvaSosp"));
    t.acconto = fatture.Valore(QStringLiteral("Acconto"));
    f.moneta = fatture.Valore(QStringLiteral("Moneta")).toString();
    f.cambio = fatture.Valore(QStringLiteral("Cambio"));
    return f;
}

// The first line of the footer's error text, as the reason of a left-out invoice.
QString MotivoPiede(const scCalcPiedeFat& piede)
{
    return piede.osErrori.section(QStringLiteral("\r\n"), 0, 0).trimmed();
}

}  // namespace

TrasferimentoFatture::TrasferimentoFatture(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

QString TrasferimentoFatture::PercorsoFile(const ContestoAzienda& contesto)
{
    return LeggiPercorso(
        QStringLiteral("Mov") + Parametro(contesto, QStringLiteral("IdAzienda"), QString()) + QStringLiteral(".txt"),
        QStringLiteral("Connessioni"), QStringLiteral("DriveDB"), QStringLiteral("Base"), QStringLiteral("DirDB"));
}

QString TrasferimentoFatture::Selezione(const SelezioneEsportazione& s) const
{
    // The Left Join keeps an invoice whose FattDocumento has no match; its Segno is then null.
    QString sql = QStringLiteral(
        "Select FatTest.Anno, FatTest.NumRif, FatTest.PreDoc, FatTest.NumDoc, FatTest.DataDoc"
        ", FatTest.GruppoCli, FatTest.MastroCli, FatTest.ContoCli"
        ", FatTest.Pagamento, FatTest.IvaSosp, FatTest.Cambio, FatTest.Acconto"
        ", FattDocumenti.Segno, FatTest.Trasferito, FatTest.Moneta"
        " From FatTest Left Join FattDocumenti On FatTest.FattDocumento = FattDocumenti.FattDocumento");
    // A first extraction takes unmarked invoices with a Stato, up to and including finoAData; a
    // null DataDoc fails the comparison and stays out. A re-extraction takes marked ones, both
    // range ends included: 10 to 12 gives 10, 11 and 12.
    if (!s.riestrazione) {
        sql += QStringLiteral(" Where FatTest.Trasferito Is Null And FatTest.Stato Is Not Null And FatTest.DataDoc <= ")
               + m_contesto.Lit(s.finoAData, TipoData);
    } else {
        sql += QStringLiteral(" Where FatTest.Trasferito = 'S' And FatTest.PreDoc = ")
               + m_contesto.Lit(s.prefisso, TipoTesto) + QStringLiteral(" And FatTest.NumDoc >= ")
               + m_contesto.Lit(qlonglong(s.numeroDa), TipoLungo) + QStringLiteral(" And FatTest.NumDoc <= ")
               + m_contesto.Lit(qlonglong(s.numeroA), TipoLungo);
    }
    return sql + QStringLiteral(" Order by FatTest.Anno, FatTest.NumRif");
}

std::optional<QString> TrasferimentoFatture::Esegui(const SelezioneEsportazione& s, const QString& percorso)
{
    const QString selezione = Selezione(s);
    DbAzienda& db = *m_contesto.db;
    // The key columns Anno and NumRif, their types and the values later given to Registra must
    // stay in the same order.
    EsecuzioneEsportazione esecuzione(m_contesto, m_avanzamento,
                                      {QStringLiteral("FatTest"),
                                       {QStringLiteral("Anno"), QStringLiteral("NumRif")},
                                       {TipoIntero, TipoLungo},
                                       QStringLiteral("Documenti non trasferiti:"),
                                       QStringLiteral("Trasferimento Fatture"),
                                       QStringLiteral("Trasferimento Fatture in corso"),
                                       QStringLiteral("Documenti")},
                                      s.riestrazione);
    if (esecuzione.Conta(QStringLiteral("From (") + selezione + QStringLiteral(") Conteggio")) == 0)
        return std::nullopt;

    const QString codLira = Parametro(m_contesto, QStringLiteral("Ditta.CodLira"), QStringLiteral("L."));
    const QString codEuro = Parametro(m_contesto, QStringLiteral("Ditta.CodEuro"), QStringLiteral("Euro"));
    FileUscita& file = esecuzione.File(percorso, s.accoda);
    // The selected invoices a page at a time: the footers of a page read
    // their rows in three queries (one round trip each on a server) instead
    // of three per invoice.
    scCalcPiedeFat piede(m_contesto);
    piede.ImpostaTabelle(FamigliaDocumento::Fatture());
    const QString estrazione = s.riestrazione ? QStringLiteral("R") : QStringLiteral("E");
    Cursore fatture(db, m_contesto.connessione, selezione);
    // The size test comes before Avanza, otherwise the row fetched with a full page would be lost.
    // altre turns false only when the cursor runs out: 1,200 invoices give pages of 500, 500 and
    // 200, while 1,000 give two full pages and an empty third, for which the invoice loop does
    // nothing.
    for (bool altre = true; altre;) {
        std::vector<FatturaSelezionata> pagina;
        while (pagina.size() < kFatturePerPagina && (altre = fatture.Avanza())) pagina.push_back(Leggi(fatture));
        // The keys take the integer types of CalcPiedeFat, and LeggiPagina runs ahead of that call
        // so that the whole page shares its queries.
        std::vector<std::pair<int16_t, int32_t>> chiavi;
        for (const FatturaSelezionata& f : pagina) chiavi.emplace_back(f.anno.toInt(), f.numRif.toLongLong());
        piede.LeggiPagina(chiavi);
        for (FatturaSelezionata& f : pagina) {
            piede.CalcPiedeFat(int16_t(f.anno.toInt()), int32_t(f.numRif.toLongLong()), false, -1);
            std::optional<QString> motivo;
            QByteArray linee;
            // A failed footer yields no lines: linee stays empty and the first error line becomes
            // the reason. The loop goes on with the next invoice.
            if (piede.oiNumErrori > 0) {
                motivo = MotivoPiede(piede);
            } else {
                try {
                    f.testata.estrazione = estrazione;
                    if (f.moneta.compare(codLira, Qt::CaseInsensitive) == 0) {
                        f.testata.cambio = QStringLiteral("-1");
                    } else if (f.moneta.compare(codEuro, Qt::CaseInsensitive) == 0) {
                        f.testata.cambio = QStringLiteral("-2");
                    } else if (f.cambio.isNull() || !f.cambio.isValid() || f.cambio.toDouble() == 0) {
                        throw ErroreDato(QStringLiteral("cambio mancante per la moneta %1").arg(f.moneta));
                    } else {
                        f.testata.cambio = FormatoValori::NumeroInvariante(f.cambio);
                    }
                    // LineeFattura may throw before it returns; linee is then still empty, so no
                    // partial invoice reaches Registra.
                    linee = LineeFattura(f.testata, piede);
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            }
            esecuzione.Registra({f.anno, f.numRif}, file, linee, motivo);
        }
    }
    piede.LeggiPagina({});
    // Reached only after the loop has registered each invoice: the loop catches ErroreDato alone,
    // and another exception leaves Esegui before this point.
    return esecuzione.Concludi(primaDellaConclusione);
}
