/*
 * Opens the lookup window of a code field after preparing the shared decoder. The key is checked
 * first, then the column list and query options are read from the personal settings, each in an
 * optional step whose failure leaves the defaults in place. Colour, margins and images are changed
 * on the decoder itself, so a guard object puts colour and images back once the decoder's own
 * Decodifica has returned or thrown.
 */
#include "frame/lookup/decodifica.h"

#include "frame/config/configurazione.h"
#include "frame/forms/forms.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/tasti.h"
#include "frame/lookup/aiuto_decod.h"
#include "frame/lookup/confronti.h"
#include "frame/lookup/immagini_articolo.h"
#include "frame/lookup/passi_facoltativi.h"
#include "frame/lookup/suffisso_campi.h"
#include "platform/decoder/velaiutodecod.h"

#include <QLineEdit>

namespace {

QString PersonaleDecodifica(const QString& sezione, const QString& chiave)
{
    return LeggiParametro(sezione, chiave, QString()).toString();
}

// The window's colour and images go back to what they were when the lookup
// ends, also when it ends with an error.
class RipristinoFinestra {
public:
    explicit RipristinoFinestra(VelAiutoDecod& decoder)
        : m_decoder(decoder), m_colore(decoder.OggettoForm().olColBackOk)
    {
    }
    ~RipristinoFinestra()
    {
        m_decoder.OggettoForm().olColBackOk = m_colore;
        SpegniImmagini(m_decoder);
    }
    RipristinoFinestra(const RipristinoFinestra&) = delete;
    RipristinoFinestra& operator=(const RipristinoFinestra&) = delete;

private:
    VelAiutoDecod& m_decoder;
    long m_colore;
};

}  // namespace

QVariant Decodifica(const QString& identificativo, QLineEdit* codice, QLabel* descrizione, int& codiceTasto,
                    const QVariant& base, int& sceltaFatta, const QString& prefissoColonne, int opzione,
                    const QString& filtro)
{
    // Zero and ordinary keys stop here before the decoder is touched; negative codes pass, because
    // the automatic lookup uses them.
    if (codiceTasto >= 0 && (codiceTasto < TastoF2 || codiceTasto > TastoF12)) return QVariant();
    VelAiutoDecod& decoder = AiutoDecod();

    const bool conto = StessoTesto(identificativo, QLatin1String("Conto"));
    QString chiaveColonne = identificativo + QStringLiteral("Campi");
    if (!conto) {
        // If this step fails, the key stays without a suffix and the general column list is read.
        PassoFacoltativo([&] {
            QString suffisso = SuffissoCampi(base, codice->text(), codiceTasto);
            // "0" means no suffix: base -4 with F2 on "Articolo" reads "ArticoloCampi", while base
            // -3 reads "ArticoloCampi3".
            if (suffisso == QLatin1String("0")) suffisso.clear();
            chiaveColonne += suffisso;
        });
        for (const QString& ricerca : {QStringLiteral("CFHelpRic11"), QStringLiteral("CFHelpRic12")})
            PassoFacoltativo([&] {
                decoder.OggettoForm().ImpostaLeggiPar(ricerca, PersonaleDecodifica(QStringLiteral("Tutti"), ricerca));
            });
    }

    QString colonne;
    PassoFacoltativo([&] { colonne = PersonaleDecodifica(QStringLiteral("Help"), chiaveColonne); });
    if (colonne.left(4).compare(QLatin1String(",No,"), Qt::CaseInsensitive) == 0) colonne.clear();

    PassoFacoltativo([&] {
        const bool passThrough =
            ValeS(PersonaleDecodifica(QStringLiteral("Help"), identificativo + QStringLiteral("SQLPass")));
        decoder.OggettoParametri().ogComlin.ImpostaLeggiPar(QStringLiteral("ForzaPassThrough"), passThrough);
    });

    // Must stand before the colour is changed, since the constructor takes the colour to restore
    // from the form.
    RipristinoFinestra ripristino(decoder);
    decoder.OggettoForm().olColBackOk = glColBackGotFocus;
    // All four margins are cleared before PreparaImmagini sets one; otherwise the space of an
    // earlier article lookup would remain, as SpegniImmagini does not touch margins.
    for (const QString& margine : {QStringLiteral("MargSopra"), QStringLiteral("MargSotto"), QStringLiteral("MargSin"),
                                   QStringLiteral("MargDestra")})
        decoder.OggettoParametri().ogComlin.ImpostaLeggiPar(margine, 0);
    PassoFacoltativo([&] { PreparaImmagini(identificativo, decoder); });

    NascondiAiuto();
    return decoder.Decodifica(identificativo, codice, descrizione, codiceTasto, codice->window(), base, sceltaFatta,
                              opzione, prefissoColonne + colonne, filtro);
}
