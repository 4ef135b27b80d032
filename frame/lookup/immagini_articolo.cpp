/*
 * Tells the decoder whether and how to show article images during a lookup. PreparaImmagini loads
 * the settings into one process-wide record on first need, then copies them into the decoder's
 * parameters for every article lookup. SpegniImmagini resets only the show flag, so the other
 * image parameters keep their last values and have no use until the flag is set again.
 */
#include "frame/lookup/immagini_articolo.h"

#include "frame/config/configurazione.h"
#include "frame/forms/twip.h"
#include "frame/lookup/confronti.h"
#include "frame/lookup/passi_facoltativi.h"
#include "platform/decoder/velaiutodecod.h"
#include "platform/util/utilcomuni.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The type code with which the settings go to the decoder (a variant).
constexpr int TipoVariante = 12;

// The settings as read, shared by all lookups of the run. An empty `immagini` or `dove` marks its
// group as not read yet; the other members keep these defaults when their step fails.
struct OpzioniImmagini {
    QString immagini;
    QString cartella;
    double rapporto = 0;
    bool dimReali = false;
    QString dove;
    long spazio = 0;
};

OpzioniImmagini& Opzioni()
{
    static OpzioniImmagini opzioni;
    return opzioni;
}

QString Personale(const QString& chiave, const QString& predefinito)
{
    return LeggiParametro(QStringLiteral("Articoli"), chiave, predefinito).toString();
}

bool InAltoOInBasso(const QString& dove)
{
    return StessoTesto(dove, QLatin1String("A")) || StessoTesto(dove, QLatin1String("B"));
}

QString CartellaImmagini()
{
    // A path with a colon in second place ("C:\img") or a leading double backslash is complete.
    // Any other, such as "img\art", is relative and is joined to the INI's "DriveDB".
    QString cartella;
    LeggiIni(QStringLiteral("Base"), QStringLiteral("DirImgArt"), QString(), cartella);
    if (cartella.isEmpty()) LeggiIni(QStringLiteral("Base"), QStringLiteral("DirImmagini"), QString(), cartella);
    if (cartella.mid(1, 1) != QLatin1String(":") && !cartella.startsWith(QLatin1String("\\\\"))) {
        QString drive;
        LeggiIni(QStringLiteral("Base"), QStringLiteral("DriveDB"), QString(), drive);
        cartella = UtilComuni::UnisciPercorso(QString(), drive, cartella);
    }
    return cartella;
}

// Half the screen's height (images above or below the list) or width, in twips.
long MetaSchermo(bool verticale)
{
    const QScreen* schermo = QGuiApplication::primaryScreen();
    // Without a screen the limit is 0, which also brings a positive "ImgSpazio" down to 0.
    if (!schermo) return 0;
    const QSize misura = schermo->geometry().size();
    return static_cast<long>(TwipDaPixel(verticale ? misura.height() : misura.width()) / 2);
}

void CaricaOpzioni()
{
    // The two groups are loaded independently. `dove` is the marker of the second one: if reading
    // it fails it stays empty, and the next article lookup tries that whole group again.
    OpzioniImmagini& o = Opzioni();
    if (o.immagini.isEmpty()) {
        PassoFacoltativo([&o] { o.immagini = Personale(QStringLiteral("Immagini"), QStringLiteral("N")); });
        if (ValeS(o.immagini)) PassoFacoltativo([&o] { o.cartella = CartellaImmagini(); });
    }
    if (!o.dove.isEmpty()) return;
    PassoFacoltativo([&o] {
        o.rapporto = UtilComuni::ConvDouble(Personale(QStringLiteral("ImgRapVertOriz"), QStringLiteral("0")));
    });
    PassoFacoltativo([&o] { o.dimReali = ValeS(Personale(QStringLiteral("ImgDimReali"), QStringLiteral("S"))); });
    PassoFacoltativo([&o] { o.dove = Personale(QStringLiteral("ImgDove"), QStringLiteral("D")); });
    // Must follow the reading of `dove`, because the side picks both the default (2000 above or
    // below, 5000 at the sides) and the screen dimension that limits it. With a half screen of
    // 8000 twips, a setting of 9000 gives 8000 and one of 3000 stays 3000.
    PassoFacoltativo([&o] {
        const bool verticale = InAltoOInBasso(o.dove);
        const QString spazio =
            Personale(QStringLiteral("ImgSpazio"), verticale ? QStringLiteral("2000") : QStringLiteral("5000"));
        o.spazio = UtilComuni::Minimo({QVariant::fromValue(MetaSchermo(verticale)),
                                       QVariant::fromValue(UtilComuni::ConvNumero(spazio))})
                       .toLongLong();
    });
}

QString MargineImmagine(const QString& dove)
{
    if (StessoTesto(dove, QLatin1String("A"))) return QStringLiteral("MargSopra");
    if (StessoTesto(dove, QLatin1String("B"))) return QStringLiteral("MargSotto");
    if (StessoTesto(dove, QLatin1String("S"))) return QStringLiteral("MargSin");
    // Also taken for an empty side, in line with InAltoOInBasso, which then measures the width.
    return QStringLiteral("MargDestra");
}

}  // namespace

void PreparaImmagini(const QString& identificativo, VelAiutoDecod& decoder)
{
    if (!StessoTesto(identificativo, QLatin1String("Articolo"))) {
        SpegniImmagini(decoder);
        return;
    }
    CaricaOpzioni();
    const OpzioniImmagini& o = Opzioni();
    if (!ValeS(o.immagini)) return;
    decoder.ParametroDecod(QStringLiteral("MostraImg"), TipoVariante, true);
    // The flag is kept in two places, the decoder's parameters and its parameter object;
    // SpegniImmagini must clear both.
    decoder.OggettoParametri().ImpostaLeggiPar(QStringLiteral("MostraImg"), true);
    decoder.ParametroDecod(QStringLiteral("DoveMostraImg"), TipoVariante, o.dove);
    // Only the margin on the image's side is set; Decodifica has just put the other three at 0.
    decoder.OggettoParametri().ogComlin.ImpostaLeggiPar(MargineImmagine(o.dove), QVariant::fromValue(o.spazio));
    decoder.ParametroDecod(QStringLiteral("NomeColImg"), TipoVariante, QStringLiteral("Immagine"));
    decoder.ParametroDecod(QStringLiteral("DirImgArt"), TipoVariante, o.cartella);
    decoder.ParametroDecod(QStringLiteral("ImgRapVertOriz"), TipoVariante, o.rapporto);
    decoder.ParametroDecod(QStringLiteral("ImgDimReali"), TipoVariante, o.dimReali);
}

void SpegniImmagini(VelAiutoDecod& decoder)
{
    decoder.ParametroDecod(QStringLiteral("MostraImg"), TipoVariante, false);
    decoder.OggettoParametri().ImpostaLeggiPar(QStringLiteral("MostraImg"), false);
}
