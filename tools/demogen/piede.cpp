/*
 * Computes a document's footer in two passes: amounts are first gathered by VAT code, then each
 * code is taxed once.
 */
#include "tools/demogen/piede.h"

#include "tools/demogen/importi.h"

namespace {

// Codes keep the order in which they first appear; the tax stays zero until CalcolaPiede has all
// the amounts.
void Accumula(QList<IvaDoc>& riepilogo, const QString& iva, Currency importo)
{
    for (IvaDoc& voce : riepilogo) {
        if (voce.iva == iva) {
            voce.imponibile += importo;
            return;
        }
    }
    riepilogo << IvaDoc{iva, importo, Currency()};
}

}  // namespace

void CalcolaPiede(Documento& doc, const Anagrafiche& anagrafiche)
{
    // Starting from zero lets the footer be computed again after the rows change.
    doc.riepilogoIva.clear();
    doc.totMerce = Currency();
    doc.totSpese = Currency();
    for (const RigaDoc& riga : doc.righe) {
        if (riga.tipoRiga != QLatin1String("A") && riga.tipoRiga != QLatin1String("M")) continue;
        doc.totMerce += riga.valTotale;
        Accumula(doc.riepilogoIva, riga.iva, riga.valTotale);
    }
    for (const SpesaDoc& spesa : doc.spese) {
        doc.totSpese += spesa.importo;
        Accumula(doc.riepilogoIva, spesa.iva, spesa.importo);
    }
    doc.totIva = Currency();
    for (IvaDoc& voce : doc.riepilogoIva) {
        // Rounded on the sum per code: at 22%, two rows of 10.02 give 4.41, not twice 2.20.
        voce.imposta = Percentuale(voce.imponibile, anagrafiche.aliquote.value(voce.iva), doc.decimali);
        doc.totIva += voce.imposta;
    }
    doc.totImpon = doc.totMerce + doc.totSpese;
    doc.totDocum = doc.totImpon + doc.totIva;
}
