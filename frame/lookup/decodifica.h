#pragma once

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;

// Opens the lookup window of a code field for a function key: F2 to F12 (key
// codes 113 to 123) or a negative code of the automatic lookup; any other key
// does nothing and answers an empty result. The window is prepared from the
// user's personal settings first: the column list ("Help", identifier &
// "Campi" & SuffissoCampi; a list beginning with ",No," shows none), the
// pass-through query ("Help", identifier & "SQLPass"), the search options
// "CFHelpRic11" and "CFHelpRic12" (not for "Conto"), the focus colour, and
// the article images. A preparation step that fails is skipped; an error of
// the lookup itself reaches the caller.
//
// After a choice the field holds the chosen code, the label its description
// and `sceltaFatta` is non-zero. The result is the decoder's: -1 after a
// choice, 1 with the label "** INESISTENTE **" when nothing matched while the
// decoder's "RetZeroRec" is 1. The job dialogs leave the base out (an invalid
// QVariant) and pass the empty column prefix and the option 0.
QVariant Decodifica(const QString& identificativo, QLineEdit* codice, QLabel* descrizione, int& codiceTasto,
                    const QVariant& base, int& sceltaFatta, const QString& prefissoColonne, int opzione,
                    const QString& filtro);
