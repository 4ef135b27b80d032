#include "jobs/recovery/run/lottiesportatiddt.h"

#include "frame/messages/msgcom.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

const QString kTabella = QStringLiteral("0_RigheDdt");
const QString kSegnaposto = QStringLiteral("zzzzzzzzzz");
const QString kColonne = QStringLiteral(
    " (NUM_DDT, DATA, ORA, COD_cliente, Partita, Lotto, Peso_netto, Num_colli, trasporti_id, TARGA, Annullato)");

// The recordsets of one call, closed however it ends.
struct Recordset {
    RecDat rs;
    QStringList nomi;
    QString Apri(const ContestoAzienda& contesto, const QString& sql)
    {
        nomi << rs.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsSolaLettura);
        return nomi.last();
    }
    ~Recordset()
    {
        for (const QString& nome : nomi) rs.Close(nome);
    }
};

}  // namespace

LottiEsportatiDdt::LottiEsportatiDdt(const ContestoAzienda& contesto) : m_contesto(contesto) {}

bool LottiEsportatiDdt::TabellaPresente() const
{
    if (m_contesto.db->EsisteTabella(m_contesto.connessione, kTabella)) return true;
    msgCom({.psLabel = QStringLiteral("La tabella %1 non esiste: le righe dei lotti esportate del DDT non possono "
                                      "essere ritirate. Il ripristino resta da completare.")
                           .arg(kTabella),
            .piLargForm = 80,
            .piLatiForm = 600});
    return false;
}

QString LottiEsportatiDdt::Tabella() const
{
    return SqlDialetto::NomeSql(m_contesto.dialetto, kTabella);
}

QString LottiEsportatiDdt::Testo(const QVariant& valore) const
{
    return UtilComuni::ValoreSql(valore, TipoTesto, m_contesto.dialetto);
}

QString LottiEsportatiDdt::Data(const QVariant& valore) const
{
    return UtilComuni::ValoreSql(valore, TipoData, m_contesto.dialetto);
}

QString LottiEsportatiDdt::Numero(const QVariant& valore) const
{
    return UtilComuni::ValoreSql(valore, TipoDouble, m_contesto.dialetto);
}

QString LottiEsportatiDdt::Booleano(bool valore) const
{
    return SqlDialetto::Booleano(m_contesto.dialetto, valore);
}

long LottiEsportatiDdt::Esegui(const QString& sql) const
{
    return m_contesto.db->Execute(m_contesto.connessione, sql);
}

LottiEsportatiDdt::Ddt LottiEsportatiDdt::LeggiDdt(int16_t anno, int32_t numRif) const
{
    Recordset rs;
    const QString testa = rs.Apri(m_contesto, QStringLiteral("Select * from DdtTest where Anno=")
                                                  + UtilComuni::ValoreSql(anno, TipoIntero, m_contesto.dialetto)
                                                  + QStringLiteral(" and NumRif=")
                                                  + UtilComuni::ValoreSql(numRif, TipoLungo, m_contesto.dialetto));
    if (rs.rs.NoRecords(testa))
        throw ErroreRuntime(3021, QStringLiteral("Il DDT anno %1 numero %2 non esiste più").arg(anno).arg(numRif));
    Ddt ddt;
    const QString numero = (rs.rs.Value(testa, QStringLiteral("PreDoc")).toString()
                            + rs.rs.Value(testa, QStringLiteral("NumDoc")).toString())
                               .trimmed();
    ddt.numero = Testo(numero);
    ddt.data = rs.rs.ValueNull(testa, QStringLiteral("DataInizioTrasp"));
    ddt.ora = rs.rs.ValueNull(testa, QStringLiteral("OraInizioTrasp"));
    ddt.vettore = rs.rs.ValueNull(testa, QStringLiteral("Vettore"));
    ddt.ragSoc = rs.rs.ValueNull(testa, QStringLiteral("RagSocVett"));
    ddt.targa = rs.rs.ValueNull(testa, QStringLiteral("TargaVett"));
    // The rows of this DDT, not those of the same number in another year.
    const bool senzaData = !ddt.data.isValid() || ddt.data.isNull();
    ddt.filtro = QStringLiteral(" AND NUM_DDT = ") + ddt.numero + QStringLiteral(" AND ")
                 + (senzaData ? QStringLiteral("DATA IS NULL")
                              : SqlDialetto::Anno(m_contesto.dialetto, QStringLiteral("DATA")) + QStringLiteral(" = ")
                                    + QString::number(UtilComuni::ConvData(ddt.data).year()));
    return ddt;
}

void LottiEsportatiDdt::Ritira(int16_t anno, int32_t numRif)
{
    const Ddt ddt = LeggiDdt(anno, numRif);
    const QString dove = QStringLiteral(" WHERE 1 = 1") + ddt.filtro;
    const QString segnaposto =
        QStringLiteral(" AND Partita = ") + Testo(kSegnaposto) + QStringLiteral(" AND Lotto = ") + Testo(kSegnaposto);
    Recordset rs;

    const QString marcatore =
        rs.Apri(m_contesto, QStringLiteral("SELECT Annullato FROM ") + Tabella() + dove + segnaposto);
    const bool trovato = !rs.rs.NoRecords(marcatore);
    bool vive = false;
    bool righeLotti = trovato;
    if (trovato) {
        vive = rs.rs.Value(marcatore, QStringLiteral("Annullato")).toBool();
    } else {
        const QString esportate = rs.Apri(m_contesto, QStringLiteral("SELECT NUM_DDT FROM ") + Tabella() + dove
                                                          + QStringLiteral(" AND Annullato = ") + Booleano(false));
        vive = !rs.rs.NoRecords(esportate);
    }

    QString lotti;
    QString codCliente;
    QString trasporti;
    QString targa;
    if (!trovato || !vive) {
        lotti = rs.Apri(
            m_contesto,
            QStringLiteral("SELECT DdtDett.DescPers1, DdtDett.DescPers3, DdtDett.Qta, DdtDett.Colli, "
                           "PianoConti.CodTrascodifica AS CodCliente, Vettori.CodTrascodifica AS CodVettore, "
                           "Vettori.Targa AS TargaVettore FROM (DdtDett INNER JOIN (DdtTest LEFT JOIN Vettori ON "
                           "DdtTest.Vettore = Vettori.Vettore) ON DdtDett.NumRif = DdtTest.NumRif AND DdtDett.Anno = "
                           "DdtTest.Anno) LEFT JOIN PianoConti ON DdtTest.ContoCli = PianoConti.Conto AND "
                           "DdtTest.MastroCli = PianoConti.Mastro AND DdtTest.GruppoCli = PianoConti.Gruppo WHERE "
                           "DdtTest.Anno = ")
                + UtilComuni::ValoreSql(anno, TipoIntero, m_contesto.dialetto)
                + QStringLiteral(" AND DdtTest.NumRif = ")
                + UtilComuni::ValoreSql(numRif, TipoLungo, m_contesto.dialetto)
                + QStringLiteral(" AND DdtDett.DescPers1 IS NOT NULL AND DdtDett.DescPers3 IS NOT NULL ORDER BY "
                                 "DdtDett.RigDet"));
        righeLotti = !rs.rs.NoRecords(lotti);
        if (righeLotti) {
            codCliente = Testo(rs.rs.ValueNull(lotti, QStringLiteral("CodCliente")));
            trasporti = UtilComuni::Vuoto(ddt.vettore) ? Testo(ddt.ragSoc.toString().left(20))
                                                       : Testo(rs.rs.ValueNull(lotti, QStringLiteral("CodVettore")));
            targa = UtilComuni::Vuoto(ddt.targa) ? Testo(rs.rs.ValueNull(lotti, QStringLiteral("TargaVettore")))
                                                 : Testo(ddt.targa);
            if (!trovato)
                Esegui(QStringLiteral("INSERT INTO ") + Tabella() + kColonne + QStringLiteral(" VALUES (") + ddt.numero
                       + u',' + Data(ddt.data) + u',' + Data(ddt.ora) + u',' + codCliente + u',' + Testo(kSegnaposto)
                       + u',' + Testo(kSegnaposto) + QStringLiteral(",0,0,") + trasporti + QStringLiteral(",Null,")
                       + Booleano(vive) + u')');
        }
    }
    if (!righeLotti) return;
    if (vive) {
        Esegui(QStringLiteral("DELETE FROM ") + Tabella() + dove + QStringLiteral(" AND Annullato = ") + Booleano(false)
               + QStringLiteral(" AND Partita <> ") + Testo(kSegnaposto) + QStringLiteral(" AND Lotto <> ")
               + Testo(kSegnaposto));
        return;
    }
    Esegui(QStringLiteral("DELETE FROM ") + Tabella() + dove + QStringLiteral(" AND Annullato = ") + Booleano(true));
    for (rs.rs.MoveFirst(lotti); !rs.rs.Eof(lotti); rs.rs.MoveNext(lotti))
        Esegui(QStringLiteral("INSERT INTO ") + Tabella() + kColonne + QStringLiteral(" VALUES (") + ddt.numero + u','
               + Data(ddt.data) + u',' + Data(ddt.ora) + u',' + codCliente + u','
               + Testo(rs.rs.ValueNull(lotti, QStringLiteral("DescPers1"))) + u','
               + Testo(rs.rs.ValueNull(lotti, QStringLiteral("DescPers3"))) + u','
               + Numero(rs.rs.Value(lotti, QStringLiteral("Qta"))) + u','
               + Numero(rs.rs.Value(lotti, QStringLiteral("Colli"))) + u',' + trasporti + u',' + targa + u','
               + Booleano(true) + u')');
}

void LottiEsportatiDdt::TogliSegnaposto(int16_t anno, int32_t numRif)
{
    const Ddt ddt = LeggiDdt(anno, numRif);
    Esegui(QStringLiteral("DELETE FROM ") + Tabella() + QStringLiteral(" WHERE 1 = 1") + ddt.filtro
           + QStringLiteral(" AND Partita = ") + Testo(kSegnaposto) + QStringLiteral(" AND Lotto = ")
           + Testo(kSegnaposto));
}
