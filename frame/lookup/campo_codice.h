#pragma once

#include "frame/forms/tasti.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;

// A code field of a job dialog: the box where the code is typed, the label
// beside it that shows the description, the lookup identifier
// ("FattDocumento", "Decodifiche", "Agente", "Articolo" ...), the filter that
// restricts the codes ("tipo='F'") and the last function key that opens the
// lookup (F2 up to it). The dialog keeps one per field and calls it from its
// handlers:
//
//     void txt_KeyUp(int indice, int& codiceTasto, int shift) override
//     {
//         if (indice == 5) m_tipoDoc.TastoRilasciato(codiceTasto, shift);
//     }
//     void txt_LostFocus(int indice) override
//     {
//         JobForm::txt_LostFocus(indice);
//         if (indice == 5) m_tipoDoc.Lasciato();
//     }
//
// Errors reach the handler's caller, which reports them (JobForm shows them
// with MsgErrfrm).
struct CampoCodice {
    QString identificativo;
    QLineEdit* codice = nullptr;
    QLabel* descrizione = nullptr;
    QString filtro;
    int ultimoTasto = TastoF12;

    // A key released in the box: F2 up to `ultimoTasto` without Shift, Ctrl
    // or Alt opens the lookup window (Decodifica); a chosen code lands in the
    // box and its description in the label. For articles the window leaves
    // out inactive ones as the decode does ("NoDecInattivi"). The lookup's
    // result; empty for any other key.
    QVariant TastoRilasciato(int& codiceTasto, int shift) const;

    // The box left: its code decoded into the label, "** INESISTENTE **"
    // when it does not exist; when the user's settings allow it, a code not
    // found opens the lookup window by itself (DecodArticolo). With
    // `soloDecodifica` it never opens a window.
    QVariant Lasciato(bool soloDecodifica = false) const;
};
