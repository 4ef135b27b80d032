/*
 * Turns one row of a delivery document into a staged stock movement row, with its serial numbers,
 * lots and levels. CreaRigaMovDaDoc reads the row through column names that ColonneRigaDoc builds
 * once per document, writes the movement row first, then has serials and lots copied for it, and
 * finally writes one level record for each joined record of the same row. All of it is in one
 * transaction, and a failed copy raises an error before the confirmation. The document recordset
 * is left on the last record of the row, from where the caller can step to the next one.
 */
#include "engines/docupdate/aggiornamentobolla.h"
#include "engines/docupdate/codici.h"
#include "engines/docupdate/colonnerigadoc.h"
#include "engines/docupdate/valorinettiriga.h"
#include "engines/stock/copiamatricole.h"
#include "engines/stock/lotti.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/iva.h"
#include "frame/db/transazione.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

// "S" and "I" both mark a row staged without value; any other text, an empty one included, leaves
// the row priced.
bool OmaggioDelTesto(const QString& omaggio)
{
    return Uguale(omaggio, QStringLiteral("S")) || Uguale(omaggio, QStringLiteral("I"));
}

// UM, FatCon (1 when not above 0), Qta and QtaAggMag of a staged row from
// the document columns named in `c`.
void Quantita(RecDat& rs, const QString& destinazione, const QString& righe, const ColonneQuantita& c)
{
    rs.SetValue(destinazione, QStringLiteral("UM"), rs.Value(righe, c.um));
    const double letto = UtilComuni::ConvDouble(rs.Value(righe, c.fatCon));
    // The factor multiplies the quantity, so a missing or zero one would wipe out QtaAggMag.
    // Quantity 5 with factor 12 gives 60; with factor 0 it gives 5.
    const double fatCon = letto > 0 ? letto : 1.0;
    const double qta = UtilComuni::ConvDouble(rs.Value(righe, c.qta));
    rs.SetValue(destinazione, QStringLiteral("FatCon"), fatCon);
    rs.SetValue(destinazione, QStringLiteral("Qta"), qta);
    rs.SetValue(destinazione, QStringLiteral("QtaAggMag"), qta * fatCon);
}

}  // namespace

// The names carry their table because the row and level tables are joined in one recordset and
// share columns such as UM, Qta and RigLiv. With "FatDett" and "FatLiv", `quantita.qta` is
// "FatDett.Qta" and `livQuantita.qta` is "FatLiv.Qta".
ColonneRigaDoc::ColonneRigaDoc(const QString& tabDett, const QString& tabLiv)
{
    const QString d = tabDett + u'.';
    const QString l = tabLiv + u'.';
    rigDet = d + QStringLiteral("RigDet");
    omaggio = d + QStringLiteral("Omaggio");
    rigLiv = d + QStringLiteral("RigLiv");
    articolo = d + QStringLiteral("Articolo");
    valTotale = d + QStringLiteral("ValTotale");
    valLire = d + QStringLiteral("ValLire");
    valEuro = d + QStringLiteral("ValEuro");
    anno = d + QStringLiteral("Anno");
    numRif = d + QStringLiteral("NumRif");
    quantita = {d + QStringLiteral("UM"), d + QStringLiteral("FatCon"), d + QStringLiteral("Qta")};
    const char* const nomiMisure[] = {"Lunghezza", "Larghezza", "Altezza"};
    for (int i = 0; i < 3; ++i) misure[i] = d + QLatin1String(nomiMisure[i]);
    // The array counts from 0 and the columns from 1: descPers[9] is DescPers10.
    for (int i = 0; i < 10; ++i) descPers[i] = d + QStringLiteral("DescPers") + QString::number(i + 1);
    livRigLiv = l + QStringLiteral("RigLiv");
    livLivello1 = l + QStringLiteral("Livello1");
    livLivello2 = l + QStringLiteral("Livello2");
    livQuantita = {l + QStringLiteral("UM"), l + QStringLiteral("FatCon"), l + QStringLiteral("Qta")};
    const char* const nomiImporti[] = {"ValUnitario", "ValTotale", "ValLire", "ValEuro"};
    for (int i = 0; i < 4; ++i) livImporti[i] = l + QLatin1String(nomiImporti[i]);
}

// Stages the document row on which `documento.rsRighe` stands, which must be its first record.
// `m_rsDettApp` must already be open. `righe` is the caller's running count of staged rows; it
// goes up before anything is written and stays up if the row then fails.
void AggiornamentoBolla::CreaRigaMovDaDoc(const DocumentoBolla& documento, const ColonneRigaDoc& c,
                                          const TestaDocumento& testa, int32_t numReg, int32_t& righe, int16_t anno)
{
    const QString& rs = documento.rsRighe;
    // Reads the record the recordset stands on at the time of the call, so the same column gives
    // another value once the level loop has moved.
    const auto riga = [&](const QString& colonna) { return m_rs.Value(rs, colonna); };

    Transazione transazione(m_contesto);
    // Kept in a variable because the level loop compares the records it moves to with this number.
    const int32_t rigDet = UtilComuni::ConvNumero(riga(c.rigDet));
    const bool omaggio = OmaggioDelTesto(riga(c.omaggio).toString());
    ++righe;

    const QVariant rigLivDoc = riga(c.rigLiv);
    const QString& dett = m_rsDettApp;
    m_rs.AddNew(dett);
    m_rs.SetValue(dett, QStringLiteral("Anno"), anno);
    m_rs.SetValue(dett, QStringLiteral("NumReg"), numReg);
    // RigReg numbers the staged rows in sequence, while RigDoc keeps the document's own number. If
    // 4 rows are staged and the next document row is 9, the record gets RigReg 5 and RigDoc 9.
    m_rs.SetValue(dett, QStringLiteral("RigReg"), righe);
    m_rs.SetValue(dett, QStringLiteral("RigLiv"), rigLivDoc);
    m_rs.SetValue(dett, QStringLiteral("RigDoc"), rigDet);
    m_rs.SetValue(dett, QStringLiteral("Articolo"), riga(c.articolo));
    Quantita(m_rs, dett, rs, c.quantita);
    const double qta = UtilComuni::ConvDouble(riga(c.quantita.qta));

    const QString tipoIva = riga(QStringLiteral("TabIva.TipoIva")).toString();
    const double aliquota = UtilComuni::ConvDouble(riga(QStringLiteral("TabIva.Aliquota")));
    ValoriNetti valori;
    // The amounts are worked out net from the row's totals, the price mode of the header and the
    // VAT rate. The unit value also comes out of this calculation, since the document's unit price
    // is not among the columns read. A gift row skips it and keeps the values of a new
    // ValoriNetti.
    if (!omaggio)
        valori = CalcValoriNettiRiga(qta, tipoIva, aliquota, testa.prezziIvati, testa.numDec, testa.numDecGest,
                                     riga(c.valTotale), riga(c.valLire), riga(c.valEuro));
    m_rs.SetValue(dett, QStringLiteral("ValUnitario"), valori.unitario);
    m_rs.SetValue(dett, QStringLiteral("ValTotale"), valori.totale);
    m_rs.SetValue(dett, QStringLiteral("ValLire"), valori.lire);
    m_rs.SetValue(dett, QStringLiteral("ValEuro"), valori.euro);
    static const QString misure[] = {QStringLiteral("Lunghezza"), QStringLiteral("Larghezza"),
                                     QStringLiteral("Altezza")};
    for (int i = 0; i < 3; ++i) m_rs.SetValue(dett, misure[i], riga(c.misure[i]));
    m_rs.SetValue(dett, QStringLiteral("FlagStato"), QStringLiteral("0"));
    m_rs.SetValue(dett, QStringLiteral("CopiaTaglia"), 0);
    m_rs.SetValue(dett, QStringLiteral("TipoProv"), QStringLiteral("D"));
    // The reference back to the source row is year, number and RigLiv, the same RigLiv that links
    // the staged row.
    m_rs.SetValue(dett, QStringLiteral("AnnoRifProv"), riga(c.anno));
    m_rs.SetValue(dett, QStringLiteral("NumRifProv"), riga(c.numRif));
    m_rs.SetValue(dett, QStringLiteral("RigaRifProv"), rigLivDoc);
    static const QString descPers[] = {QStringLiteral("DescPers1"), QStringLiteral("DescPers2"),
                                       QStringLiteral("DescPers3"), QStringLiteral("DescPers4"),
                                       QStringLiteral("DescPers5"), QStringLiteral("DescPers6"),
                                       QStringLiteral("DescPers7"), QStringLiteral("DescPers8"),
                                       QStringLiteral("DescPers9"), QStringLiteral("DescPers10")};
    for (int i = 0; i < 10; ++i) m_rs.SetValue(dett, descPers[i], riga(c.descPers[i]));
    m_rs.Update(dett);

    // The row's link as just written, taken from the document row rather than read back from the database.
    const int32_t rigLiv = UtilComuni::ConvNumero(rigLivDoc);
    // Both copies use the year, the registration number and the row link to attach their records
    // to the staged row. Serials report failure with false and lots with a code other than zero,
    // which becomes the number of the error raised. Either one prevents Conferma, so the row is
    // not confirmed without its serials or lots.
    if (!CopiaMatricole(m_contesto, m_rs, rs, documento.tabMatr, documento.tabDett, QStringLiteral("MovMagMatrApp"),
                        QStringLiteral("NumReg"), anno, numReg, rigLiv, documento.tipoOpeMatr))
        throw ErroreRuntime(
            3022, QStringLiteral("Matricole della riga %1 non copiate: la riga non è stata preparata").arg(rigDet));
    const long esitoLotti = CopiaLottiRiga(m_contesto, m_rs, rs, documento.tabRintraccia, documento.tabDett,
                                           QStringLiteral("MovMagRintracciaApp"), anno, numReg, rigLiv);
    if (esitoLotti != 0)
        throw ErroreRuntime(
            esitoLotti, QStringLiteral("Lotti della riga %1 non copiati: la riga non è stata preparata").arg(rigDet));

    // An empty Livello1 means the join found no level for this row, and the recordset then stays
    // where it is.
    if (!riga(c.livLivello1).toString().isEmpty()) {
        // Opened at the first row with levels: most documents have none.
        if (m_rsLivApp.isEmpty())
            m_rsLivApp = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                                   QStringLiteral("Select * from MovMagLivApp where Anno = -1"));
        // Decided once for the row, as price mode and VAT type are the same for its levels.
        const bool scorpora = ScorporaRiga(testa.prezziIvati, tipoIva);
        const QString& liv = m_rsLivApp;
        // Writes a level, moves on and checks whether the new record is still the same row. With
        // RigDet 3, 3, 4 it writes two levels, reads the 4 and steps back to the second 3. Without
        // the step back, the caller's own move would skip row 4. The steps back need a scrollable
        // recordset, unlike the commission run.
        for (;;) {
            m_rs.AddNew(liv);
            m_rs.SetValue(liv, QStringLiteral("Anno"), anno);
            m_rs.SetValue(liv, QStringLiteral("NumReg"), numReg);
            m_rs.SetValue(liv, QStringLiteral("RigLiv"), riga(c.livRigLiv));
            m_rs.SetValue(liv, QStringLiteral("Livello1"), riga(c.livLivello1));
            m_rs.SetValue(liv, QStringLiteral("Livello2"), riga(c.livLivello2));
            m_rs.SetValue(liv, QStringLiteral("RigLivDoc"), riga(c.livRigLiv));
            Quantita(m_rs, liv, rs, c.livQuantita);
            static const QString colonne[] = {QStringLiteral("ValUnitario"), QStringLiteral("ValTotale"),
                                              QStringLiteral("ValLire"), QStringLiteral("ValEuro")};
            // The three arrays run in parallel: unit value, total, lire and euro, each with its
            // own number of decimals. Changing the order of one means changing the others.
            const int decimali[] = {testa.numDecGest, testa.numDec, giDecImportiLire, giDecImportiEuro};
            for (int i = 0; i < 4; ++i) {
                const QVariant valore = riga(c.livImporti[i]);
                // The gift test comes first, so a gift's levels are zero even where the price
                // includes VAT. A price without VAT is copied as read, with no rounding.
                if (omaggio)
                    m_rs.SetValue(liv, colonne[i], 0.0);
                else if (scorpora)
                    m_rs.SetValue(liv, colonne[i], ScorporaIva(UtilComuni::ConvDouble(valore), aliquota, decimali[i]));
                else
                    m_rs.SetValue(liv, colonne[i], valore);
            }
            m_rs.SetValue(liv, QStringLiteral("FlagStato"), QStringLiteral("0"));
            m_rs.Update(liv);
            m_rs.MoveNext(rs);
            if (m_rs.Eof(rs)) {
                // At the end there is no current record, so the recordset is put back on the last
                // one, the same position the other exit leaves.
                m_rs.MoveLast(rs);
                break;
            }
            if (UtilComuni::ConvNumero(riga(c.rigDet)) != rigDet) {
                m_rs.MovePrevious(rs);
                break;
            }
        }
    }
    transazione.Conferma();
}
