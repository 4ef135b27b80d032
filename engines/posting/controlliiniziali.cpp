// The checks of the company's tables before a posting run: stamp-duty
// table, expenses without account, document types and expenses that the
// invoices dated up to the run's date name but the tables lack.

#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

using Contab::CrLf;
using Contab::Messaggio;

// Runs four checks from the cheapest table reads to the joins over invoices, and stops at the
// first that finds something: each later check runs only while the text is empty, so the user sees
// one kind of problem at a time. s.filtroDate must be filled beforehand and bring its own "where",
// since both invoice queries continue it with " and".
bool scContabFat::ControlliIniziali(StatoRun& s)
{
    // Runs a query and lists one field of its rows, a line each under the heading. With no rows it
    // returns an empty text, heading left out, which the caller takes as a check passed.
    const auto elenco = [this](const QString& sql, const QString& intestazione, const QString& campo) {
        const QString nome =
            m_recFat.Open(*m_contesto.db, m_contesto.connessione, QString(), sql, false, RsSolaLettura);
        QString testo;
        if (!m_recFat.NoRecords(nome)) {
            testo = intestazione + CrLf;
            for (; !m_recFat.Eof(nome); m_recFat.MoveNext(nome)) testo += m_recFat.Value(nome, campo).toString() + CrLf;
        }
        // Closed on both outcomes, as m_recFat is a member shared by all these reads.
        m_recFat.Close(nome);
        return testo;
    };
    QString testo;
    {
        const QString nome =
            m_recFat.Open(*m_contesto.db, m_contesto.connessione, QString(),
                          QStringLiteral("Select TaBolli.*") + QStringLiteral(" FROM TaBolli"), false, RsSolaLettura);
        // An empty stamp-duty table raises no complaint; otherwise the row the recordset opens on
        // is the one examined.
        if (!m_recFat.NoRecords(nome)) {
            const auto vuoto = [&](const char16_t* c) {
                return UtilComuni::Vuoto(m_recFat.Value(nome, QString::fromUtf16(c)));
            };
            if (vuoto(u"TaBolli.CodEseBollo"))
                testo = QStringLiteral("Tabella Bolli: Manca codice esenzione per bolli");
            if (vuoto(u"TaBolli.GruppoBol") || vuoto(u"TaBolli.MastroBol") || vuoto(u"TaBolli.ContoBol")) {
                // The account message either starts the sentence or continues it: with the
                // exemption code missing too, both end up in one line joined by " e ".
                testo = testo.isEmpty() ? QStringLiteral("Tabella Bolli: Manca ") : testo + QStringLiteral(" e ");
                testo += QStringLiteral(" conto bolli");
            }
        }
        m_recFat.Close(nome);
    }
    // A Null group and a zero-length one both count as an expense without account. This check and
    // the stamp-duty one do not depend on dates, so a resume runs them too.
    if (testo.isEmpty())
        testo = elenco(
            QStringLiteral("SELECT Spese.Spesa from Spese where (Spese.Gruppo is null) or length(Spese.Gruppo)=0"),
            QStringLiteral("ATTENZIONE inserire nei seguenti codici spese il conti per la contabilizzazione."),
            QStringLiteral("Spese.Spesa"));
    // The document types and expenses of the invoices dated up to the run's
    // date: a resume given no date has none to check (its one invoice is
    // named), so these two reads, each a pass over every invoice, are left out.
    const bool perData = !obRipri || otFinoAData.isValid();
    // The causals are joined with LEFT JOIN, so a code that is filled in but has no match shows up
    // as a Null Causali.Causale. Types with no causal at all are not reported, nor are those
    // holding "$$", which is exempt from the lookup. The ordinary and the suspended causal are
    // tested separately, and either one missing lists the type.
    if (testo.isEmpty() && perData)
        testo = elenco(
            QStringLiteral("SELECT FattDocumenti.*") + QStringLiteral(" FROM")
                + QStringLiteral(" ((FatTest LEFT JOIN FattDocumenti")
                + QStringLiteral(" ON FatTest.FattDocumento = FattDocumenti.FattDocumento)")
                + QStringLiteral(" LEFT JOIN Causali") + QStringLiteral(" ON FattDocumenti.Causale = Causali.Causale)")
                + QStringLiteral(" LEFT JOIN Causali as CausaliSosp")
                + QStringLiteral(" ON FattDocumenti.CausaleSosp = CausaliSosp.Causale") + s.filtroDate
                + QStringLiteral(" and ((not(FattDocumenti.Causale is null) ")
                + QStringLiteral(" and Causali.Causale is null AND FattDocumenti.Causale<>")
                + m_contesto.Lit(QStringLiteral("$$"), TipoTesto) + QStringLiteral(")")
                + QStringLiteral(" or (not(FattDocumenti.CausaleSosp is null)")
                + QStringLiteral(" and CausaliSosp.Causale is null AND FattDocumenti.CausaleSosp<>")
                + m_contesto.Lit(QStringLiteral("$$"), TipoTesto) + QStringLiteral("))"),
            QStringLiteral(
                "ATTENZIONE i seguenti tipi documento di fatturazione hanno il codice causale o causale sospesa "
                "non presente nella tabella causali della contabilità:"),
            QStringLiteral("FattDocumenti.FattDocumento"));
    // The same test for expenses: the first condition drops invoices that have no expense row,
    // which the outer join also returns with a Null code.
    if (testo.isEmpty() && perData)
        testo = elenco(
            QStringLiteral("SELECT FatSpese.*") + QStringLiteral(" FROM")
                + QStringLiteral(" ((FatTest LEFT JOIN FatSpese") + QStringLiteral(" ON FatTest.Anno = FatSpese.Anno")
                + QStringLiteral(" AND FatTest.NumRif = FatSpese.NumRif)") + QStringLiteral(" LEFT JOIN Spese")
                + QStringLiteral(" ON FatSpese.Spesa = Spese.Spesa)") + s.filtroDate
                + QStringLiteral(" and (not(FatSpese.Spesa is null) ") + QStringLiteral(" and Spese.Spesa is null )"),
            QStringLiteral("ATTENZIONE le seguenti spese risultano inesistenti:"), QStringLiteral("FatSpese.Spesa"));
    if (testo.isEmpty()) return true;
    // The text found is shown here, so the caller gets only the yes or no.
    Messaggio(testo);
    return false;
}
