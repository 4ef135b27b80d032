#pragma once

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;

// Decodes the code typed in a field into its description label, as a job
// dialog does when the field loses the focus. A code that does not exist
// reads "** INESISTENTE **". For "Articolo" (and "ArticoloCod") inactive
// articles count as not existing when the user's setting "NoDecInattivi" is
// "S".
//
// When the code cannot be decoded, the field is not empty, the user's setting
// "DecodHelpAbil" is not "N" and no message dialog is open, the lookup window
// opens by itself (key of TastoAiutoAutomatico); for "Conto" it works on the
// account code without its display mask. A code chosen there is decoded again.
// `soloDecodifica` or `flagA` non-zero: decode only, never a window.
//
// `flagA`, `opzioneB`, `testoC` and `extraD` go to the decoder unchanged (the
// job dialogs pass 0, 0, an empty text and an invalid QVariant, which stands
// for the empty text); `senzaAttesa` non-zero keeps pending window events
// from running before the automatic lookup opens. The result is the decode
// result (-1 decoded, 1 not found, 0 empty field) or False when an automatic
// lookup ended without a choice. Errors reach the caller.
QVariant DecodArticolo(const QString& identificativo, QLineEdit* codice, QLabel* descrizione, const QVariant& base,
                       int flagA, int opzioneB, const QString& testoC, const QVariant& extraD, const QString& filtro,
                       int soloDecodifica, int senzaAttesa);
