#include "engines/docupdate/aggiornamentobolla.h"
#include "engines/docupdate/codici.h"
#include "engines/docupdate/valorinettiriga.h"
#include "engines/stock/lotti.h"
#include "frame/arith/copia_matricole.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/iva.h"
#include "frame/db/transazione.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

bool Omaggio(const QString& omaggio)
{
    return Uguale(omaggio, QStringLiteral("S")) || Uguale(omaggio, QStringLiteral("I"));
}

// UM, FatCon (1 when not above 0), Qta and QtaAggMag of a staged row from
// the document columns with prefix `p`.
void Quantita(RecDat& rs, const QString& destinazione, const QString& righe, const QString& p)
{
    rs.SetValue(destinazione, QStringLiteral("UM"), rs.Value(righe, p + QStringLiteral("UM")));
    const double letto = UtilComuni::ConvDouble(rs.Value(righe, p + QStringLiteral("FatCon")));
    const double fatCon = letto > 0 ? letto : 1.0;
    const double qta = UtilComuni::ConvDouble(rs.Value(righe, p + QStringLiteral("Qta")));
    rs.SetValue(destinazione, QStringLiteral("FatCon"), fatCon);
    rs.SetValue(destinazione, QStringLiteral("Qta"), qta);
    rs.SetValue(destinazione, QStringLiteral("QtaAggMag"), qta * fatCon);
}

}  // namespace

void AggiornamentoBolla::CreaRigaMovDaDoc(const DocumentoBolla& documento, int32_t numReg, int32_t& righe, int16_t anno)
{
    const QString& rs = documento.rsRighe;
    const QString d = documento.tabDett + u'.';
    const QString l = documento.tabLiv + u'.';
    const auto riga = [&](const QString& colonna) { return m_rs.Value(rs, colonna); };

    Transazione transazione(m_contesto.db, m_contesto.connessione);
    const int32_t rigDet = UtilComuni::ConvNumero(riga(d + QStringLiteral("RigDet")));
    const bool omaggio = Omaggio(riga(d + QStringLiteral("Omaggio")).toString());
    ++righe;

    const QString& dett = m_rsDettApp;
    m_rs.AddNew(dett);
    m_rs.SetValue(dett, QStringLiteral("Anno"), anno);
    m_rs.SetValue(dett, QStringLiteral("NumReg"), numReg);
    m_rs.SetValue(dett, QStringLiteral("RigReg"), righe);
    m_rs.SetValue(dett, QStringLiteral("RigLiv"), riga(d + QStringLiteral("RigLiv")));
    m_rs.SetValue(dett, QStringLiteral("RigDoc"), rigDet);
    m_rs.SetValue(dett, QStringLiteral("Articolo"), riga(d + QStringLiteral("Articolo")));
    Quantita(m_rs, dett, rs, d);
    const double qta = UtilComuni::ConvDouble(riga(d + QStringLiteral("Qta")));

    const QString prezziIvati = m_rs.Value(documento.rsTesta, QStringLiteral("PrezziIvati")).toString();
    const QString tipoIva = riga(QStringLiteral("TabIva.TipoIva")).toString();
    const double aliquota = UtilComuni::ConvDouble(riga(QStringLiteral("TabIva.Aliquota")));
    const int numDec = UtilComuni::ConvIntero(m_rs.Value(documento.rsDati, QStringLiteral("Monete.NumDec")));
    const int numDecGest = UtilComuni::ConvIntero(m_rs.Value(documento.rsDati, QStringLiteral("Monete.NumDecGest")));
    ValoriNetti valori;
    if (!omaggio)
        valori = CalcValoriNettiRiga(qta, tipoIva, aliquota, prezziIvati, numDec, numDecGest,
                                     riga(d + QStringLiteral("ValTotale")), riga(d + QStringLiteral("ValLire")),
                                     riga(d + QStringLiteral("ValEuro")));
    m_rs.SetValue(dett, QStringLiteral("ValUnitario"), valori.unitario);
    m_rs.SetValue(dett, QStringLiteral("ValTotale"), valori.totale);
    m_rs.SetValue(dett, QStringLiteral("ValLire"), valori.lire);
    m_rs.SetValue(dett, QStringLiteral("ValEuro"), valori.euro);
    for (const char* colonna : {"Lunghezza", "Larghezza", "Altezza"})
        m_rs.SetValue(dett, QLatin1String(colonna), riga(d + QLatin1String(colonna)));
    m_rs.SetValue(dett, QStringLiteral("FlagStato"), QStringLiteral("0"));
    m_rs.SetValue(dett, QStringLiteral("CopiaTaglia"), 0);
    m_rs.SetValue(dett, QStringLiteral("TipoProv"), QStringLiteral("D"));
    m_rs.SetValue(dett, QStringLiteral("AnnoRifProv"), riga(d + QStringLiteral("Anno")));
    m_rs.SetValue(dett, QStringLiteral("NumRifProv"), riga(d + QStringLiteral("NumRif")));
    m_rs.SetValue(dett, QStringLiteral("RigaRifProv"), riga(d + QStringLiteral("RigLiv")));
    for (int i = 1; i <= 10; ++i) {
        const QString colonna = QStringLiteral("DescPers") + QString::number(i);
        m_rs.SetValue(dett, colonna, riga(d + colonna));
    }
    m_rs.Update(dett);

    // The row's link as just written, taken from the document row rather than read back from the database.
    const int32_t rigLiv = UtilComuni::ConvNumero(riga(d + QStringLiteral("RigLiv")));
    if (!CopiaMatricole(m_rs, rs, documento.tabMatr, documento.tabDett, QStringLiteral("MovMagMatrApp"),
                        QStringLiteral("NumReg"), anno, numReg, rigLiv, documento.tipoOpeMatr))
        throw ErroreRuntime(3022, QStringLiteral("Matricole della riga %1 non copiate: la riga non è stata preparata").arg(rigDet));
    const long esitoLotti = CopiaLottiRiga(m_rs, rs, documento.tabRintraccia, documento.tabDett,
                                           QStringLiteral("MovMagRintracciaApp"), anno, numReg, rigLiv);
    if (esitoLotti != 0)
        throw ErroreRuntime(esitoLotti, QStringLiteral("Lotti della riga %1 non copiati: la riga non è stata preparata").arg(rigDet));

    if (!riga(l + QStringLiteral("Livello1")).toString().isEmpty()) {
        // Opened at the first row with levels: most documents have none.
        if (m_rsLivApp.isEmpty())
            m_rsLivApp = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                                   QStringLiteral("Select * from MovMagLivApp where Anno = -1"));
        const bool scorpora = ScorporaRiga(prezziIvati, tipoIva);
        const QString& liv = m_rsLivApp;
        for (;;) {
            m_rs.AddNew(liv);
            m_rs.SetValue(liv, QStringLiteral("Anno"), anno);
            m_rs.SetValue(liv, QStringLiteral("NumReg"), numReg);
            m_rs.SetValue(liv, QStringLiteral("RigLiv"), riga(l + QStringLiteral("RigLiv")));
            m_rs.SetValue(liv, QStringLiteral("Livello1"), riga(l + QStringLiteral("Livello1")));
            m_rs.SetValue(liv, QStringLiteral("Livello2"), riga(l + QStringLiteral("Livello2")));
            m_rs.SetValue(liv, QStringLiteral("RigLivDoc"), riga(l + QStringLiteral("RigLiv")));
            Quantita(m_rs, liv, rs, l);
            const struct {
                const char* colonna;
                int decimali;
            } importi[] = {{"ValUnitario", numDecGest}, {"ValTotale", numDec}, {"ValLire", giDecImportiLire},
                           {"ValEuro", giDecImportiEuro}};
            for (const auto& importo : importi) {
                const QVariant valore = riga(l + QLatin1String(importo.colonna));
                if (omaggio)
                    m_rs.SetValue(liv, QLatin1String(importo.colonna), 0.0);
                else if (scorpora)
                    m_rs.SetValue(liv, QLatin1String(importo.colonna),
                                  ScorporaIva(UtilComuni::ConvDouble(valore), aliquota, importo.decimali));
                else
                    m_rs.SetValue(liv, QLatin1String(importo.colonna), valore);
            }
            m_rs.SetValue(liv, QStringLiteral("FlagStato"), QStringLiteral("0"));
            m_rs.Update(liv);
            m_rs.MoveNext(rs);
            if (m_rs.Eof(rs)) {
                m_rs.MoveLast(rs);
                break;
            }
            if (UtilComuni::ConvNumero(riga(d + QStringLiteral("RigDet"))) != rigDet) {
                m_rs.MovePrevious(rs);
                break;
            }
        }
    }
    transazione.Conferma();
}
