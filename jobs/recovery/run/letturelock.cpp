/*
 * Finds the LockGest rows a recovery step works on, building each statement from the selected row
 * and the run's state and opening it updatable in the shared ggGestRs(). The readers end in one
 * helper, which keeps the recordset's name in the state as the mark that the read was done. In the
 * DDT dialog they also share miAnnoRiga and mlNumRiga: LeggiRecLockDDT writes the document's key
 * there, LeggiRecLockMMag the child's, and LeggiRecLockMMagRie searches by the pair written last.
 */
#include "jobs/recovery/run/letturelock.h"

#include "engines/stock/fasimovimento.h"
#include "frame/locks/gggestrs.h"
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace {

// A code as the code columns are compared below: UPPER(TRIM(column)).
QString CodiceLock(const StatoRipristino& stato, const QString& valore)
{
    // The value is folded here as SQL folds the column, so " f " becomes the literal for "F" and
    // matches a padded or lower-case code.
    return stato.contesto.Lit(valore.trimmed().toUpper(), TipoTesto);
}

// The common rule: open once per run under `nome`; the notice when empty.
bool Leggi(StatoRipristino& stato, QString& nome, const QString& sql, const QString& avviso)
{
    // The name is stored before the test for rows and is kept when there are none, so only the
    // first call can report an empty result; the caller has to stop on that false.
    if (!nome.isEmpty()) return true;
    RecDat& rs = ggGestRs();
    nome = rs.Open(*stato.contesto.db, stato.contesto.connessione, QString(), sql, false, RsAggiornabile);
    if (rs.NoRecords(nome)) {
        stato.Avviso(avviso.isEmpty() ? QStringLiteral("Il record di lock non è stato trovato. [%1], kgsOk").arg(sql)
                                      : avviso);
        return false;
    }
    return true;
}

const QString kSelect = QStringLiteral("SELECT * FROM LockGest");

// The selected document's own row, of the type the list showed: another
// document's row or a child row may carry the same job code, year and number
// (an order's lock, a movement's), and must not be taken, or released, for it.
QString DelDocumento(const StatoRipristino& stato)
{
    // A selected row without a type adds no condition at all, so job code, year and number alone
    // then decide.
    if (stato.riga.padre.tipo.trimmed().isEmpty()) return QString();
    // A document's own row may hold its missing parent as null or as blanks, and both forms are
    // accepted.
    return QStringLiteral(" AND UPPER(TRIM(Tipo)) = ") + CodiceLock(stato, stato.riga.padre.tipo.trimmed())
           + QStringLiteral(" AND (PadreTipo IS NULL OR TRIM(PadreTipo) = '')");
}

// The child rows of the selected document: parent of type `tipo`, the document's year and number.
QString DelPadre(const StatoRipristino& stato, const QString& tipo)
{
    // For type "F", year 2024 and number 15 this keeps the rows whose PadreTipo, PadreAnno and
    // PadreNumReg are F, 2024 and 15.
    return QStringLiteral(" AND UPPER(TRIM(PadreTipo)) = ") + CodiceLock(stato, tipo)
           + QStringLiteral(" AND PadreAnno = ") + stato.contesto.Lit(stato.miAnnoDoc, TipoIntero)
           + QStringLiteral(" AND PadreNumReg = ")
           + stato.contesto.Lit(static_cast<qlonglong>(stato.mlNumDoc), TipoLungo);
}

}  // namespace

bool LeggiRecLockFAT(StatoRipristino& stato, const QString& psGestione)
{
    const QString sql = kSelect + QStringLiteral(" WHERE UPPER(TRIM(Gestione)) = ") + CodiceLock(stato, psGestione)
                        + QStringLiteral(" AND Anno = ") + stato.contesto.Lit(stato.miAnnoDoc, TipoIntero)
                        + QStringLiteral(" AND NumReg = ")
                        + stato.contesto.Lit(static_cast<qlonglong>(stato.mlNumDoc), TipoLungo) + DelDocumento(stato);
    return Leggi(stato, stato.msRsLockDoc, sql, QStringLiteral("La Fattura è già stata sbloccata"));
}

bool LeggiRecLockDDT(StatoRipristino& stato, const QString& psGestione, bool pbTipo)
{
    // Set before the helper's early return, so each call puts the document's key back even when
    // the lock is already open.
    stato.miAnnoRiga = stato.riga.padre.anno;
    stato.mlNumRiga = stato.riga.padre.numReg;
    // With pbTipo the type replaces the job code and psGestione is not used.
    const QString filtro = pbTipo
                               ? QStringLiteral(" WHERE UPPER(TRIM(Tipo)) = ") + CodiceLock(stato, QStringLiteral("D"))
                               : QStringLiteral(" WHERE UPPER(TRIM(Gestione)) = ") + CodiceLock(stato, psGestione);
    const QString sql = kSelect + filtro + QStringLiteral(" AND Anno = ")
                        + stato.contesto.Lit(stato.miAnnoRiga, TipoIntero) + QStringLiteral(" AND NumReg = ")
                        + stato.contesto.Lit(static_cast<qlonglong>(stato.mlNumRiga), TipoLungo)
                        + (pbTipo ? QString() : DelDocumento(stato));
    return Leggi(stato, stato.msRsLockDoc, sql, QStringLiteral("Il Ddt è già stato sbloccato"));
}

bool LeggiRecLockMMag(StatoRipristino& stato, const QString& psGestione)
{
    // Leaving here keeps miAnnoRiga and mlNumRiga as they are, unlike LeggiRecLockDDT, which sets
    // them again at each call.
    if (!stato.msRsLockMov.isEmpty()) return true;
    QString sql = kSelect + QStringLiteral(" WHERE UPPER(TRIM(Gestione)) = ") + CodiceLock(stato, psGestione);
    if (stato.dialogo == DialogoRipristino::Ddt) {
        // From here the shared key is the child movement's, no longer the DDT's; a search by
        // parent that follows needs LeggiRecLockDDT to set it back.
        stato.miAnnoRiga = stato.AnnoFiglio();
        stato.mlNumRiga = stato.NumeroFiglio();
        sql += QStringLiteral(" AND UPPER(TRIM(Tipo)) = ") + CodiceLock(stato, QStringLiteral("M"))
               + QStringLiteral(" AND Anno = ") + stato.contesto.Lit(stato.miAnnoRiga, TipoIntero)
               + QStringLiteral(" AND NumReg = ")
               + stato.contesto.Lit(static_cast<qlonglong>(stato.mlNumRiga), TipoLungo);
        return Leggi(stato, stato.msRsLockMov, sql, QStringLiteral("Il Ddt è già stato sbloccato"));
    }
    // Only the invoice's own movement locks: the invoice's lock, or another
    // job's movement, may carry the same job code, year and number.
    sql += QStringLiteral(" AND UPPER(TRIM(Tipo)) = ") + CodiceLock(stato, QStringLiteral("M"));
    // A summary invoice takes all its movement locks by parent alone, in a fixed order; any other
    // invoice adds the year and number of the one child selected.
    if (stato.mbRiepilogativa) {
        sql += DelPadre(stato, QStringLiteral("F")) + QStringLiteral(" ORDER BY Tipo, Anno, NumReg");
    } else {
        stato.miAnnoRiga = stato.AnnoFiglio();
        stato.mlNumRiga = stato.NumeroFiglio();
        sql += QStringLiteral(" AND Anno = ") + stato.contesto.Lit(stato.miAnnoRiga, TipoIntero)
               + QStringLiteral(" AND NumReg = ")
               + stato.contesto.Lit(static_cast<qlonglong>(stato.mlNumRiga), TipoLungo)
               + DelPadre(stato, stato.riga.padre.tipo.trimmed());
    }
    if (!Leggi(stato, stato.msRsLockMov, sql, QString())) return false;
    if (!stato.mbRiepilogativa) return true;
    RecDat& rs = ggGestRs();
    // Moves past the movements still at the locked phase: with phases "0", "0", "2", "0" it stops
    // on the third row. When every row is at "0" it runs to the end, and the function returns true
    // with no current row.
    for (; !rs.Eof(stato.msRsLockMov); rs.MoveNext(stato.msRsLockMov)) {
        const std::optional<VoceGiornale> voce = VoceCorrente(rs, stato.msRsLockMov);
        if (voce && !StessoCodice(voce->stato, FasiMovimento::Bloccato)) break;
    }
    return true;
}

bool LeggiRecLockMMagRie(StatoRipristino& stato, const QString& psGestione, const QString& psPadreTipo)
{
    if (!stato.msRsLockMovRie.isEmpty()) return true;
    const bool ddt = stato.dialogo == DialogoRipristino::Ddt;
    // The DDT dialog takes the parent's key from the shared pair, the invoice dialog from the
    // run's document.
    const int anno = ddt ? stato.miAnnoRiga : stato.miAnnoDoc;
    const long numero = ddt ? stato.mlNumRiga : stato.mlNumDoc;
    const QString sql =
        kSelect + QStringLiteral(" WHERE UPPER(TRIM(Gestione)) = ") + CodiceLock(stato, psGestione)
        + QStringLiteral(" AND UPPER(TRIM(PadreTipo)) = ") + CodiceLock(stato, ddt ? QStringLiteral("D") : psPadreTipo)
        + QStringLiteral(" AND PadreAnno = ") + stato.contesto.Lit(anno, TipoIntero)
        + QStringLiteral(" AND PadreNumReg = ") + stato.contesto.Lit(static_cast<qlonglong>(numero), TipoLungo)
        + QStringLiteral(" ORDER BY Tipo, Anno, NumReg");
    if (!Leggi(stato, stato.msRsLockMovRie, sql, QStringLiteral("Il movimento è già stato sbloccato"))) return false;
    // Reached only when rows were found in this call; otherwise the flag keeps its earlier value.
    if (ddt) stato.mbDueMovimenti = ggGestRs().RecordCount(stato.msRsLockMovRie) == 2;
    return true;
}
