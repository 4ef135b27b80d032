/*
 * Takes the rows of one DDT out of an invoice, and deletes an invoice that has no rows left. Both
 * jobs delete what hangs on a row or header before the row or header itself, because the parent is
 * what leads to the rest. Rows made straight from a DDT are found by conditions inside each
 * DELETE; summed rows are found by reading their keys first and then deleting by key in slices.
 * The second function does not call the first: it looks at the rows left in FatDett at the moment
 * it runs.
 */
#include "jobs/recovery/run/toglirigheddt.h"

#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "jobs/recovery/run/cancrighetab.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>

namespace {

// Keys written into one IN list at most.
constexpr int kChiaviPerIstruzione = 500;

// Builds and runs the statements for one pair of invoice and DDT. The four key values become SQL
// literals once, in the constructor, and are then joined into each text. The context is kept by
// reference, so it must outlive the object.
class Istruzioni {
public:
    Istruzioni(const ContestoAzienda& contesto, int16_t anno, int32_t numero, int16_t annoDdt, int32_t numeroDdt)
        : m_contesto(contesto),
          m_anno(m_contesto.Lit(anno, TipoIntero)),
          m_numero(m_contesto.Lit(numero, TipoLungo)),
          m_annoDdt(m_contesto.Lit(annoDdt, TipoIntero)),
          m_numeroDdt(m_contesto.Lit(numeroDdt, TipoLungo))
    {
    }

    void Esegui(const QString& sql) const { m_contesto.db->Execute(m_contesto.connessione, sql); }

    // Deletes the rows of `tabella` (year column `Anno`, number column
    // `colonnaNumero`) that hang on an invoice row made from the DDT.
    void CancPerRigaDaDdt(const QString& tabella, const QString& colonnaNumero) const
    {
        // The subquery reaches the DDT through the FatDett row with the same RigLiv. Once that row
        // is deleted the condition matches nothing, so this has to run before the delete on
        // FatDett.
        Esegui(QStringLiteral("DELETE FROM ") + tabella + QStringLiteral(" WHERE ") + tabella
               + QStringLiteral(".Anno = ") + m_anno + QStringLiteral(" AND ") + tabella + u'.' + colonnaNumero
               + QStringLiteral(" = ") + m_numero
               + QStringLiteral(" AND EXISTS (SELECT 1 FROM FatDett WHERE FatDett.Anno = ") + tabella
               + QStringLiteral(".Anno AND FatDett.NumRif = ") + tabella + u'.' + colonnaNumero
               + QStringLiteral(" AND FatDett.RigLiv = ") + tabella + QStringLiteral(".RigLiv") + DaDdt() + u')');
    }

    // The condition on FatDett of a row made from the DDT.
    QString DaDdt() const
    {
        // The text starts with AND because it is appended to a condition that already exists,
        // either inside the subquery or after DocumentoFattura.
        return QStringLiteral(" AND FatDett.AnnoRifProv = ") + m_annoDdt + QStringLiteral(" AND FatDett.NumRifProv = ")
               + m_numeroDdt;
    }

    // The RigLiv of the invoice rows that FatAccum links to the DDT.
    QStringList RigheAccumulate() const
    {
        // A key is returned only if the link in FatAccum and the row in FatDett are both there.
        // DISTINCT keeps a row linked several times to the same DDT from entering the list more
        // than once.
        RecDat rs;
        const QString nome = rs.Open(
            *m_contesto.db, m_contesto.connessione, QString(),
            QStringLiteral("SELECT DISTINCT FatAccum.FatRigDet FROM FatAccum WHERE FatAccum.FatAnno = ") + m_anno
                + QStringLiteral(" AND FatAccum.FatNumRif = ") + m_numero + QStringLiteral(" AND FatAccum.DdtAnno = ")
                + m_annoDdt + QStringLiteral(" AND FatAccum.DdtNumRif = ") + m_numeroDdt
                + QStringLiteral(" AND EXISTS (SELECT 1 FROM FatDett WHERE FatDett.Anno = FatAccum.FatAnno"
                                 " AND FatDett.NumRif = FatAccum.FatNumRif AND FatDett.RigLiv = FatAccum.FatRigDet)"),
            false, RsSolaLettura);
        QStringList chiavi;
        // The keys are stored as finished literals, so PerChiavi only has to join them with
        // commas.
        for (; !rs.Eof(nome); rs.MoveNext(nome))
            chiavi << m_contesto.Lit(rs.Value(nome, QStringLiteral("FatRigDet")), TipoLungo);
        rs.Close(nome);
        return chiavi;
    }

    // One statement per slice of keys: `prima` followed by "IN (keys)".
    void PerChiavi(const QStringList& chiavi, const QString& prima) const
    {
        // With 1200 keys this runs three statements, for keys 0 to 499, 500 to 999 and 1000 to
        // 1199; mid stops at the end of the list by itself. An empty list runs nothing, so no
        // empty IN () is ever written.
        for (qsizetype da = 0; da < chiavi.size(); da += kChiaviPerIstruzione)
            Esegui(prima + QStringLiteral(" IN (") + chiavi.mid(da, kChiaviPerIstruzione).join(u',') + u')');
    }

    // " WHERE" the rows of `tabella` that belong to the invoice.
    QString DocumentoFattura(const QString& tabella, const QString& colonnaNumero = QStringLiteral("NumRif")) const
    {
        return QStringLiteral(" WHERE ") + tabella + QStringLiteral(".Anno = ") + m_anno + QStringLiteral(" AND ")
               + tabella + u'.' + colonnaNumero + QStringLiteral(" = ") + m_numero;
    }

private:
    // Must stay the first member: members are initialised in the order they are declared, and the
    // four literals below are made through it.
    const ContestoAzienda& m_contesto;
    QString m_anno;
    QString m_numero;
    QString m_annoDdt;
    QString m_numeroDdt;
};

}  // namespace

void TogliRigheDdt(const ContestoAzienda& contesto, int16_t anno, int32_t numero, int16_t annoDdt, int32_t numeroDdt,
                   bool livelli, bool accumulata)
{
    const Istruzioni sql(contesto, anno, numero, annoDdt, numeroDdt);
    // No transaction is opened on this path. The FatDett rows go last, so if a statement fails
    // they are still there to lead a repeated call to what is left.
    if (!accumulata) {
        sql.CancPerRigaDaDdt(QStringLiteral("FatMatr"), QStringLiteral("NumRif"));
        sql.CancPerRigaDaDdt(QStringLiteral("FattRintraccia"), QStringLiteral("NumReg"));
        if (livelli) sql.CancPerRigaDaDdt(QStringLiteral("FatLiv"), QStringLiteral("NumRif"));
        sql.CancPerRigaDaDdt(QStringLiteral("FatDetFe"), QStringLiteral("NumRif"));
        sql.Esegui(QStringLiteral("DELETE FROM FatDett") + sql.DocumentoFattura(QStringLiteral("FatDett"))
                   + sql.DaDdt());
        return;
    }
    // A summed row carries no DDT of its own: what hangs on it is found
    // through its key, and goes with it, so that no serial number or lot
    // stays counted for a row that is gone.
    const QStringList chiavi = sql.RigheAccumulate();
    // Without keys there is nothing to delete, so no transaction is opened.
    if (chiavi.isEmpty()) return;
    // The keys can be read only while link and row both exist. If the links were deleted and the
    // rows stayed, a later call could not find those rows again, so the deletes belong together.
    Transazione righe(contesto);
    // The number column is named per table because FattRintraccia uses NumReg where the others use
    // NumRif. FatLiv is touched only when levels are managed.
    const struct {
        const char* tabella;
        const char* numero;
        bool cancella;
    } appese[] = {{"FatMatr", "NumRif", true},
                  {"FattRintraccia", "NumReg", true},
                  {"FatLiv", "NumRif", livelli},
                  {"FatDetFe", "NumRif", true}};
    for (const auto& a : appese) {
        if (!a.cancella) continue;
        const QString tabella = QLatin1String(a.tabella);
        sql.PerChiavi(chiavi, QStringLiteral("DELETE FROM ") + tabella
                                  + sql.DocumentoFattura(tabella, QLatin1String(a.numero)) + QStringLiteral(" AND ")
                                  + tabella + QStringLiteral(".RigLiv"));
    }
    // FatAccum names its columns FatAnno and FatNumRif, so DocumentoFattura, which writes .Anno,
    // cannot build this condition and it is spelled out here.
    sql.PerChiavi(chiavi, QStringLiteral("DELETE FROM FatAccum WHERE FatAccum.FatAnno = ")
                              + contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND FatAccum.FatNumRif = ")
                              + contesto.Lit(numero, TipoLungo) + QStringLiteral(" AND FatAccum.DdtAnno = ")
                              + contesto.Lit(annoDdt, TipoIntero) + QStringLiteral(" AND FatAccum.DdtNumRif = ")
                              + contesto.Lit(numeroDdt, TipoLungo) + QStringLiteral(" AND FatAccum.FatRigDet"));
    sql.PerChiavi(chiavi, QStringLiteral("DELETE FROM FatDett") + sql.DocumentoFattura(QStringLiteral("FatDett"))
                              + QStringLiteral(" AND FatDett.RigLiv"));
    // Reached only when none of the deletes has raised an error.
    righe.Conferma();
}

bool CancFatturaSenzaRighe(const ContestoAzienda& contesto, int16_t anno, int32_t numero)
{
    RecDat rs;
    // One row is enough to know that the invoice is not empty, so the query is limited to one.
    const QString righe =
        rs.Open(*contesto.db, contesto.connessione, QString(),
                SqlDialetto::Limita(contesto.dialetto,
                                    QStringLiteral("SELECT FatDett.RigDet FROM FatDett WHERE FatDett.Anno = ")
                                        + contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND FatDett.NumRif = ")
                                        + contesto.Lit(numero, TipoLungo),
                                    1),
                false, RsSolaLettura);
    const bool vuota = rs.NoRecords(righe);
    rs.Close(righe);
    if (!vuota) return false;
    const QString numRif = QStringLiteral("NumRif");
    // What hangs on rows no longer there goes too: nothing of the invoice is
    // left for the next invoice given its number.
    const struct {
        const char* tabella;
        const char* anno;
        const char* numero;
    } tabelle[] = {
        {"FatLiv", "Anno", "NumRif"},         {"FatMatr", "Anno", "NumRif"},     {"FattRintraccia", "Anno", "NumReg"},
        {"FatAccum", "FatAnno", "FatNumRif"}, {"FatSpese", "Anno", "NumRif"},    {"FatDetFe", "Anno", "NumRif"},
        {"FatTestFe", "Anno", "NumRif"},      {"FatScadenze", "Anno", "NumRif"}, {"FatTest", "Anno", "NumRif"}};
    // FatTest is the last entry, so a failure on the way leaves the header in place and the
    // invoice can still be found for another attempt.
    for (const auto& t : tabelle)
        contesto.db->Execute(contesto.connessione, SqlCancRighe(contesto, QLatin1String(t.tabella), anno, numero,
                                                                QLatin1String(t.numero), QLatin1String(t.anno)));
    return true;
}
