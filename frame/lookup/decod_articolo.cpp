/*
 * Decodes a typed code into its label and, when that fails and the settings allow it, opens the
 * lookup window and decodes the chosen code again. DecodArticolo prepares the filter and the
 * account text, then either decodes once or hands over to DecodificaConAiuto. That function
 * decodes first, lets CercaConAiuto run the window, and puts the field's text back if nothing was
 * chosen. The box and the label are shared by all these steps, so each one sees what the previous
 * one wrote there.
 */
#include "frame/lookup/decod_articolo.h"

#include "frame/dialogs/frmmsgcom.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/tasti.h"
#include "frame/lookup/aiuto_decod.h"
#include "frame/lookup/confronti.h"
#include "frame/lookup/decodifica.h"
#include "frame/lookup/filtro_inattivi.h"
#include "frame/lookup/tasto_aiuto.h"
#include "platform/decoder/velaiutodecod.h"
#include "platform/util/utilcomuni.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

// The arguments that pass through to the decoder unchanged.
struct ArgomentiDecoder {
    QString identificativo;
    QLineEdit* codice;
    QLabel* descrizione;
    QVariant base;
    int flagA;
    int opzioneB;
    QString testoC;
    QVariant extraD;
};

int DecodificaControllo(const ArgomentiDecoder& d, const QString& filtro)
{
    // The decoder takes testoC before opzioneB, the reverse of their order in ArgomentiDecoder and
    // DecodArticolo.
    return AiutoDecod()
        .DecodificaControllo(d.identificativo, d.codice, d.descrizione, d.base, d.flagA, d.testoC, d.opzioneB, d.extraD,
                             filtro)
        .toInt();
}

// The decoder's "RetZeroRec" is 1 while the automatic lookup runs: a lookup
// that matches nothing then answers "** INESISTENTE **" instead of opening
// on the whole list.
class RetZeroRecUno {
public:
    explicit RetZeroRecUno(VelAiutoDecod& decoder)
        : m_parametri(decoder.OggettoParametri()), m_prima(m_parametri.ovLeggiPar(QStringLiteral("RetZeroRec")))
    {
        m_parametri.ImpostaLeggiPar(QStringLiteral("RetZeroRec"), 1);
    }
    // Restoring in the destructor covers an error raised by the lookup too, so the setting never
    // stays at 1 for later lookups.
    ~RetZeroRecUno() { m_parametri.ImpostaLeggiPar(QStringLiteral("RetZeroRec"), m_prima); }
    RetZeroRecUno(const RetZeroRecUno&) = delete;
    RetZeroRecUno& operator=(const RetZeroRecUno&) = delete;

private:
    // Declared before m_prima, which is initialised by reading through this reference.
    OggettoParametriAiuto& m_parametri;
    QVariant m_prima;
};

// The lookup of the automatic decode: twice at most, with F2 and F3 swapped
// when the first key found nothing. True when the user chose a code.
bool CercaConAiuto(const ArgomentiDecoder& d, const QString& identificativoAiuto, const QString& filtroAiuto)
{
    int tasto = TastoAiutoAutomatico(identificativoAiuto);
    int scelta = 0;
    RetZeroRecUno retZeroRec(AiutoDecod());
    for (int prova = 0; prova < 2; ++prova) {
        const int esito =
            Decodifica(identificativoAiuto, d.codice, d.descrizione, tasto, d.base, scelta, QString(), 0, filtroAiuto)
                .toInt();
        // Only a result of 1 together with the not-found text earns a second try; a choice or any
        // other outcome ends the loop.
        if (esito != 1 || d.descrizione->text() != VelAiutoDecod::Inesistente) break;
        // F2 is followed by F3, and any other first key by F2.
        tasto = tasto == TastoF2 ? TastoF3 : TastoF2;
    }
    return scelta != 0;
}

QVariant DecodificaConAiuto(const ArgomentiDecoder& d, const QString& filtroDecodifica, const QString& filtroAiuto,
                            const QString& testoConto, int senzaAttesa)
{
    const QString filtro =
        LookupArticoli(d.identificativo) && NoDecInattivi() ? ConFiltroInattivi(filtroDecodifica) : filtroDecodifica;
    const int esito = DecodificaControllo(d, filtro);
    // A decoded code, an empty box, automatic lookup switched off or an open message dialog each
    // end here with the plain decode result.
    if (esito == -1 || UtilComuni::Vuoto(d.codice->text()) || StessoTesto(gsDecodHelpAbil, QLatin1String("N"))
        || FrmMsgCom::Visibile())
        return esito;

    if (senzaAttesa == 0) QCoreApplication::processEvents();
    // Only the window uses "Articolo"; the decode after a choice keeps the field's own identifier.
    const QString identificativoAiuto =
        StessoTesto(d.identificativo, QLatin1String("ArticoloCod")) ? QStringLiteral("Articolo") : d.identificativo;
    const QString testoPrima = d.codice->text();
    // The window searches on the unmasked account code, so the typed text is kept to be put back
    // if nothing is chosen.
    if (!testoConto.isEmpty()) d.codice->setText(testoConto);

    if (CercaConAiuto(d, identificativoAiuto, filtroAiuto)) {
        // The chosen account gets its display mask again before it is decoded.
        if (!testoConto.isEmpty())
            d.codice->setText(UtilComuni::FormatoNumero(d.codice->text(), QStringLiteral("conto")));
        return DecodificaControllo(d, filtro);
    }
    if (!testoConto.isEmpty()) d.codice->setText(testoPrima);
    // A bool, unlike the int of the other paths: read with toInt() it gives 0, the same as an
    // empty field.
    return false;
}

}  // namespace

QVariant DecodArticolo(const QString& identificativo, QLineEdit* codice, QLabel* descrizione, const QVariant& base,
                       int flagA, int opzioneB, const QString& testoC, const QVariant& extraD, const QString& filtro,
                       int soloDecodifica, int senzaAttesa)
{
    // An invalid QVariant becomes an empty text before it reaches the decoder.
    const QVariant extra = extraD.isValid() ? extraD : QVariant(QString());
    const ArgomentiDecoder d{identificativo, codice, descrizione, base, flagA, opzioneB, testoC, extra};
    QString filtroArticolo = filtro;
    if (StessoTesto(identificativo, QLatin1String("Articolo")) && NoDecInattivi())
        filtroArticolo = ConFiltroInattivi(filtroArticolo);

    if (soloDecodifica != 0 || flagA != 0 || UtilComuni::Vuoto(codice->text()))
        return DecodificaControllo(d, filtroArticolo);
    // Stays empty for every identifier but "Conto", and DecodificaConAiuto takes a non-empty text
    // as the sign that it must handle the mask.
    const QString testoConto = StessoTesto(identificativo, QLatin1String("Conto"))
                                   ? UtilComuni::TogliMaschera(codice->text(), QStringLiteral("Conto"))
                                   : QString();
    return DecodificaConAiuto(d, filtroArticolo, filtroArticolo, testoConto, senzaAttesa);
}
