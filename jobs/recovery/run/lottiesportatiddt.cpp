/*
 * Takes back the lot rows exported for a DDT, either by deleting those still live or by writing
 * the same lots again with Annullato true. Ritira makes that choice once and records it in a
 * marker row before changing anything else, so that a call repeated after an interruption follows
 * the same branch. TogliSegnaposto removes the marker and with it the memory of the choice, so it
 * belongs after a completed Ritira. Both find the DDT's rows through the filter LeggiDdt builds;
 * neither checks that the table exists, which TabellaPresente does for the caller.
 */
#include "jobs/recovery/run/lottiesportatiddt.h"

#include "frame/messages/msgcom.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

const QString kTabella = QStringLiteral("0_RigheDdt");
// Stands in both Partita and Lotto of the marker row and tells it apart from the exported lots.
const QString kSegnaposto = QStringLiteral("zzzzzzzzzz");
// Both INSERT statements in Ritira list their values by position in this order, so a change here
// must be made in each of them.
const QString kColonne = QStringLiteral(
    " (NUM_DDT, DATA, ORA, COD_cliente, Partita, Lotto, Peso_netto, Num_colli, trasporti_id, TARGA, Annullato)");

// The recordsets of one call, closed however it ends.
struct Recordset {
    // The recordsets stay open until the object goes out of scope, so Ritira can still walk the
    // lots after its deletes, and an exception closes them too.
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
    // The existence check takes the bare table name, whereas the statements use the form Tabella()
    // gives for the dialect.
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
    const QString testa =
        rs.Apri(m_contesto, QStringLiteral("Select * from DdtTest where Anno=") + m_contesto.Lit(anno, TipoIntero)
                                + QStringLiteral(" and NumRif=") + m_contesto.Lit(numRif, TipoLungo));
    // Throwing here stops both public operations before any statement that writes, since without
    // the header there is no number or date to filter by.
    if (rs.rs.NoRecords(testa))
        throw ErroreRuntime(3021, QStringLiteral("Il DDT anno %1 numero %2 non esiste più").arg(anno).arg(numRif));
    Ddt ddt;
    const QString numero = (rs.rs.Value(testa, QStringLiteral("PreDoc")).toString()
                            + rs.rs.Value(testa, QStringLiteral("NumDoc")).toString())
                               .trimmed();
    // Kept as a finished SQL literal, prefix and number joined: "A" and "15" give the literal for
    // "A15". It goes into statements as it is and must not pass through Lit again.
    ddt.numero = m_contesto.Lit(numero, TipoTesto);
    ddt.data = rs.rs.ValueNull(testa, QStringLiteral("DataInizioTrasp"));
    ddt.ora = rs.rs.ValueNull(testa, QStringLiteral("OraInizioTrasp"));
    ddt.vettore = rs.rs.ValueNull(testa, QStringLiteral("Vettore"));
    ddt.ragSoc = rs.rs.ValueNull(testa, QStringLiteral("RagSocVett"));
    ddt.targa = rs.rs.ValueNull(testa, QStringLiteral("TargaVett"));
    // The rows of this DDT, not those of the same number in another year.
    const bool senzaData = !ddt.data.isValid() || ddt.data.isNull();
    // Starts with AND, which is why the callers put "WHERE 1 = 1" before it. A DDT numbered 15 and
    // dated in 2024 matches only rows of number 15 whose DATA falls in 2024; without a transport
    // date only rows with a null DATA match.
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
    const QString segnaposto = QStringLiteral(" AND Partita = ") + m_contesto.Lit(kSegnaposto, TipoTesto)
                               + QStringLiteral(" AND Lotto = ") + m_contesto.Lit(kSegnaposto, TipoTesto);
    Recordset rs;

    const QString marcatore =
        rs.Apri(m_contesto, QStringLiteral("SELECT Annullato FROM ") + Tabella() + dove + segnaposto);
    const bool trovato = !rs.rs.NoRecords(marcatore);
    bool vive = false;
    bool righeLotti = trovato;
    if (trovato) {
        // On the marker row Annullato does not mean cancelled: it holds the answer saved by the
        // first call, true when live rows existed then. Looking for live rows again would give the
        // wrong answer once they have been deleted.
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
    // The lots are skipped only when the marker already says that live rows are to be deleted,
    // because that branch does not use them. The LEFT JOINs keep the lots of a DDT whose carrier
    // or customer account is not found.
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
                + m_contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND DdtTest.NumRif = ")
                + m_contesto.Lit(numRif, TipoLungo)
                + QStringLiteral(" AND DdtDett.DescPers1 IS NOT NULL AND DdtDett.DescPers3 IS NOT NULL ORDER BY "
                                 "DdtDett.RigDet"));
        righeLotti = !rs.rs.NoRecords(lotti);
        if (righeLotti) {
            // Customer and carrier are joined through the DDT's header, so the first lot row
            // supplies them for all the inserts.
            codCliente = m_contesto.Lit(rs.rs.ValueNull(lotti, QStringLiteral("CodCliente")), TipoTesto);
            // Without a carrier code the first 20 characters of the carrier name on the header are
            // used. The plate below works the other way round: the header's own comes first, the
            // carrier's is the fallback.
            trasporti = UtilComuni::Vuoto(ddt.vettore)
                            ? m_contesto.Lit(ddt.ragSoc.toString().left(20), TipoTesto)
                            : m_contesto.Lit(rs.rs.ValueNull(lotti, QStringLiteral("CodVettore")), TipoTesto);
            targa = UtilComuni::Vuoto(ddt.targa)
                        ? m_contesto.Lit(rs.rs.ValueNull(lotti, QStringLiteral("TargaVettore")), TipoTesto)
                        : m_contesto.Lit(ddt.targa, TipoTesto);
            // The marker must be written before the deletes below. If a call stops after deleting
            // the live rows, the next one finds the marker with true and ends in the same branch
            // instead of inserting cancelled rows.
            if (!trovato)
                Esegui(QStringLiteral("INSERT INTO ") + Tabella() + kColonne + QStringLiteral(" VALUES (") + ddt.numero
                       + u',' + m_contesto.Lit(ddt.data, TipoData) + u',' + m_contesto.Lit(ddt.ora, TipoData) + u','
                       + codCliente + u',' + m_contesto.Lit(kSegnaposto, TipoTesto) + u','
                       + m_contesto.Lit(kSegnaposto, TipoTesto) + QStringLiteral(",0,0,") + trasporti
                       + QStringLiteral(",Null,") + Booleano(vive) + u')');
        }
    }
    // With neither a marker nor lot rows on the DDT the table is left unchanged.
    if (!righeLotti) return;
    if (vive) {
        Esegui(QStringLiteral("DELETE FROM ") + Tabella() + dove + QStringLiteral(" AND Annullato = ") + Booleano(false)
               + QStringLiteral(" AND Partita <> ") + m_contesto.Lit(kSegnaposto, TipoTesto)
               + QStringLiteral(" AND Lotto <> ") + m_contesto.Lit(kSegnaposto, TipoTesto));
        return;
    }
    // Clears what an interrupted call may have written: if it stopped after two of three lots,
    // those two go and all three are inserted again without duplicates. The marker survives
    // because in this branch its Annullato is false.
    Esegui(QStringLiteral("DELETE FROM ") + Tabella() + dove + QStringLiteral(" AND Annullato = ") + Booleano(true));
    for (rs.rs.MoveFirst(lotti); !rs.rs.Eof(lotti); rs.rs.MoveNext(lotti))
        Esegui(QStringLiteral("INSERT INTO ") + Tabella() + kColonne + QStringLiteral(" VALUES (") + ddt.numero + u','
               + m_contesto.Lit(ddt.data, TipoData) + u',' + m_contesto.Lit(ddt.ora, TipoData) + u',' + codCliente
               + u',' + m_contesto.Lit(rs.rs.ValueNull(lotti, QStringLiteral("DescPers1")), TipoTesto) + u','
               + m_contesto.Lit(rs.rs.ValueNull(lotti, QStringLiteral("DescPers3")), TipoTesto) + u','
               + m_contesto.Lit(rs.rs.Value(lotti, QStringLiteral("Qta")), TipoDouble) + u','
               + m_contesto.Lit(rs.rs.Value(lotti, QStringLiteral("Colli")), TipoDouble) + u',' + trasporti + u','
               + targa + u',' + Booleano(true) + u')');
}

void LottiEsportatiDdt::TogliSegnaposto(int16_t anno, int32_t numRif)
{
    const Ddt ddt = LeggiDdt(anno, numRif);
    // Deletes the marker whatever its Annullato says and leaves the lot rows alone; with no marker
    // present nothing is deleted.
    Esegui(QStringLiteral("DELETE FROM ") + Tabella() + QStringLiteral(" WHERE 1 = 1") + ddt.filtro
           + QStringLiteral(" AND Partita = ") + m_contesto.Lit(kSegnaposto, TipoTesto)
           + QStringLiteral(" AND Lotto = ") + m_contesto.Lit(kSegnaposto, TipoTesto));
}
