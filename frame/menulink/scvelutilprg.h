#pragma once

#include <QVariant>
#include <memory>

class VelAiutoDecod;

// Holds the lookup decoder and answers its four events: ClsMainMenuFrm
// brings the menu forward, ClsPrepDecod answers True (with the key 113 when
// none came), LanciaKeyPrim and LanciaKeySec keep the launch keys for the
// menu's "keyprgprim" and "keyprgsec".
class ScVelUtilPrg {
public:
    explicit ScVelUtilPrg(std::unique_ptr<VelAiutoDecod> decoder);
    ~ScVelUtilPrg();

    VelAiutoDecod* ogVelAiuti() const { return m_decoder.get(); }

private:
    std::unique_ptr<VelAiutoDecod> m_decoder;
};

// The answer to the decoder's ClsPrepDecod.
void RispostaPrepDecod(QVariant& tasto, QVariant& ritorno);

inline ScVelUtilPrg* ggUtilPrg = nullptr;
