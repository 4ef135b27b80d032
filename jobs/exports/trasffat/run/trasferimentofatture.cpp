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

namespace {

using FormatoValori::Semplice;

QString Parametro(const ContestoAzienda& contesto, const QString& chiave, const QString& predefinito)
{
    return contesto.menu ? contesto.menu->LeggiPar(chiave, predefinito).toString() : predefinito;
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
    const Dialetto d = m_contesto.dialetto;
    QString sql = QStringLiteral(
        "Select FatTest.Anno, FatTest.NumRif, FatTest.PreDoc, FatTest.NumDoc, FatTest.DataDoc"
        ", FatTest.GruppoCli, FatTest.MastroCli, FatTest.ContoCli"
        ", FatTest.Pagamento, FatTest.IvaSosp, FatTest.Cambio, FatTest.Acconto"
        ", FattDocumenti.Segno, FatTest.Trasferito, FatTest.Moneta"
        " From FatTest Left Join FattDocumenti On FatTest.FattDocumento = FattDocumenti.FattDocumento");
    if (!s.riestrazione) {
        sql += QStringLiteral(" Where FatTest.Trasferito Is Null And FatTest.Stato Is Not Null And FatTest.DataDoc <= ")
               + UtilComuni::ValoreSql(s.finoAData, TipoData, d);
    } else {
        sql += QStringLiteral(" Where FatTest.Trasferito = 'S' And FatTest.PreDoc = ")
               + UtilComuni::ValoreSql(s.prefisso, TipoTesto, d) + QStringLiteral(" And FatTest.NumDoc >= ")
               + UtilComuni::ValoreSql(qlonglong(s.numeroDa), TipoLungo, d) + QStringLiteral(" And FatTest.NumDoc <= ")
               + UtilComuni::ValoreSql(qlonglong(s.numeroA), TipoLungo, d);
    }
    return sql + QStringLiteral(" Order by FatTest.Anno, FatTest.NumRif");
}

std::optional<QString> TrasferimentoFatture::Esegui(const SelezioneEsportazione& s, const QString& percorso)
{
    const QString selezione = Selezione(s);
    DbAzienda& db = *m_contesto.db;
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
    {
        Cursore fatture(db, m_contesto.connessione, selezione);
        const int iAnno = fatture.Indice(QStringLiteral("Anno"));
        const int iNumRif = fatture.Indice(QStringLiteral("NumRif"));
        while (fatture.Avanza()) {
            const QVariant anno = fatture.Valore(iAnno);
            const QVariant numRif = fatture.Valore(iNumRif);
            scCalcPiedeFat piede(m_contesto);
            piede.ImpostaTabelle(FamigliaDocumento::Fatture());
            piede.CalcPiedeFat(int16_t(anno.toInt()), int32_t(numRif.toLongLong()), false, -1);
            std::optional<QString> motivo;
            QByteArray linee;
            if (piede.oiNumErrori > 0) {
                motivo = MotivoPiede(piede);
            } else {
                try {
                    TestataTrasferimento t;
                    t.estrazione = s.riestrazione ? QStringLiteral("R") : QStringLiteral("E");
                    t.conto = Semplice(fatture, QStringLiteral("GruppoCli"))
                              + Semplice(fatture, QStringLiteral("MastroCli"))
                              + Semplice(fatture, QStringLiteral("ContoCli"));
                    t.dataDoc = fatture.Valore(QStringLiteral("DataDoc"));
                    t.preDoc = fatture.Valore(QStringLiteral("PreDoc"));
                    t.numDoc = fatture.Valore(QStringLiteral("NumDoc"));
                    t.pagamento = fatture.Valore(QStringLiteral("Pagamento"));
                    t.segno = fatture.Valore(QStringLiteral("FattDocumenti.Segno"));
                    t.ivaSosp = fatture.Valore(QStringLiteral("IvaSosp"));
                    t.acconto = fatture.Valore(QStringLiteral("Acconto"));
                    const QString moneta = fatture.Valore(QStringLiteral("Moneta")).toString();
                    const QVariant cambio = fatture.Valore(QStringLiteral("Cambio"));
                    if (moneta.compare(codLira, Qt::CaseInsensitive) == 0) {
                        t.cambio = QStringLiteral("-1");
                    } else if (moneta.compare(codEuro, Qt::CaseInsensitive) == 0) {
                        t.cambio = QStringLiteral("-2");
                    } else if (cambio.isNull() || !cambio.isValid() || cambio.toDouble() == 0) {
                        throw ErroreDato(QStringLiteral("cambio mancante per la moneta %1").arg(moneta));
                    } else {
                        t.cambio = FormatoValori::NumeroInvariante(cambio);
                    }
                    linee = LineeFattura(t, piede);
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            }
            esecuzione.Registra({anno, numRif}, file, linee, motivo);
        }
    }
    return esecuzione.Concludi(primaDellaConclusione);
}
