// The price list and the footer totals of the current document.

#include "engines/footer/sccalcpiedefat.h"
#include "frame/arith/messaggiopromozione.h"
#include "frame/messages/msgerrori.h"
#include "jobs/repricing/run/ricalcoloprezzi.h"
#include "platform/util/utilcomuni.h"

#include <array>

bool RicalcoloPrezzi::ListinoDelDocumento() const
{
    return !UtilComuni::Vuoto(Val(QStringLiteral("Listini.Listino")));
}

bool RicalcoloPrezzi::AggListino()
{
    try {
        // One statement on the header: a failing one is taken back by the connection, the document's
        // transaction staying usable.
        if (ListinoDelDocumento()) {
            m_listino = Testo(QStringLiteral("Listini.Listino"));
            m_listinoIvato = Testo(QStringLiteral("Listini.Ivato"));
            m_listinoSconto = Testo(QStringLiteral("Listini.Sconto"));
            m_listinoScoSomSost = Testo(QStringLiteral("Listini.ScoSomSost"));
        } else {
            m_listino = m_listinoPrinc;
            m_listinoIvato = m_ivatoPrinc;
            m_listinoSconto = m_scontoPrinc;
            m_listinoScoSomSost = m_scoSomSostPrinc;
        }
        m_rec.Edit(m_rs);
        Scrivi(T(".Listino"), m_listino);
        if (UtilComuni::Vuoto(ValNull(T(".IndSped"))))
            Scrivi(T(".IndSped"), ValNull(QStringLiteral("PianoConti.IndSped")));
        // On a server written with the document's rows, before its footer (which does not read them).
        if (m_righeRinviate)
            m_listinoInSospeso = m_rec.UpdateRinviato(m_rs);
        else
            m_rec.Update(m_rs);
        return true;
    } catch (const ErroreRuntime& errore) {
        m_rec.CancelUpdate(m_rs);
        MsgErrfrm(errore);
        return false;
    }
}

bool RicalcoloPrezzi::AggPiede()
{
    try {
        if (!m_piede) {
            m_piede = std::make_unique<scCalcPiedeFat>(m_contesto);
            m_piede->ImpostaTabelle(m_famiglia);
            m_piede->obErrNoDett = false;
        }
        scCalcPiedeFat& piede = *m_piede;
        // The calculation only reads; its own failures become error lines, and a failed statement among
        // them is taken back by the connection, the document's transaction staying usable.
        piede.CalcPiedeFat(UtilComuni::ConvIntero(Val(T(".Anno"))),
                           static_cast<int32_t>(UtilComuni::ConvDouble(Val(T(".NumRif")))), false, -1);
        if (piede.oiNumErrori > 0) {
            AvvisoPrezzi(piede.osErrori + QStringLiteral("Totali non aggiornati"));
            return false;
        }
        // All five totals are computed before any is written: either all are written or none.
        const int decimali = UtilComuni::ConvIntero(Val(QStringLiteral("Monete.NumDec")));
        const std::array<std::pair<const char*, Currency>, 5> totali{{{".TotDocum", piede.odTotFattura},
                                                                      {".TotImpon", piede.odTotImponibile},
                                                                      {".TotIva", piede.odTotIva},
                                                                      {".TotMerce", piede.odTotMerce},
                                                                      {".TotSpese", piede.odTotSpese}}};
        std::array<double, 5> arrotondati{};
        for (size_t i = 0; i < totali.size(); ++i)
            arrotondati[i] =
                UtilComuni::ArrotondaValore(totali[i].second.toDouble(), QStringLiteral("A"), 1, -decimali);
        for (size_t i = 0; i < totali.size(); ++i) Scrivi(T(totali[i].first), arrotondati[i]);
        return true;
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        return false;
    }
}
