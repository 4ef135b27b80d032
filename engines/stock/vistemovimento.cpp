/*
 * Builds the queries that give a stock movement's header and its detail or level rows.
 * VistaRigheMov fixes the columns, tables, filter and order once in its constructor, and its
 * methods only join those pieces, so all rows, a page, one number and the count share the same
 * tables and filter. SqlRigheMov is the short way to the full query, while LeggiTestataMov opens
 * the header on its own.
 */
#include "engines/stock/vistemovimento.h"

#include "engines/stock/datimag.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"

#include <QStringBuilder>

using namespace Mag;

int LeggiTestataMov(const ContestoAzienda& contesto, int piAnno, long plNumReg, RecDat& pgRecDat, QString& psRsTes)
{
    // A filled name means the view is already open, so repeated calls read the header once.
    if (!psRsTes.trimmed().isEmpty()) return 0;
    try {
        // If Open throws, the name is not assigned and stays empty, so a later call tries again.
        psRsTes = pgRecDat.Open(*contesto.db, contesto.connessione, QString(),
                                QStringLiteral("Select MovMagTes.*,MagCausali.* from  MovMagTes INNER JOIN MagCausali "
                                               "ON MovMagTes.MagCausale = MagCausali.MagCausale Where ")
                                    + ChiaveMov(contesto, piAnno, plNumReg, QStringLiteral("MovMagTes")),
                                false, RsSolaLettura);
        return 0;
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        return static_cast<int>(UtilComuni::NumeroErrore(errore.numero()));
    }
}

namespace {

// The columns the runs read from a row of the view, by the name the row
// gives them (see the effect of a row and its error report): the key, the
// quantities and values, the unit, the price lists to update and the
// article's stock settings. The others are not read, so not selected.
const char* const ColonneDelMovimento[] = {
    "Anno",      "NumReg",        "RigReg",      "RigLiv",    "Livello1",  "Livello2", "Articolo",   "UM",
    "Qta",       "QtaAggMag",     "ValUnitario", "ValTotale", "ValLire",   "ValEuro",  "ValScarico", "ValScaricoLire",
    "ListDaAgg", "ListDaAggClie", "LivGruppo1",  "ArtMag",    "FlagLivLis"};

}  // namespace

// The view keeps a reference to the context, which must outlive it. Any row type other than "D"
// gives level rows.
VistaRigheMov::VistaRigheMov(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTipoRighe,
                             const QString& psTabDett, const QString& psTabLiv,
                             const std::optional<QString>& pvFlagStato)
    : m_contesto(contesto)
{
    const QString& d = psTabDett;
    const QString& l = psTabLiv;
    const bool dettaglio = Uguale(psTipoRighe, "D");
    // Asks the database for the column, so tables that lack some of the columns can still be used.
    const auto esiste = [&](const QString& tabella, const QString& colonna) {
        return contesto.db->EsisteCampo(contesto.connessione, tabella, colonna);
    };
    // Each column comes from the first table that has it, in the order the
    // view names its tables: the row's own table, for a level row its detail
    // row (the article and the price lists), then the article.
    // One text, its room reserved: a view is made for every run of rows.
    m_select.reserve(1024);
    m_select += QLatin1String("Select ");
    bool prima = true;
    const auto aggiungi = [&](const QString& tabella, const QString& colonna) {
        if (!prima) m_select += QLatin1String(", ");
        prima = false;
        m_select += tabella % u'.' % colonna;
    };
    for (const char* nome : ColonneDelMovimento) {
        const QString colonna = QLatin1String(nome);
        const QString& propria = dettaglio ? d : l;
        const bool daDettaglio = !dettaglio
                                 && (colonna == QLatin1String("Articolo") || colonna == QLatin1String("ListDaAgg")
                                     || colonna == QLatin1String("ListDaAggClie"));
        const bool daArticolo = colonna == QLatin1String("LivGruppo1") || colonna == QLatin1String("ArtMag")
                                || colonna == QLatin1String("FlagLivLis");
        // The order of these tests is the precedence. In a level view ValScarico comes from the
        // level table, Articolo from the detail table if the level table lacks it, and LivGruppo1
        // from Articoli. A column that no branch takes is left out of the query without an error,
        // so a reader must allow for its absence.
        if (esiste(propria, colonna))
            aggiungi(propria, colonna);
        else if (daDettaglio && (colonna == QLatin1String("Articolo") || esiste(d, colonna)))
            aggiungi(d, colonna);
        else if (daArticolo)
            aggiungi(QStringLiteral("Articoli"), colonna);
    }
    m_select += QLatin1String(" from ");
    if (dettaglio) {
        m_select += d % QLatin1String(" Inner Join Articoli");
    } else {
        // A level row belongs to the detail row with the same movement and the same RigLiv. The
        // inner join drops level rows that have no detail row.
        m_select += u'(' % l % QLatin1String(" Inner Join ") % d % QLatin1String(" ON (") % d
                    % QLatin1String(".NumReg = ") % l % QLatin1String(".NumReg) AND (") % d % QLatin1String(".Anno = ")
                    % l % QLatin1String(".Anno) AND (") % d % QLatin1String(".RigLiv = ") % l
                    % QLatin1String(".RigLiv)) Inner Join Articoli");
    }
    m_select += QLatin1String(" ON (") % d % QLatin1String(".Articolo = Articoli.Articolo)");
    // The key needs its table name because both tables carry NumReg and Anno. It is the detail
    // table for level rows too, so FlagStato below is also the state of the detail row.
    m_dove = QStringLiteral(" Where ") + ChiaveMov(contesto, piAnno, plNumReg, d);
    // A missing value means no filter, while an empty string is a filter of its own and is
    // compared as such.
    if (pvFlagStato)
        m_dove += QStringLiteral(" AND ") + d + QStringLiteral(".FlagStato = ") + contesto.Lit(*pvFlagStato, TipoTesto);
    if (dettaglio) {
        m_colonnaNumero = QStringLiteral("RigReg");
        m_numero = d + QStringLiteral(".RigReg");
        m_ordine = QStringLiteral(" Order By ") + m_numero;
    } else {
        // Several level rows can share one RigLiv, so the two levels complete the order.
        m_colonnaNumero = QStringLiteral("RigLiv");
        m_numero = l + QStringLiteral(".RigLiv");
        m_ordine = QStringLiteral(" Order By ") + m_numero + QStringLiteral(", ") + l + QStringLiteral(".Livello1, ")
                   + l + QStringLiteral(".Livello2");
    }
}

QString VistaRigheMov::Tutte() const
{
    return m_select + m_dove + m_ordine;
}

// Pages go on from the last number read, not from an offset, so rows removed behind that point do
// not shift the next page. In a level view a page can end inside a RigLiv: with three rows
// numbered 7 and a limit of 2, asking for rows after 7 skips the third. Numero(7) gives all three.
QString VistaRigheMov::Pagina(std::optional<long> dopo, int righe) const
{
    QString sql = m_select + m_dove;
    if (dopo)
        sql += QStringLiteral(" AND ") + m_numero + QStringLiteral(" > ") + m_contesto.Lit(qlonglong(*dopo), TipoLungo);
    // The order is added before the limit, since the page must hold the lowest numbers and not
    // just any rows.
    return SqlDialetto::Limita(m_contesto.dialetto, sql + m_ordine, righe);
}

QString VistaRigheMov::Numero(long numero) const
{
    return m_select + m_dove + QStringLiteral(" AND ") + m_numero + QStringLiteral(" = ")
           + m_contesto.Lit(qlonglong(numero), TipoLungo) + m_ordine;
}

// Reuses the joins by cutting the select at its first " from ". The search is case-sensitive, so
// the constructor must keep writing that word in lower case, and no column text may contain it.
// The joins have to stay because they decide which rows exist.
QString VistaRigheMov::Conta() const
{
    return QStringLiteral("Select Count(*) AS n") + m_select.mid(m_select.indexOf(QStringLiteral(" from "))) + m_dove;
}

QString SqlRigheMov(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTipoRighe,
                    const QString& psTabDett, const QString& psTabLiv, const std::optional<QString>& pvFlagStato)
{
    // The view lives only for this expression, and the returned text keeps no tie to it.
    return VistaRigheMov(contesto, piAnno, plNumReg, psTipoRighe, psTabDett, psTabLiv, pvFlagStato).Tutte();
}
