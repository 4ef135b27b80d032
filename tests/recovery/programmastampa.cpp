/*
 * Plays the printing of an invoice or DDT, and the restore that takes a printing back, with the
 * program's own update classes. A printing locks the document, creates its stock movement or locks
 * those of the linked DDTs, runs the update and marks the header. A restore locks the document
 * again, locks its movements as children, undoes them and clears the header, so it needs a
 * document already printed. Recordsets are passed on by name, most of them in the shared
 * ggGestRs(), and must stay open until their last user is done. Errors are thrown as
 * ErroreRuntime, without undoing phases and locks already committed.
 */
#include "tests/recovery/programmastampa.h"

#include "engines/docupdate/aggiornamentobolla.h"
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/recordsetfattura.h"
#include "frame/config/configurazione.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/lottiesportatiddt.h"
#include "jobs/recovery/run/provvigionifattura.h"
#include "jobs/recovery/run/riprimovddt.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

// Takes a journal row and returns the name of its open recordset, which the caller must close or
// pass to the unlock. Leaving out the last three arguments makes a row without a parent; movements
// name their document there. A lock that is not obtained throws, so callers need no check.
QString Blocca(const ContestoAzienda& contesto, const QString& stato, const QString& tipo, int anno, long numero,
               const QString& gestione, const QString& padreTipo = QString(), int padreAnno = 0, long padreNumero = 0)
{
    Blocco blocco;
    blocco.stato = stato;
    blocco.tipo = tipo;
    blocco.anno = anno;
    blocco.numReg = numero;
    blocco.nomeRs = QString();
    blocco.descrizione = QStringLiteral("Il documento");
    blocco.gestione = gestione;
    blocco.padreTipo = padreTipo;
    blocco.padreAnno = padreAnno;
    blocco.padreNumReg = padreNumero;
    if (BloccaDocumento(contesto, blocco) != BloccoPreso) {
        // What stopped the journal module, as the program shows it.
        const UltimoErroreBlocco errore = UltimoErroreDiBlocco();
        // A refusal can come without an error number; 1 then stands in, so that the exception does
        // not carry 0. The error text is inserted last because a "%1" inside it would otherwise be
        // replaced by a later arg().
        throw ErroreRuntime(
            errore.numero != 0 ? errore.numero : 1,
            QStringLiteral("Blocco %1 %2/%3 non preso: %4").arg(tipo).arg(anno).arg(numero).arg(errore.testo));
    }
    return blocco.nomeRs;
}

// Callers write a phase before the work it covers, such as "G" before the commissions are deleted
// and "4" before the header is cleared. A stop in between then leaves the journal naming the step
// that was under way.
void Fase(const ContestoAzienda& contesto, const QString& rs, const QString& fase)
{
    AvanzaFase(contesto, rs, fase).RichiediScritta();
}

// Turns the count and text reported by the update classes into an exception, with the count as its
// number. Zero means success.
void Verifica(int numErrori, const QString& errori)
{
    if (numErrori != 0) throw ErroreRuntime(numErrori, errori);
}

// Begins with a space so that it can follow a table name or a SET list directly, as in " WHERE
// Anno = 2024 AND NumRif = 37". Movement headers are numbered by NumReg, which is why the column
// can be changed.
QString Chiave(int anno, long numero, const QString& colonna = QStringLiteral("NumRif"))
{
    return QStringLiteral(" WHERE Anno = ") + UtilComuni::ValoreSql(anno, TipoIntero) + QStringLiteral(" AND ")
           + colonna + QStringLiteral(" = ") + UtilComuni::ValoreSql(qlonglong(numero), TipoLungo);
}

// The document's own movement: its header, named in the document header, and
// its lock "M" at "0" under the document, in one transaction.
long CreaMovimento(const ContestoAzienda& contesto, const QString& tabTesta, const QString& tipoDoc, int anno,
                   long numero, QString& lockMov)
{
    // Without the transaction a stop between the statements could leave a movement no document
    // names, or a document naming a movement that has no lock for the recovery to find.
    Transazione transazione(contesto);
    const long numMov =
        ProssimoNumero(contesto, anno, QStringLiteral("MovMagTes"), QStringLiteral("NumReg"), false, true);
    // The date is always 15 March of the document's year, so the rows do not depend on the day the
    // test runs.
    contesto.db->Execute(
        contesto.connessione,
        QStringLiteral("INSERT INTO MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoProv, GruppoCliFor, "
                       "MastroCliFor, ContoCliFor, Moneta, Cambio) VALUES (%1, %2, %3, 'SCA', '01', '06', '01', "
                       "'000001', 'Euro', 1)")
            .arg(anno)
            .arg(numMov)
            .arg(UtilComuni::ValoreSql(QDate(anno, 3, 15), TipoData)));
    contesto.db->Execute(contesto.connessione,
                         QStringLiteral("UPDATE ") + tabTesta
                             + QStringLiteral(" SET AnnoMovim = %1, NumMovim = %2").arg(anno).arg(numMov)
                             + Chiave(anno, numero));
    // tipoDoc is both the Gestione and the parent's type: for invoice 2024/37 the row "M" has
    // Gestione "F" and parent F 2024/37. The recordset stays open in lockMov for the update that
    // follows.
    lockMov = Blocca(contesto, QStringLiteral("0"), QStringLiteral("M"), anno, numMov, tipoDoc, tipoDoc, anno, numero);
    transazione.Conferma();
    return numMov;
}

QString ApriMovimento(const ContestoAzienda& contesto, int anno, long numMov)
{
    return ggGestRs().Open(*contesto.db, contesto.connessione, QString(),
                           QStringLiteral("SELECT * FROM MovMagTes") + Chiave(anno, numMov, QStringLiteral("NumReg")));
}

// The header is marked before the lock goes. A stop between the two leaves the journal row in
// place, whereas the reverse order could leave an unmarked document with nothing to show that work
// is pending.
void Stampato(const ContestoAzienda& contesto, const QString& tabTesta, int anno, long numero, QString& lockDoc)
{
    contesto.db->Execute(contesto.connessione, QStringLiteral("UPDATE ") + tabTesta + QStringLiteral(" SET Stato = 'S'")
                                                   + Chiave(anno, numero));
    SbloccaDocumento(lockDoc, true);
}

}  // namespace

// A summary invoice (Riepilogativa 'S') works on the movements its DDTs already have; another
// invoice gets a movement of its own. Both branches leave `movimenti` open on what the update must
// work through, and the rest is common.
void StampaFattura(const ContestoAzienda& contesto, int16_t anno, int32_t numero)
{
    RecDat& rs = ggGestRs();
    QString lockDoc = Blocca(contesto, QStringLiteral("5"), QStringLiteral("F"), anno, numero, QStringLiteral("F"));
    Fase(contesto, lockDoc, QStringLiteral("1"));
    QString testa = ApriTestataFattura(rs, contesto, anno, numero);
    const bool riepilogativa = rs.Value(testa, QStringLiteral("Riepilogativa")).toString() == QLatin1String("S");
    AvanzamentoNullo avanzamento;
    AggiornamentoFattura aggiornamento(contesto, avanzamento, rs);
    QString lockMov;
    QString movimenti;
    if (riepilogativa) {
        movimenti = aggiornamento.LockMovDdtCollegati(anno, numero, false);
        for (rs.MoveFirst(movimenti); !rs.Eof(movimenti); rs.MoveNext(movimenti)) {
            const long numMov = UtilComuni::ConvNumero(rs.Value(movimenti, QStringLiteral("DdtTest.NumMovim")));
            // A DDT without a movement has nothing to lock; NonStampato, for one, sets the number
            // to 0.
            if (numMov <= 0) continue;
            QString lock = Blocca(contesto, QStringLiteral("0"), QStringLiteral("M"),
                                  UtilComuni::ConvIntero(rs.Value(movimenti, QStringLiteral("DdtTest.AnnoMovim"))),
                                  numMov, QStringLiteral("F"), QStringLiteral("F"), anno, numero);
            // Closes only the recordset: the journal row stays, as a child of the invoice. lockMov
            // remains empty in this branch, since there is no single movement lock to hand to the
            // update.
            rs.Close(lock);
        }
        // The loop above ended past the last row, so the list is put back on its first before the
        // update receives it.
        rs.MoveFirst(movimenti);
    } else {
        const long numMov =
            CreaMovimento(contesto, QStringLiteral("FatTest"), QStringLiteral("F"), anno, numero, lockMov);
        movimenti = ApriMovimento(contesto, anno, numMov);
        // The header was read before CreaMovimento wrote AnnoMovim and NumMovim into it, so it is
        // opened again to show the new movement.
        rs.Close(testa);
        testa = ApriTestataFattura(rs, contesto, anno, numero);
    }
    const QString righe = ApriRigheFattura(rs, contesto, anno, numero);
    int numErrori = 0;
    QString errori;
    aggiornamento.AggiornaFattura(lockDoc, lockMov, movimenti, QStringLiteral("FatDett"), QStringLiteral("FatLiv"),
                                  numErrori, errori, riepilogativa, false, testa, testa, righe, QString(),
                                  QStringLiteral("FatMatr"), QStringLiteral("FattRintraccia"), 0, QString());
    // Checked before anything else: after an error the header is not marked 'S' and the unlock in
    // Stampato is not reached.
    Verifica(numErrori, errori);
    rs.Close(testa);
    rs.Close(righe);
    rs.Close(movimenti);
    Stampato(contesto, QStringLiteral("FatTest"), anno, numero, lockDoc);
}

// Follows the path of an invoice with its own movement: lock, phase "1", movement, update, mark.
// There is no summary case here.
void StampaDdt(const ContestoAzienda& contesto, int16_t anno, int32_t numero)
{
    RecDat& rs = ggGestRs();
    QString lockDoc = Blocca(contesto, QStringLiteral("5"), QStringLiteral("D"), anno, numero, QStringLiteral("D"));
    Fase(contesto, lockDoc, QStringLiteral("1"));
    QString lockMov;
    const long numMov = CreaMovimento(contesto, QStringLiteral("DdtTest"), QStringLiteral("D"), anno, numero, lockMov);
    // Opened after CreaMovimento, so the header already carries the movement's year and number and
    // need not be reopened as in StampaFattura.
    const QString testa = rs.Open(*contesto.db, contesto.connessione, QString(),
                                  QStringLiteral("SELECT DdtTest.*, Monete.* FROM DdtTest LEFT JOIN Monete ON "
                                                 "DdtTest.Moneta = Monete.Moneta WHERE DdtTest.Anno = %1 AND "
                                                 "DdtTest.NumRif = %2")
                                      .arg(anno)
                                      .arg(numero));
    // Gives one row for each pair of detail and level: a detail row with two levels comes twice,
    // next to each other thanks to the ORDER BY. The LEFT JOINs keep detail rows that have no
    // level, article or VAT record.
    const QString righe =
        rs.Open(*contesto.db, contesto.connessione, QString(),
                QStringLiteral("SELECT DdtDett.*, DdtLiv.*, Articoli.*, TabIva.* FROM ((DdtDett LEFT JOIN DdtLiv ON "
                               "DdtDett.Anno = DdtLiv.Anno AND DdtDett.NumRif = DdtLiv.NumRif AND DdtDett.RigLiv = "
                               "DdtLiv.RigLiv) LEFT JOIN Articoli ON DdtDett.Articolo = Articoli.Articolo) LEFT JOIN "
                               "TabIva ON DdtDett.Iva = TabIva.Iva WHERE DdtDett.Anno = %1 AND DdtDett.NumRif = %2 "
                               "ORDER BY DdtDett.RigDet, DdtLiv.Livello1, DdtLiv.Livello2")
                    .arg(anno)
                    .arg(numero),
                false, RsSolaLettura);
    const QString movimento = ApriMovimento(contesto, anno, numMov);
    // Gathers the recordset and table names the update works with; the header recordset serves as
    // both rsTesta and rsDati.
    DocumentoBolla documento{.rsLockFase = lockDoc,
                             .rsLockMov = lockMov,
                             .rsTestaMov = movimento,
                             .tabDett = QStringLiteral("DdtDett"),
                             .tabLiv = QStringLiteral("DdtLiv"),
                             .rsTesta = testa,
                             .rsDati = testa,
                             .rsRighe = righe,
                             .tipoOpeMatr = QString(),
                             .tabMatr = QStringLiteral("DdtMatr"),
                             .tabRintraccia = QStringLiteral("DdtRintraccia"),
                             .campoNumMovim = QStringLiteral("NumMovim"),
                             .campoAnnoMovim = QStringLiteral("AnnoMovim"),
                             .tabTesta = QString()};
    int numErrori = 0;
    QString errori;
    AvanzamentoNullo avanzamento;
    AggiornamentoBolla(contesto, avanzamento, rs).AggiornaBolla(documento, numErrori, errori);
    Verifica(numErrori, errori);
    rs.Close(testa);
    rs.Close(righe);
    rs.Close(movimento);
    // The unlock uses the lock name held in documento, the one the update worked with.
    Stampato(contesto, QStringLiteral("DdtTest"), anno, numero, documento.rsLockFase);
}

namespace {

// The restore's movement locks "M" at "0" under the document, in one transaction.
void BloccaMovimenti(const ContestoAzienda& contesto, const QString& tipoDoc, const QString& gestione, int anno,
                     long numero, const QList<QPair<int, long>>& movimenti)
{
    // The locks appear together or not at all, so a stop between two of them cannot leave a
    // restore that knows only part of its movements.
    Transazione transazione(contesto);
    for (const auto& [annoMov, numMov] : movimenti) {
        QString lock = Blocca(contesto, QStringLiteral("0"), QStringLiteral("M"), annoMov, numMov, gestione, tipoDoc,
                              anno, numero);
        // The journal row outlives its recordset, and AnnullaMovimenti later finds the movement by
        // reading that row from LockGest.
        ggGestRs().Close(lock);
    }
    transazione.Conferma();
}

// Each movement lock under the document undone by the recovery's stock undo.
void AnnullaMovimenti(const ContestoAzienda& contesto, DialogoRipristino dialogo, const QString& gestione,
                      const QString& tipoDoc, int anno, long numero)
{
    AvanzamentoNullo avanzamento;
    RecDat gestRs;
    const StatoRipristino stato(dialogo, contesto, avanzamento, gestRs);
    // Selects by Gestione as well as by parent, so both must be the values BloccaMovimenti was
    // given. The ordering makes the undo take the movements in the same sequence in every run.
    QString lista = ggGestRs().Open(*contesto.db, contesto.connessione, QString(),
                                    QStringLiteral("SELECT * FROM LockGest WHERE Gestione = '%1' AND PadreTipo = '%2' "
                                                   "AND PadreAnno = %3 AND PadreNumReg = %4 ORDER BY Anno, NumReg")
                                        .arg(gestione, tipoDoc)
                                        .arg(anno)
                                        .arg(numero));
    for (ggGestRs().MoveFirst(lista); !ggGestRs().Eof(lista); ggGestRs().MoveNext(lista)) {
        int numErrori = 0;
        QString errori;
        // The list itself is passed as the lock recordset, standing on the row of the movement
        // being undone. That is why the movements are handled one at a time, inside the walk.
        RipriMovDdt(stato, UtilComuni::ConvIntero(ggGestRs().Value(lista, QStringLiteral("Anno"))),
                    UtilComuni::ConvNumero(ggGestRs().Value(lista, QStringLiteral("NumReg"))), lista, numErrori, errori,
                    false);
        // The first movement that fails throws, and those after it in the list are not touched.
        Verifica(numErrori, errori);
    }
    ggGestRs().Close(lista);
}

// Returns the year and number of the movement the header names. It has to be called before
// NonStampato, which sets both to zero.
QPair<int, long> MovimentoDi(const ContestoAzienda& contesto, const QString& tabTesta, int anno, long numero)
{
    RecDat rs;
    const QString testa = rs.Open(*contesto.db, contesto.connessione, QString(),
                                  QStringLiteral("SELECT AnnoMovim, NumMovim FROM ") + tabTesta + Chiave(anno, numero),
                                  false, RsSolaLettura);
    const QPair<int, long> movimento{UtilComuni::ConvIntero(rs.Value(testa, QStringLiteral("AnnoMovim"))),
                                     UtilComuni::ConvNumero(rs.Value(testa, QStringLiteral("NumMovim")))};
    rs.Close(testa);
    return movimento;
}

// Takes back the mark of Stampato and the link written by CreaMovimento in one statement, so the
// header is never seen half cleared. Afterwards the movement can no longer be reached from the
// document, hence its place at the end of a restore.
void NonStampato(const ContestoAzienda& contesto, const QString& tabTesta, int anno, long numero)
{
    contesto.db->Execute(contesto.connessione, QStringLiteral("UPDATE ") + tabTesta
                                                   + QStringLiteral(" SET Stato = NULL, NumMovim = 0, AnnoMovim = 0")
                                                   + Chiave(anno, numero));
}

}  // namespace

void RipristinoFattura(const ContestoAzienda& contesto, int16_t anno, int32_t numero)
{
    RecDat& rs = ggGestRs();
    // Gestione "2" marks the restore's rows: its movement locks get the same value, and the undo
    // searches for them by it. A printing uses "F" instead.
    QString lockDoc = Blocca(contesto, QStringLiteral("0"), QStringLiteral("F"), anno, numero, QStringLiteral("2"));
    const QString testa = ApriTestataFattura(rs, contesto, anno, numero);
    const bool riepilogativa = rs.Value(testa, QStringLiteral("Riepilogativa")).toString() == QLatin1String("S");
    AvanzamentoNullo avanzamento;
    AggiornamentoFattura aggiornamento(contesto, avanzamento, rs);
    if (riepilogativa) {
        const QString lista = aggiornamento.LockMovDdtCollegati(anno, numero, false);
        QList<QPair<int, long>> movimenti;
        // The movements are gathered first and locked after the walk, so that BloccaMovimenti can
        // take them all in one transaction. DDTs whose number is 0 are left out.
        for (rs.MoveFirst(lista); !rs.Eof(lista); rs.MoveNext(lista))
            if (UtilComuni::ConvNumero(rs.Value(lista, QStringLiteral("DdtTest.NumMovim"))) > 0)
                movimenti.append({UtilComuni::ConvIntero(rs.Value(lista, QStringLiteral("DdtTest.AnnoMovim"))),
                                  UtilComuni::ConvNumero(rs.Value(lista, QStringLiteral("DdtTest.NumMovim")))});
        BloccaMovimenti(contesto, QStringLiteral("F"), QStringLiteral("2"), anno, numero, movimenti);
        const QString righe = ApriRigheFattura(rs, contesto, anno, numero);
        // The walk left the list past its end; the call below gets it on the first DDT.
        rs.MoveFirst(lista);
        int numErrori = 0;
        QString errori;
        // One call covers the movements of all the DDTs in the list. Phase "1" is written by hand
        // only in the other branch; here the document's lock is handed over with the call.
        aggiornamento.DisaggiornaFattura(lockDoc, lista, numErrori, errori, false, testa, testa, righe, 0);
        Verifica(numErrori, errori);
        rs.Close(righe);
        rs.Close(lista);
    } else {
        const auto movimento = MovimentoDi(contesto, QStringLiteral("FatTest"), anno, numero);
        BloccaMovimenti(contesto, QStringLiteral("F"), QStringLiteral("2"), anno, numero, {movimento});
        // The movement lock must exist before this phase, because the undo that follows finds its
        // work only through the journal. Up to here no stock has been changed.
        Fase(contesto, lockDoc, QStringLiteral("1"));
        AnnullaMovimenti(contesto, DialogoRipristino::Fatture, QStringLiteral("2"), QStringLiteral("F"), anno, numero);
    }
    ProvvigioniFattura provvigioni(contesto, rs, testa);
    // Comes before phase "G", so if it throws, the restore stops with no commission deleted and
    // the phase not yet advanced.
    provvigioni.CercaBlocchi();
    Fase(contesto, lockDoc, QStringLiteral("G"));
    provvigioni.Cancella();
    // provvigioni was built on this header recordset, so it is closed only after the deletion.
    rs.Close(testa);
    // From "4" on, only the clearing of the header and the unlock are left to do.
    Fase(contesto, lockDoc, QStringLiteral("4"));
    NonStampato(contesto, QStringLiteral("FatTest"), anno, numero);
    SbloccaDocumento(lockDoc, true);
}

void RipristinoDdt(const ContestoAzienda& contesto, int16_t anno, int32_t numero)
{
    QString lockDoc = Blocca(contesto, QStringLiteral("0"), QStringLiteral("D"), anno, numero, QStringLiteral("1"));
    // The movement is read from the header while the header still names it, and its lock gets the
    // Gestione "1" that AnnullaMovimenti searches for below.
    BloccaMovimenti(contesto, QStringLiteral("D"), QStringLiteral("1"), anno, numero,
                    {MovimentoDi(contesto, QStringLiteral("DdtTest"), anno, numero)});
    Fase(contesto, lockDoc, QStringLiteral("1"));
    // Read once and kept, so that Ritira and TogliSegnaposto are either both run or both skipped.
    const bool lotti =
        LeggiParametro(contesto.menu, QStringLiteral("DDT"), QStringLiteral("RicPartLotti"), QString()).toString()
        == QLatin1String("S");
    // Runs after phase "1", so the journal already shows the restore under way, and before the
    // stock undo.
    if (lotti) LottiEsportatiDdt(contesto).Ritira(anno, numero);
    AnnullaMovimenti(contesto, DialogoRipristino::Ddt, QStringLiteral("1"), QStringLiteral("D"), anno, numero);
    Fase(contesto, lockDoc, QStringLiteral("4"));
    NonStampato(contesto, QStringLiteral("DdtTest"), anno, numero);
    // Still done under the lock: if the unlock came first, a stop in between would leave this step
    // undone with no journal row to show it.
    if (lotti) LottiEsportatiDdt(contesto).TogliSegnaposto(anno, numero);
    SbloccaDocumento(lockDoc, true);
}
