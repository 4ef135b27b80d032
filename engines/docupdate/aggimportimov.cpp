/*
 * Brings the prices of a warehouse movement's staged rows into line with the invoice that bills
 * the DDT, or puts the DDT prices back. AggImportiMov pairs staged rows with invoice rows by a
 * query and walks both recordsets side by side, handing each match to Riprezza or Ripristina. The
 * two share one marker, ValUnitDocOrig: Riprezza works on rows where it is 0 and stores the DDT
 * price there, Ripristina works on rows where it is not 0 and sets it back to 0. Both rely on the
 * invoice recordsets named in m_stato being open.
 */
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/codici.h"
#include "engines/docupdate/lireeuro.h"
#include "engines/docupdate/valorinettiriga.h"
#include "frame/arith/iva.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

bool Omaggio(const QVariant& omaggio)
{
    return Uguale(omaggio, QStringLiteral("S")) || Uguale(omaggio, QStringLiteral("I"));
}

// The staged row's saved DDT unit value: Null when it has none.
QVariant Salvato(RecDat& rs, const QString& nome)
{
    return rs.ValueNull(nome, QStringLiteral("ValUnitDocOrig"));
}

// Null has to be told from 0, because 0 in ValUnitDocOrig lets Riprezza go ahead, while Null makes
// both Riprezza and Ripristina leave the row alone.
bool Nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

}  // namespace

// Returns 2 when the query pairs no invoice row with the movement, otherwise 0. An ErroreRuntime
// also ends in 0, so a caller learns of it from the errors queued in m_stato, not from the result.
int AggiornamentoFattura::AggImportiMov(const QString& rsDettApp, const QString& rsMovimenti, bool accumulo,
                                        bool ripristino)
{
    m_stato.passo = accumulo ? PassoStFat::ImportiConAccumulo : PassoStFat::ImportiSenzaAccumulo;
    QString abbinate;
    try {
        const QString anno = m_contesto.Lit(m_rs.Value(rsMovimenti, QStringLiteral("DdtTest.AnnoMovim")), TipoIntero);
        const QString numero = m_contesto.Lit(m_rs.Value(rsMovimenti, QStringLiteral("DdtTest.NumMovim")), TipoLungo);
        // Riprezza repeats this choice of table, and the two must agree because it reads the
        // query's columns by their qualified names.
        const QString d = m_stato.tabDettFat.isEmpty() ? QStringLiteral("FatDett") : m_stato.tabDettFat;
        const QString staged = QStringLiteral(
                                   "SELECT MovMagDettApp.Anno, MovMagDettApp.NumReg, MovMagDettApp.RigReg, "
                                   "MovMagDettApp.AnnoRifProv, MovMagDettApp.NumRifProv, "
                                   "MovMagDettApp.RigaRifProv, ")
                               // The invoice row's columns the re-pricing reads.
                               + d + QStringLiteral(".Omaggio, ") + d + QStringLiteral(".Qta, ") + d
                               + QStringLiteral(".ValUnitario, ") + d + QStringLiteral(".ValTotale, ") + d
                               + QStringLiteral(".ValLire, ") + d
                               + QStringLiteral(".ValEuro, TabIva.TipoIva, TabIva.Aliquota FROM ");
        QString join;
        if (accumulo) {
            // Here the path from staged row to invoice row goes through DdtDett and FatAccum,
            // which holds the keys of both documents' rows.
            join = QStringLiteral(
                       "((MovMagDettApp INNER JOIN DdtDett ON MovMagDettApp.RigaRifProv = DdtDett.RigLiv AND "
                       "MovMagDettApp.NumRifProv = DdtDett.NumRif AND MovMagDettApp.AnnoRifProv = DdtDett.Anno) "
                       "INNER JOIN FatAccum ON FatAccum.DdtRigDet = DdtDett.RigLiv AND FatAccum.DdtNumRif = "
                       "DdtDett.NumRif AND FatAccum.DdtAnno = DdtDett.Anno) INNER JOIN ")
                   + d + QStringLiteral(" ON ") + d + QStringLiteral(".RigLiv = FatAccum.FatRigDet AND ") + d
                   + QStringLiteral(".NumRif = FatAccum.FatNumRif AND ") + d
                   + QStringLiteral(".Anno = FatAccum.FatAnno");
        } else {
            join = QStringLiteral("MovMagDettApp INNER JOIN ") + d + QStringLiteral(" ON MovMagDettApp.TipoProv = ") + d
                   + QStringLiteral(".TipoProv AND MovMagDettApp.AnnoRifProv = ") + d
                   + QStringLiteral(".AnnoRifProv AND MovMagDettApp.NumRifProv = ") + d
                   + QStringLiteral(".NumRifProv AND MovMagDettApp.RigaRifProv = ") + d
                   + QStringLiteral(".RigaRifProv");
        }
        // The LEFT JOIN keeps invoice rows whose Iva code is absent from TabIva; an inner join
        // would drop them and leave their staged rows unpriced. The ordering is what lets the loop
        // below move forward without going back.
        abbinate = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                             staged + QStringLiteral("(") + join + QStringLiteral(") LEFT JOIN TabIva ON ") + d
                                 + QStringLiteral(".Iva = TabIva.Iva WHERE MovMagDettApp.Anno = ") + anno
                                 + QStringLiteral(" AND MovMagDettApp.NumReg = ") + numero
                                 + QStringLiteral(" ORDER BY MovMagDettApp.AnnoRifProv, MovMagDettApp.NumRifProv, "
                                                  "MovMagDettApp.RigaRifProv"),
                             false, RsSolaLettura);
        if (m_rs.NoRecords(abbinate)) {
            m_rs.Close(abbinate);
            return 2;
        }
        if (m_rs.NoRecords(rsDettApp)) {
            m_rs.Close(abbinate);
            return 0;
        }
        m_rs.MoveFirst(rsDettApp);
        // Both sides must arrive in ascending row order. With staged rows 1, 2, 4 and paired rows
        // 2, 4, row 1 is passed over, then 2 and 4 match. A match advances both sides, so with
        // staged 1, 2 and paired 1, 1, 2 the second 1 is skipped and the first one sets the price.
        while (!m_rs.Eof(rsDettApp) && !m_rs.Eof(abbinate)) {
            const long inAppoggio = UtilComuni::ConvNumero(m_rs.Value(rsDettApp, QStringLiteral("RigaRifProv")));
            const long abbinata =
                UtilComuni::ConvNumero(m_rs.Value(abbinate, QStringLiteral("MovMagDettApp.RigaRifProv")));
            if (inAppoggio == abbinata) {
                if (ripristino)
                    Ripristina(rsDettApp);
                else
                    Riprezza(rsDettApp, abbinate, accumulo);
                m_rs.MoveNext(rsDettApp);
                m_rs.MoveNext(abbinate);
            } else if (inAppoggio > abbinata) {
                m_rs.MoveNext(abbinate);
            } else {
                m_rs.MoveNext(rsDettApp);
            }
        }
    } catch (const ErroreRuntime& errore) {
        m_stato.AccodaErroreStFat(errore.numero(), errore.descrizione());
    }
    m_rs.Close(abbinate);
    return 0;
}

// The two modes price differently. Without accumulation the net values come from the invoice row's
// own quantity and totals; with it only the unit price is taken, and the amounts are rebuilt on
// the staged row's quantity.
void AggiornamentoFattura::Riprezza(const QString& rsDettApp, const QString& rsAbbinate, bool accumulo)
{
    const QVariant salvato = Salvato(m_rs, rsDettApp);
    // A value other than 0 means the DDT price is already saved; going on would overwrite it with
    // the invoice price written by the earlier run.
    if (Nullo(salvato) || UtilComuni::ConvDouble(salvato) != 0) return;
    const QString d = (m_stato.tabDettFat.isEmpty() ? QStringLiteral("FatDett") : m_stato.tabDettFat) + u'.';
    const auto fattura = [&](const QString& colonna) { return m_rs.Value(rsAbbinate, colonna); };
    const QString prezziIvati = m_rs.Value(m_stato.rsTestaFat, QStringLiteral("PrezziIvati")).toString();
    const QString tipoIva = fattura(QStringLiteral("TabIva.TipoIva")).toString();
    const double aliquota = UtilComuni::ConvDouble(fattura(QStringLiteral("TabIva.Aliquota")));
    const int numDec = UtilComuni::ConvIntero(m_rs.Value(m_stato.rsDatiFat, QStringLiteral("Monete.NumDec")));
    const int numDecGest = UtilComuni::ConvIntero(m_rs.Value(m_stato.rsDatiFat, QStringLiteral("Monete.NumDecGest")));
    const bool omaggio = Omaggio(fattura(d + QStringLiteral("Omaggio")));
    const QVariant unitarioDdt = m_rs.ValueNull(rsDettApp, QStringLiteral("ValUnitario"));
    const QVariant totaleDdt = m_rs.ValueNull(rsDettApp, QStringLiteral("ValTotale"));

    if (!accumulo) {
        ValoriNetti valori;
        // For an omaggio row valori keeps its initial contents, which are written below just like
        // computed ones.
        if (!omaggio)
            valori =
                CalcValoriNettiRiga(UtilComuni::ConvDouble(fattura(d + QStringLiteral("Qta"))), tipoIva, aliquota,
                                    prezziIvati, numDec, numDecGest, fattura(d + QStringLiteral("ValTotale")),
                                    fattura(d + QStringLiteral("ValLire")), fattura(d + QStringLiteral("ValEuro")));
        m_rs.Edit(rsDettApp);
        m_rs.SetValue(rsDettApp, QStringLiteral("ValUnitDocOrig"), unitarioDdt);
        m_rs.SetValue(rsDettApp, QStringLiteral("ValTotDocOrig"), totaleDdt);
        m_rs.SetValue(rsDettApp, QStringLiteral("ValUnitario"), valori.unitario);
        m_rs.SetValue(rsDettApp, QStringLiteral("ValTotale"), valori.totale);
        m_rs.SetValue(rsDettApp, QStringLiteral("ValLire"), valori.lire);
        m_rs.SetValue(rsDettApp, QStringLiteral("ValEuro"), valori.euro);
        m_rs.Update(rsDettApp);
        return;
    }
    double unitario = 0;
    if (!omaggio) {
        unitario = UtilComuni::ConvDouble(fattura(d + QStringLiteral("ValUnitario")));
        if (ScorporaRiga(prezziIvati, tipoIva)) unitario = ScorporaIva(unitario, aliquota, numDecGest);
    }
    m_rs.Edit(rsDettApp);
    m_rs.SetValue(rsDettApp, QStringLiteral("ValUnitDocOrig"), unitarioDdt);
    m_rs.SetValue(rsDettApp, QStringLiteral("ValTotDocOrig"), totaleDdt);
    // The saved columns are filled even when the prices are equal, but the amounts then stay as
    // they were. With a DDT price of 10, an invoice price of 12.5 and Qta 4, the total becomes 50,
    // and LireEuro derives lire and euro from it using the invoice's exchange rate.
    if (unitario != UtilComuni::ConvDouble(unitarioDdt)) {
        const double totale = unitario * UtilComuni::ConvDouble(m_rs.Value(rsDettApp, QStringLiteral("Qta")));
        double lire = 0;
        double euro = 0;
        LireEuro(m_contesto, totale, m_rs.Value(m_stato.rsTestaFat, QStringLiteral("FatTest.Cambio")),
                 m_rs.Value(m_stato.rsDatiFat, QStringLiteral("Monete.Operatore")).toString(),
                 m_rs.Value(m_stato.rsDatiFat, QStringLiteral("Monete.Moneta")).toString(), lire, euro);
        m_rs.SetValue(rsDettApp, QStringLiteral("ValUnitario"), unitario);
        m_rs.SetValue(rsDettApp, QStringLiteral("ValTotale"), totale);
        m_rs.SetValue(rsDettApp, QStringLiteral("ValLire"), lire);
        m_rs.SetValue(rsDettApp, QStringLiteral("ValEuro"), euro);
    }
    m_rs.Update(rsDettApp);
}

void AggiornamentoFattura::Ripristina(const QString& rsDettApp)
{
    // Any saved value other than 0 marks a re-priced row, a negative DDT price included.
    const QVariant salvato = Salvato(m_rs, rsDettApp);
    if (Nullo(salvato) || UtilComuni::ConvDouble(salvato) == 0) return;
    const double totale = UtilComuni::ConvDouble(m_rs.Value(rsDettApp, QStringLiteral("ValTotDocOrig")));
    double lire = 0;
    double euro = 0;
    // Riprezza saves only the unit price and the total, so lire and euro are worked out again from
    // the saved total with the exchange rate of the invoice header.
    LireEuro(m_contesto, totale, m_rs.Value(m_stato.rsTestaFat, QStringLiteral("FatTest.Cambio")),
             m_rs.Value(m_stato.rsDatiFat, QStringLiteral("Monete.Operatore")).toString(),
             m_rs.Value(m_stato.rsDatiFat, QStringLiteral("Monete.Moneta")).toString(), lire, euro);
    m_rs.Edit(rsDettApp);
    m_rs.SetValue(rsDettApp, QStringLiteral("ValUnitario"), salvato);
    m_rs.SetValue(rsDettApp, QStringLiteral("ValTotale"), totale);
    m_rs.SetValue(rsDettApp, QStringLiteral("ValLire"), lire);
    m_rs.SetValue(rsDettApp, QStringLiteral("ValEuro"), euro);
    // Setting the marker to 0 opens the row to Riprezza again and stops a second restore from
    // touching it.
    m_rs.SetValue(rsDettApp, QStringLiteral("ValUnitDocOrig"), 0);
    m_rs.SetValue(rsDettApp, QStringLiteral("ValTotDocOrig"), 0);
    m_rs.Update(rsDettApp);
}
