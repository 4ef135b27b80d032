#pragma once

#include "frame/forms/griglia.h"
#include "jobs/recovery/dialogs/frmunlock.h"
#include "tests/recovery/fixturerecupero.h"
#include "tests/support/dialogoprova.h"

#include <QPushButton>

// A recovery dialog offscreen on the fixture company, driven by control
// name: write the journal rows (Blocca), open the dialog (Apri<FrmUnLockFat>),
// pick a row (Seleziona), script the answers (msg) and press "comOk" (Ok).
// The job end of a dialog that closes is recorded in `chiuse`.
class SuDialogoRipristino : public SuRecupero, protected DialogoProva {
protected:
    void TearDown() override
    {
        ChiudiDialogo();
        SuRecupero::TearDown();
    }

    template <class F>
    F& ApriDialogo()
    {
        F& form = CreaDialogo<F>();
        m_form = &form;
        return form;
    }
    Griglia* Lista() const { return Controllo<Griglia>(QStringLiteral("griLock")); }
    QString Cella(int riga, int colonna) const { return Lista()->Testo(riga, colonna); }
    // The data rows of the list (the header row not counted).
    int RigheDati() const { return Lista()->Righe() - 1; }
    void Seleziona(int riga) { Lista()->ImpostaRiga(riga); }
    // Presses comOk, as the user does.
    void Ok() { Premi(QStringLiteral("comOk")); }

    FrmUnLock* m_form = nullptr;
};
