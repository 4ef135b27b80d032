/*
 * Writes the selected DDTs to the exchange file in one forward pass over four cursors (headers,
 * expenses, details, levels) that share one condition and the same leading order, year then
 * number. The header cursor leads and the other three are moved along to its key, so a DDT's rows
 * are gathered without a query per DDT. The text of a DDT is built in memory first and goes to the
 * file whole, together with its mark, or not at all. The export object then concludes file and
 * marks together, and the closing text is put together from what was written and what was left
 * out.
 */
#include "jobs/ddtexchange/run/scaricoddt.h"

#include "frame/files/erroredato.h"
#include "frame/files/esportazione.h"
#include "frame/files/righepermovimento.h"
#include "jobs/ddtexchange/run/recordddt.h"
#include "jobs/ddtexchange/run/tracciatoddt.h"
#include "platform/data/cursore.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

#include <QDir>
#include <QSet>

namespace {

QString Voce(qint64 anno, qint64 numero)
{
    return QStringLiteral("Anno %1 Numero %2").arg(anno).arg(numero);
}

// An empty list gives an empty string, which Esegui removes from the closing text, so a title
// never stands without entries.
QString Elenco(const QString& titolo, const QStringList& voci)
{
    return voci.isEmpty() ? QString() : titolo + QStringLiteral("\r\n") + voci.join(QStringLiteral("\r\n"));
}

// The keys are year and number in the order Esegui builds them from the header row, so the two can
// be compared directly.
QSet<RighePerMovimento::Chiave> DdtBloccati(DbAzienda& db, const QString& conn)
{
    QSet<RighePerMovimento::Chiave> bloccati;
    Cursore c(db, conn, QStringLiteral("Select Anno, NumReg From LockGest Where Tipo = 'D'"));
    while (c.Avanza()) bloccati.insert({c.Valore(0).toLongLong(), c.Valore(1).toLongLong()});
    return bloccati;
}

}  // namespace

ScaricoDdt::ScaricoDdt(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

// The text is appended to the count and to the four row queries, so its columns carry their table
// name and each of those queries must have DdtTest among its tables. A Null Trasferito counts as
// not transferred, and a lower case "s" as transferred. The closing Exists drops headers without
// detail rows, such as those a stopped load leaves behind.
QString ScaricoDdt::Condizione(const SelezioneScaricoDdt& s) const
{
    QString where = QStringLiteral(
                        " Where (Upper(Coalesce(DdtTest.Trasferito, '')) <> 'S')"
                        " AND DdtTest.DataRif <= ")
                    + m_contesto.Lit(s.finoAl, TipoData);
    // Any state other than 1 and 2 adds no condition.
    if (s.stato == 1) where += QStringLiteral(" AND DdtTest.Stato = 'S'");
    if (s.stato == 2) where += QStringLiteral(" AND (DdtTest.Stato = 'S' OR DdtTest.Stato = 'E')");
    QStringList tipi;
    for (const QString& tipo : s.tipi) {
        tipi << QStringLiteral("DdtTest.FattDocumento = ") + m_contesto.Lit(tipo, TipoTesto);
    }
    // The parentheses are needed because AND binds tighter than OR: without them the second type
    // alone would select DDTs whatever their date or state. An empty list of types adds nothing,
    // so all types pass.
    if (!tipi.isEmpty()) where += QStringLiteral(" AND (") + tipi.join(QStringLiteral(" OR ")) + u')';
    return where
           + QStringLiteral(
               " AND Exists (Select 1 From DdtDett Where DdtDett.Anno = DdtTest.Anno"
               " AND DdtDett.NumRif = DdtTest.NumRif)");
}

// Works in the order count, additional columns and locks, export object, merge pass, conclusion.
// The key order of the cursors and the movement of each of them past the rows of every DDT, even
// one that is left out, are what keep the pass aligned.
std::optional<QString> ScaricoDdt::Esegui(const SelezioneScaricoDdt& s)
{
    DbAzienda& db = *m_contesto.db;
    const QString& conn = m_contesto.connessione;
    const QString where = Condizione(s);
    long totale = 0;
    {
        // The inner block ends this cursor before the others are opened. The count also serves as
        // the full scale of the progress bar.
        Cursore conta(db, conn, QStringLiteral("Select Count(*) From DdtTest") + where);
        if (conta.Avanza()) totale = conta.Valore(0).toLongLong();
    }
    // Leaves before the export object exists, so the target file is not touched.
    if (totale == 0) return std::nullopt;

    QList<QList<CampoTabella>> aggiuntivi;
    // The lists follow the order of Tutti: 0 header, 1 expenses, 2 details, 3 levels. The writers
    // below pick them by these positions.
    for (const TracciatoDdt::Record* r : TracciatoDdt::Tutti()) aggiuntivi << CampiAggiuntivi(db, conn, *r);
    // Read once, before the rows: a DDT locked at this moment is left out even if its lock goes
    // away during the run.
    const QSet<RighePerMovimento::Chiave> bloccati = DdtBloccati(db, conn);

    Esportazione esportazione(m_contesto);
    FileUscita& file = esportazione.File(s.nomeFile, false);
    // The key columns and their types are in the same order as the values given to Aggiungi below:
    // year, then number.
    MarcheTrasferito& marche = esportazione.Marche(
        QStringLiteral("DdtTest"), {QStringLiteral("Anno"), QStringLiteral("NumRif")}, {TipoIntero, TipoLungo});
    file.Scrivi(RigaCampiAgg(aggiuntivi));
    QStringList inElaborazione, nonScaricati;
    long scritti = 0;

    m_avanzamento.Inizia(totale, QStringLiteral("Scaricamento movimenti magazzino"));
    {
        // arg fills both places of %1, so for DdtSpese the join reads DdtTest.Anno = DdtSpese.Anno
        // and DdtTest.NumRif = DdtSpese.NumRif. The cursors live in this block and are gone before
        // the export is concluded.
        const QString unione = QStringLiteral(
            " Inner Join DdtTest On DdtTest.Anno = %1.Anno"
            " AND DdtTest.NumRif = %1.NumRif");
        Cursore testate(db, conn,
                        QStringLiteral("Select DdtTest.* From DdtTest") + where
                            + QStringLiteral(" Order By DdtTest.Anno, DdtTest.NumRif"));
        Cursore spese(db, conn,
                      QStringLiteral("Select DdtSpese.* From DdtSpese") + unione.arg(QStringLiteral("DdtSpese")) + where
                          + QStringLiteral(" Order By DdtSpese.Anno, DdtSpese.NumRif, DdtSpese.Riga"));
        // The order by RigDet within a DDT is also the order of the level cursor: changing one
        // without the other would lose level rows in the merge.
        Cursore dettagli(db, conn,
                         QStringLiteral("Select DdtDett.* From DdtDett") + unione.arg(QStringLiteral("DdtDett")) + where
                             + QStringLiteral(" Order By DdtDett.Anno, DdtDett.NumRif, DdtDett.RigDet"));
        // Level rows hang on their detail row by RigLiv; they come in the order
        // of the detail rows, each row's levels by key.
        Cursore livelli(db, conn,
                        QStringLiteral("Select DdtLiv.*, DdtDett.RigDet As RigDetCollegata From DdtLiv"
                                       " Inner Join DdtDett On DdtDett.Anno = DdtLiv.Anno"
                                       " AND DdtDett.NumRif = DdtLiv.NumRif AND DdtDett.RigLiv = DdtLiv.RigLiv")
                            + unione.arg(QStringLiteral("DdtDett")) + where
                            + QStringLiteral(" Order By DdtDett.Anno, DdtDett.NumRif, DdtDett.RigDet,"
                                             " DdtLiv.Livello1, DdtLiv.Livello2"));
        const ScrittoreRecord scriviT(TracciatoDdt::Testata(), aggiuntivi[0], testate);
        const ScrittoreRecord scriviS(TracciatoDdt::Spesa(), aggiuntivi[1], spese);
        const ScrittoreRecord scriviD(TracciatoDdt::Dettaglio(), aggiuntivi[2], dettagli);
        const ScrittoreRecord scriviL(TracciatoDdt::Livello(), aggiuntivi[3], livelli);
        RighePerMovimento spesePerDdt(spese, QStringLiteral("DdtSpese"), QStringLiteral("NumRif"));
        RighePerMovimento dettagliPerDdt(dettagli, QStringLiteral("DdtDett"), QStringLiteral("NumRif"));
        const int lAnno = livelli.Indice(QStringLiteral("DdtLiv.Anno"));
        const int lNumRif = livelli.Indice(QStringLiteral("DdtLiv.NumRif"));
        // The alias carries the detail row each level was joined to, since the level is linked by
        // RigLiv but merged by RigDet.
        const int lRigDet = livelli.Indice(QStringLiteral("RigDetCollegata"));
        const int dRigDet = dettagli.Indice(QStringLiteral("DdtDett.RigDet"));
        // The level cursor stays one row ahead: it stands on the next level not yet written.
        // livelloPronto becomes false at its end and is tested before each reading of the key.
        bool livelloPronto = livelli.Avanza();
        using Chiave3 = std::tuple<qint64, qint64, qint64>;
        // Tuples compare from the left: (2024, 7, 2) comes before (2024, 8, 1), the same order as
        // the query's.
        const auto chiaveLivello = [&] {
            return Chiave3{livelli.Valore(lAnno).toLongLong(), livelli.Valore(lNumRif).toLongLong(),
                           livelli.Valore(lRigDet).toLongLong()};
        };
        const int tAnno = testate.Indice(QStringLiteral("DdtTest.Anno"));
        const int tNumRif = testate.Indice(QStringLiteral("DdtTest.NumRif"));

        for (long posizione = 0; testate.Avanza(); ++posizione) {
            const RighePerMovimento::Chiave chiave{testate.Valore(tAnno).toLongLong(),
                                                   testate.Valore(tNumRif).toLongLong()};
            const QString voce = Voce(chiave.first, chiave.second);
            std::optional<QString> motivo;
            QByteArray blocco;
            // Holds the first data error of the DDT and skips the later conversions, so one reason
            // is reported. Only ErroreDato is caught; any other error ends the run. The cursors
            // move outside this lambda, so a faulty DDT still uses up its rows and the next one
            // starts at its own.
            const auto scrivi = [&](auto&& azione) {
                if (motivo) return;
                try {
                    azione();
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            };
            scrivi([&] { blocco += scriviT.Riga(testate); });
            spesePerDdt.PerOgni(chiave, [&](const Cursore& c) { scrivi([&] { blocco += scriviS.Riga(c); }); });
            dettagliPerDdt.PerOgni(chiave, [&](const Cursore& c) {
                scrivi([&] { blocco += scriviD.Riga(c); });
                // Levels with a smaller key are passed over, then those with an equal key are
                // written right after their detail line. With details 1, 2 and 3 and levels on 1,
                // 1 and 3, the lines come out D L L D D L: at detail 2 the cursor already waits on
                // 3 and does not move.
                const Chiave3 riga{chiave.first, chiave.second, c.Valore(dRigDet).toLongLong()};
                while (livelloPronto && chiaveLivello() < riga) livelloPronto = livelli.Avanza();
                for (; livelloPronto && chiaveLivello() == riga; livelloPronto = livelli.Avanza()) {
                    scrivi([&] { blocco += scriviL.Riga(livelli); });
                }
            });
            // Tested after the rows were read, so that the cursors are past them. A DDT both
            // locked and faulty is listed as locked only.
            if (bloccati.contains(chiave)) {
                inElaborazione << voce;
            } else if (motivo) {
                nonScaricati << voce + QStringLiteral(": ") + *motivo;
            } else {
                // Text and mark are added together, which keeps the marks equal to the DDTs in the
                // file.
                file.Scrivi(blocco);
                marche.Aggiungi({chiave.first, chiave.second}, voce);
                ++scritti;
            }
            // The DDTs gone through so far, of the DDTs selected.
            m_avanzamento.Avanza(posizione + 1, QStringLiteral("Scaricamento DDT in corso"));
        }
    }
    QStringList parti{QStringLiteral("Elaborazione terminata")};
    if (scritti == 0) {
        // A file without DDTs would replace one whose DDTs, already marked, may not be loaded yet.
        m_avanzamento.Chiudi();
        parti << QStringLiteral("DDT scritti: 0 (nessun file creato o sostituito, nulla segnato come trasferito)");
    } else {
        // The hook is optional; when set, it runs after the last DDT was handed to the file.
        if (primaDellaConclusione) primaDellaConclusione(esportazione);
        const EsitoEsportazione esito = esportazione.Concludi();
        m_avanzamento.Chiudi();
        for (const QString& nome : esportazione.Destinazioni()) {
            parti << QStringLiteral("File scritto: ") + QDir::toNativeSeparators(nome);
        }
        parti << QStringLiteral("DDT scritti: %1, segnati come trasferiti: %2").arg(scritti).arg(esito.segnati);
        // Here the file is in place but the marks were not confirmed, so the user gets the DDTs
        // concerned by name.
        if (!esito.marcheConfermate) {
            parti << Elenco(QStringLiteral("DDT scaricati ma non segnati come trasferiti:"), esito.nonAggiornati);
        }
    }
    parti << Elenco(QStringLiteral("DDT in elaborazione non scaricati:"), inElaborazione)
          << Elenco(QStringLiteral("DDT non scaricati:"), nonScaricati);
    // Removes the empty strings that Elenco gave for lists without entries, which would show as
    // blank lines.
    parti.removeAll(QString());
    return parti.join(QStringLiteral("\r\n"));
}
