// The set-up of an invoice before its lock: its accounting year, its causal,
// its rate and its footer. An invoice that cannot be posted is skipped with a
// message; footer errors end the run. Nothing is written.

#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/anno_contabile.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/famigliadocumento.h"
#include "platform/util/utilcomuni.h"

using Contab::CrLf;
using Contab::Messaggio;

scContabFat::Seguito scContabFat::DatiFattura(FatturaInCorso& f)
{
    if (Uguale(Testo(QStringLiteral("FattDocumenti.Causale")), u"$$")) return Seguito::ProssimaFattura;
    f.anno = UtilComuni::ConvIntero(Campo(QStringLiteral("FatTest.Anno")));
    f.numRif = UtilComuni::ConvNumero(Campo(QStringLiteral("FatTest.NumRif")));
    f.dataDoc = UtilComuni::ConvData(Campo(QStringLiteral("DataDoc")));
    f.riferimento = QStringLiteral(" rif.") + QString::number(f.anno) + u'/' + QString::number(f.numRif);
    if (AnnoContabile(f.dataDoc, f.annoCont) != AnnoContabileAperto) {
        Messaggio(QStringLiteral("Data fattura non valida: ") + f.dataDoc.toString(QStringLiteral("dd/MM/yyyy"))
                  + f.riferimento);
        return Seguito::ProssimaFattura;
    }
    return Seguito::Avanti;
}

// Open items alone (mode "N") need no causal and carry none; they only
// follow the split payment of the invoice's causal, when it has one.
scContabFat::Seguito scContabFat::CausaleFattura(FatturaInCorso& f)
{
    f.positivo = Uguale(Testo(QStringLiteral("fattdocumenti.segno")), u"+");
    f.sospesa = Uguale(Testo(QStringLiteral("FatTest.IvaSosp")), u"S");
    f.soloScadenze = Uguale(m_fattCreaScad, u"S") && Uguale(m_contFatt, u"N");
    f.causaleFattura =
        Testo(f.sospesa ? QStringLiteral("FattDocumenti.CausaleSosp") : QStringLiteral("FattDocumenti.Causale"));
    if (f.causaleFattura.isEmpty())
        f.causaleFattura = Parametro(
            f.sospesa ? (f.positivo ? QStringLiteral("CauCon.CausFattSosp") : QStringLiteral("CauCon.CausNCSosp"))
                      : (f.positivo ? QStringLiteral("CauCon.CausFatt") : QStringLiteral("CauCon.CausNC")));
    f.causale = f.soloScadenze ? QString() : f.causaleFattura;
    if (!f.soloScadenze && f.causale.trimmed().isEmpty()) {
        if (f.sospesa)
            Messaggio(QStringLiteral("Tipo doc.Fattura con causale contabile iva diff.mancante:")
                      + f.dataDoc.toString(QStringLiteral("dd/MM/yyyy")) + f.riferimento);
        return Seguito::ProssimaFattura;
    }
    return Seguito::Avanti;
}

// A foreign invoice without its rate would be posted unconverted.
scContabFat::Seguito scContabFat::CambioFattura(FatturaInCorso& f)
{
    f.moneta = Testo(QStringLiteral("Monete.Moneta"));
    f.cambio = UtilComuni::ConvDouble(Campo(QStringLiteral("FatTest.Cambio")));
    if (!Uguale(f.moneta, gsMonetaDitta) && f.cambio == 0) {
        Messaggio(QStringLiteral("Fattura in ") + f.moneta + QStringLiteral(" senza cambio, non contabilizzata:")
                  + f.riferimento);
        return Seguito::ProssimaFattura;
    }
    return Seguito::Avanti;
}

scCalcPiedeFat& scContabFat::Piede()
{
    if (!m_piede) {
        m_piede = std::make_unique<scCalcPiedeFat>(m_contesto);
        m_piede->ImpostaTabelle(FamigliaDocumento::Fatture());
    }
    return *m_piede;
}

scContabFat::Seguito scContabFat::PiedeFattura(FatturaInCorso& f)
{
    f.documento = &Piede();
    f.documento->CalcPiedeFat(f.anno, f.numRif, false, -1);
    if (f.documento->oiNumErrori > 0) {
        Messaggio(QStringLiteral("Errori nel calcolo piede della fattura: ") + CrLf + f.documento->osErrori);
        return Seguito::FineCorsa;
    }
    return Seguito::Avanti;
}
