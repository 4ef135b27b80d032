/*
 * Composes the SQL text for a document's header, detail rows and expense rows, and for the VAT
 * codes. With an empty `pagina` a query selects the one document given by miAnno and mlNumRif.
 * Otherwise `pagina` is a filter with %1 in place of the table name, and the rows carry PaginaAnno
 * and PaginaNumRif to tell their documents apart. In that form detail and expense rows bring only
 * the key PaginaIva, whose attributes come from SqlIvaPagina. The column lists pass through
 * Colonne, which keeps them in mColonne.
 */
#include "engines/footer/sccalcpiedefat.h"
#include "engines/footer/utilpiede.h"
#include "frame/db/aziendautil.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QStringList>
#include <initializer_list>

// The three queries of the footer. Every column is qualified with the table
// names the caller gave, so that one builder serves invoices, DDTs and
// orders; the revenue and expense accounts are concatenated as the
// company's dialect writes it, a Null part counting as empty text.

namespace {

// The same expression serves as a selected column and as a sort key in SqlDettagli, so the order
// agrees with the account that is read.
QString ContoVendita(Dialetto dialetto, const QString& d)
{
    return SqlDialetto::Concatena(dialetto, {d + QStringLiteral(".gruppoven"), d + QStringLiteral(".MastroVen"),
                                             d + QStringLiteral(".contoVen")});
}

// The columns of `tabella` among `nomi`, qualified with its name: the only
// ones the footer reads from it. A name the table lacks is left out, so that
// it reads as empty, as it does from "tabella.*"; with none of them, all.
// The list is looked up in the company's catalogue once per calculator,
// table and set of names (`note`).
QString Colonne(const ContestoAzienda& contesto, QHash<QString, QString>& note, const QString& tabella,
                std::initializer_list<const char*> nomi)
{
    // The first name alone stands for the whole list: two lists asked of the same table must begin
    // with different names, or the second would get the columns of the first. The list must not be
    // empty.
    const QString chiave = tabella + u'|' + QLatin1String(*nomi.begin());
    const auto nota = note.constFind(chiave);
    if (nota != note.constEnd()) return *nota;
    QStringList presenti;
    for (const char* nome : nomi) {
        if (EsisteCampo(contesto, tabella, QLatin1String(nome))) presenti << tabella + u'.' + QLatin1String(nome);
    }
    // For a table X that has Livello1 and ValTotale but not ValUnitario, the result is
    // "X.Livello1,X.ValTotale". The text has no comma at either end, so callers put their own
    // between lists.
    return *note.insert(chiave, presenti.isEmpty() ? tabella + QStringLiteral(".*") : presenti.join(u','));
}

// What the footer reads of a line, of its level, of a VAT code, of an
// expense row and of its expense.
QString ColonneDettaglio(const ContestoAzienda& contesto, QHash<QString, QString>& note, const QString& d)
{
    // A further column wanted from the detail rows has to be named here, because the query does
    // not select the whole table unless none of these names exists.
    return Colonne(contesto, note, d,
                   {"TipoRiga", "SoggRitAcc", "Omaggio", "CentroDiCosto", "CompGiornMens", "DataCompDa", "DataCompA",
                    "Iva", "BeneUsato", "ValTotale", "ValUnitario", "FlScontoPag", "Qta", "ScontoTot"});
}

QString ColonneLivello(const ContestoAzienda& contesto, QHash<QString, QString>& note, const QString& l)
{
    return Colonne(contesto, note, l, {"Livello1", "ValTotale", "ValUnitario"});
}

QString ColonneIva(const ContestoAzienda& contesto, QHash<QString, QString>& note)
{
    // These are the six columns that Piede::LeggiAttributiIva reads; the two lists have to change
    // together.
    return Colonne(contesto, note, QStringLiteral("TabIva"),
                   {"DescrizioneBreve", "Descrizione", "DescrMemo", "TipoIva", "Aliquota", "ApplBolloEse"});
}

QString ColonneRigaSpesa(const ContestoAzienda& contesto, QHash<QString, QString>& note, const QString& s)
{
    // The account parts, TipoAddebito, Percentuale, ImportoMin and ImportoMax are also asked of
    // Spese in the same query, so the qualifier is what keeps the two apart.
    return Colonne(contesto, note, s,
                   {"Riga", "Iva", "CassaPrev", "SoggRitAcc", "TipoAddebito", "Importo", "ImportoMax", "ImportoMin",
                    "Percentuale", "Gruppo", "Mastro", "Conto"});
}

QString ColonneSpesa(const ContestoAzienda& contesto, QHash<QString, QString>& note)
{
    return Colonne(contesto, note, QStringLiteral("Spese"),
                   {"TipoAddebito", "AddebitoIva", "SoggScontoPagam", "RifStampa", "Percentuale", "ImportoLire",
                    "ImportoMin", "ImportoMax", "Gruppo", "Mastro", "Conto"});
}

// On a page, the VAT code a row joins instead of its attributes, which the
// page reads once for each code (SqlIvaPagina).
QString IvaPagina()
{
    // Taken from TabIva and not from the row: a row whose code is not in TabIva gets Null here
    // because of the left join.
    return QStringLiteral("TabIva.Iva AS PaginaIva");
}

// The key of each row's document, for a query of a page.
QString ChiavePagina(const QString& tabella)
{
    // Starts with a comma, so it can only follow a column already written.
    return QStringLiteral(", %1.Anno AS PaginaAnno, %1.NumRif AS PaginaNumRif").arg(tabella);
}

}  // namespace

void scCalcPiedeFat::SqlTestata(QString& psSql, const QString& pagina) const
{
    const QString& t = osTabTesta;
    // The header tables do not share all their columns. These two flags, compared without regard
    // to case, decide which ones may be asked.
    const bool fattura = Piede::Uguale(t, QStringLiteral("FatTest"));
    const bool ordineFornitore = Piede::Uguale(t, QStringLiteral("OrdAcqTes"));
    psSql = QStringLiteral("SELECT") + u' ' + t + QStringLiteral(".Acconto");
    // Naming a column the table lacks would make the whole query fail, so the catalogue is asked
    // first.
    if (EsisteCampo(m_contesto, t, QStringLiteral("ScoPagSuDett")))
        psSql += QStringLiteral(", ") + t + QStringLiteral(".ScoPagSuDett");
    if (fattura)
        psSql +=
            QStringLiteral(", ") + t + QStringLiteral(".Abbuono") + QStringLiteral(", ") + t + QStringLiteral(".Bolli");
    psSql += QStringLiteral(", ") + t + QStringLiteral(".DataRif");
    // Supplier orders give the account in the For columns and are not asked for PercRitAcc.
    if (!ordineFornitore)
        psSql += QStringLiteral(", %1.GruppoCli, %1.MastroCli, %1.ContoCli, %1.PercRitAcc").arg(t);
    else
        psSql += QStringLiteral(", %1.GruppoFor, %1.MastroFor, %1.ContoFor").arg(t);
    if (fattura || Piede::Uguale(t, QStringLiteral("DdtTest")))
        psSql += QStringLiteral(", ") + t + QStringLiteral(".Peso");
    psSql += QStringLiteral(", %1.Moneta, %1.Pagamento, %1.PrezziIvati, %1.ScontoPag").arg(t);
    psSql += QStringLiteral(", FattDocumenti.RegimeMargine, FattDocumenti.Segno, FattDocumenti.FattDocumento");
    psSql += QStringLiteral(", Monete.NumDec");
    psSql += QStringLiteral(", PagTipi.TipoEffetto, PagTipi.AddBolli, Pagamenti.NumScad");
    psSql += QStringLiteral(", TabIva.TipoIva");
    psSql += QStringLiteral(", Stati.Cee,Stati.Iso");
    if (!pagina.isEmpty()) psSql += ChiavePagina(t);
    // Six parentheses open here and one closes after each of the first six joins; the last of
    // these closes after the three conditions on PianoConti, and the join to Stati stays outside.
    // One more nested join needs one more parenthesis here.
    psSql += QStringLiteral(" FROM") + QStringLiteral(" ((((((") + t + u' ';
    psSql += QStringLiteral(" LEFT JOIN Monete ON %1.Moneta = Monete.Moneta)").arg(t);
    psSql += QStringLiteral(" LEFT JOIN FattDocumenti ON %1.FattDocumento = FattDocumenti.FattDocumento)").arg(t);
    psSql += QStringLiteral(" LEFT JOIN Pagamenti ON %1.Pagamento = Pagamenti.Pagamento)").arg(t);
    // PagTipi is reached through Pagamenti, as Stati is through PianoConti below, so these joins
    // must follow the table they depend on.
    psSql += QStringLiteral(" LEFT JOIN PagTipi ON Pagamenti.PagTipo = PagTipi.PagTipo)");
    psSql += QStringLiteral(" LEFT JOIN TabIva ON %1.Iva = TabIva.Iva)").arg(t);
    psSql += QStringLiteral(" LEFT JOIN PianoConti");
    // The side of the join follows osTipoGest, not the table name: "A" matches the For columns,
    // any other value the Cli ones. The header table must have the columns of the chosen side.
    const QString lato = Piede::Uguale(osTipoGest, QStringLiteral("A")) ? QStringLiteral("For") : QStringLiteral("Cli");
    psSql += QStringLiteral(" ON %1.Gruppo%2 = PianoConti.Gruppo").arg(t, lato);
    psSql += QStringLiteral(" AND %1.Mastro%2 = PianoConti.Mastro").arg(t, lato);
    psSql += QStringLiteral(" AND %1.Conto%2 = PianoConti.Conto)").arg(t, lato);
    psSql += QStringLiteral(" LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato");
    // The page form ends here, without the single-document filter. Sorting by year and number
    // gives the headers the same document order as the detail and expense rows of the page.
    if (!pagina.isEmpty()) {
        psSql += QStringLiteral(" Where ") + pagina.arg(t) + QStringLiteral(" Order by %1.Anno, %1.NumRif").arg(t);
        return;
    }
    psSql += QStringLiteral(" Where") + u' ' + t + QStringLiteral(".NumRif = ") + m_contesto.Lit(mlNumRif, TipoLungo);
    psSql += QStringLiteral(" And ") + t + QStringLiteral(".Anno = ") + m_contesto.Lit(miAnno, TipoIntero);
}

void scCalcPiedeFat::SqlDettagli(QString& psSql, bool pbGestVuotiCauz, const QString& pagina) const
{
    const QString& d = osTabDett;
    const QString& l = osTabLiv;
    // The article's deposit flag, read only when deposits are managed.
    const QString cauzione = pbGestVuotiCauz ? QStringLiteral(",Articoli.Cauzione as ArtCauzione") : QString();
    // The leading parenthesis closes the extra one opened after FROM, so this text and that
    // parenthesis must be written under the same condition, pbGestVuotiCauz.
    const QString articoli = QStringLiteral(") LEFT JOIN Articoli ON %1.Articolo = Articoli.Articolo").arg(d);
    const QString conto = ContoVendita(m_contesto.dialetto, d);
    const QString chiave = pagina.isEmpty() ? QString() : ChiavePagina(d);
    const QString documento = pagina.isEmpty() ? d + QStringLiteral(".NumRif = ") + m_contesto.Lit(mlNumRif, TipoLungo)
                                                     + QStringLiteral(" And ") + d + QStringLiteral(".Anno = ")
                                                     + m_contesto.Lit(miAnno, TipoIntero)
                                               : pagina.arg(d);
    // Levels are read only when a level table is named and mbGesTaglie is set. A detail row with
    // three levels then comes back three times, with its own columns repeated.
    if (!UtilComuni::Vuoto(l, TipoTesto) && mbGesTaglie) {
        psSql = QStringLiteral("SELECT") + u' ' + ColonneDettaglio(m_contesto, mColonne, d);
        psSql += u',' + conto + QStringLiteral(" AS Conto");
        psSql += u',' + ColonneLivello(m_contesto, mColonne, l);
        psSql += u',' + (pagina.isEmpty() ? ColonneIva(m_contesto, mColonne) : IvaPagina());
        psSql += cauzione + chiave;
        psSql += QStringLiteral(" FROM ");
        // With deposits the clause nests as "((D LEFT JOIN TabIva ...) LEFT JOIN L ...) LEFT JOIN
        // Articoli ..."; without them the outer pair is missing.
        if (pbGestVuotiCauz) psSql += u'(';
        psSql += u'(' + d + QStringLiteral("  ");
        psSql += QStringLiteral(" LEFT JOIN TabIva ON %1.Iva = TabIva.Iva)").arg(d);
        // A level belongs to its row by RigLiv, number and year together. The left join keeps rows
        // without levels, whose level columns are then Null.
        psSql += QStringLiteral(" LEFT JOIN %2 ON %1.RigLiv = %2.RigLiv").arg(d, l);
        psSql += QStringLiteral(" AND %1.NumRif = %2.NumRif").arg(d, l);
        psSql += QStringLiteral(" AND %1.Anno = %2.Anno").arg(d, l);
        if (pbGestVuotiCauz) psSql += articoli;
        psSql += QStringLiteral(" Where ") + documento;
        // The parentheses are needed: AND binds tighter than OR, so without them rows of type "A"
        // would come from every document.
        psSql += QStringLiteral(" and (") + d + QStringLiteral(".TipoRiga = ")
                 + m_contesto.Lit(QStringLiteral("M"), TipoTesto) + QStringLiteral(" or ") + d
                 + QStringLiteral(".TipoRiga = ") + m_contesto.Lit(QStringLiteral("A"), TipoTesto) + u')';
    } else {
        psSql = QStringLiteral("SELECT") + u' ' + ColonneDettaglio(m_contesto, mColonne, d);
        psSql += u',' + conto + QStringLiteral(" AS Conto");
        psSql += u',' + (pagina.isEmpty() ? ColonneIva(m_contesto, mColonne) : IvaPagina());
        psSql += cauzione + chiave;
        psSql += QStringLiteral(" FROM ");
        if (pbGestVuotiCauz) psSql += u'(';
        psSql += d + QStringLiteral(" LEFT JOIN TabIva ON %1.Iva = TabIva.Iva").arg(d);
        if (pbGestVuotiCauz) psSql += articoli;
        psSql += QStringLiteral(" Where ") + documento;
    }
    // Rows with the same VAT code and account come out next to each other, then in RigDet order.
    // The levels of one detail row tie on these keys, so their order is not fixed. On a page the
    // document comes first, which keeps its rows together.
    psSql += QStringLiteral(" order by ");
    if (!pagina.isEmpty()) psSql += QStringLiteral("%1.Anno, %1.NumRif, ").arg(d);
    psSql += d + QStringLiteral(".Iva,") + conto + u',' + d + QStringLiteral(".RigDet");
}

void scCalcPiedeFat::SqlSpese(QString& psSql, const QString& pagina) const
{
    const QString& s = osTabSpese;
    psSql = QStringLiteral("SELECT") + u' ' + ColonneRigaSpesa(m_contesto, mColonne, s);
    psSql += u',' + (pagina.isEmpty() ? ColonneIva(m_contesto, mColonne) : IvaPagina());
    psSql += u',' + ColonneSpesa(m_contesto, mColonne);
    if (!pagina.isEmpty()) psSql += ChiavePagina(s);
    psSql += QStringLiteral(" FROM");
    psSql += QStringLiteral(" (%1 LEFT JOIN TabIva ON %1.Iva = TabIva.Iva)").arg(s);
    psSql += QStringLiteral(" LEFT JOIN Spese ON %1.Spesa = Spese.Spesa").arg(s);
    if (!pagina.isEmpty()) {
        // This text ends with a comma because the VAT code below continues the sort list; the
        // single-document form has no key before it and so no comma.
        psSql += QStringLiteral(" Where ") + pagina.arg(s) + QStringLiteral(" Order BY %1.Anno, %1.NumRif,").arg(s);
    } else {
        psSql += QStringLiteral(" Where") + u' ' + s + QStringLiteral(".Anno = ") + m_contesto.Lit(miAnno, TipoIntero);
        psSql += QStringLiteral(" And ") + s + QStringLiteral(".NumRif = ") + m_contesto.Lit(mlNumRif, TipoLungo);
        psSql += QStringLiteral(" Order BY");
    }
    // The sort uses the VAT code of the expense row but the account of the joined Spese record,
    // not the Gruppo, Mastro and Conto of the row.
    psSql += u' ' + s + QStringLiteral(".Iva");
    psSql += u','
             + SqlDialetto::Concatena(
                 m_contesto.dialetto,
                 {QStringLiteral("spese.gruppo"), QStringLiteral("spese.Mastro"), QStringLiteral("spese.conto")});
}

void scCalcPiedeFat::SqlIvaPagina(QString& psSql) const
{
    // There is no filter, so one reading brings the attributes of every code. PaginaIva has the
    // same alias as in the page rows and is the value to match them by.
    psSql = QStringLiteral("SELECT TabIva.Iva AS PaginaIva,") + ColonneIva(m_contesto, mColonne)
            + QStringLiteral(" FROM TabIva");
}
