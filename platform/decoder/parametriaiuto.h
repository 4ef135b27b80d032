#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// Settings of the lookups kept by name, without regard to case: the program
// writes them before a lookup opens and the decoder reads them while it runs.
class ParametriAiuto {
public:
    // The value of the named setting; an invalid QVariant when never set.
    QVariant ovLeggiPar(const QString& nome) const;
    void ImpostaLeggiPar(const QString& nome, const QVariant& valore);

private:
    QHash<QString, QVariant> m_valori;
};

// The options of the lookups. Its own settings are the decoder's named
// settings ("RetZeroRec", "MostraImg", the image settings of ParametroDecod);
// ogComlin holds those of the list's query and layout ("ForzaPassThrough",
// the margins "MargSopra", "MargSotto", "MargSin", "MargDestra" in twips).
class OggettoParametriAiuto : public ParametriAiuto {
public:
    ParametriAiuto ogComlin;
};

// The settings of the lookup window: the search options "CFHelpRic11" and
// "CFHelpRic12", and the background colour of its search box (suite colour
// notation, 0xBBGGRR or 0x800000nn for a system colour).
class OggettoFormAiuto : public ParametriAiuto {
public:
    long olColBackOk = 0x80000005;
};
