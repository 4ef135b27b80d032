/*
 * Owns the lookup decoder and links its signals to the menu side: the call to the main menu, the
 * reply to its preparation request and the last launch keys, which EseguiComandoMenu reads back.
 */
#include "frame/menulink/scvelutilprg.h"

#include "frame/launch/attivamenu.h"
#include "frame/menulink/eseguicomandomenu.h"
#include "platform/decoder/velaiutodecod.h"

ScVelUtilPrg::ScVelUtilPrg(std::unique_ptr<VelAiutoDecod> decoder) : m_decoder(std::move(decoder))
{
    VelAiutoDecod* d = m_decoder.get();
    // The decoder is also the context object, so these connections end with it.
    QObject::connect(d, &VelAiutoDecod::ClsMainMenuFrm, d, &RichiamaMenu);
    QObject::connect(d, &VelAiutoDecod::ClsPrepDecod, d,
                     [](const QString&, const QString&, const QString&, QVariant&, QVariant&, QVariant& tasto,
                        QVariant& ritorno) { RispostaPrepDecod(tasto, ritorno); });
    QObject::connect(d, &VelAiutoDecod::LanciaKeyPrim, d, [](const QString& chiave) { gsLanciaKeyPrim = chiave; });
    QObject::connect(d, &VelAiutoDecod::LanciaKeySec, d, [](const QString& chiave) { gsLanciaKeySec = chiave; });
}

ScVelUtilPrg::~ScVelUtilPrg() = default;

void RispostaPrepDecod(QVariant& tasto, QVariant& ritorno)
{
    ritorno = static_cast<short>(-1);
    // Without a key from the decoder the lookup gets 113, F2; a key already set is kept.
    if (!tasto.isValid()) tasto = QVariant::fromValue(113L);
}
