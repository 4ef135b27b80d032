#pragma once

#include "platform/progress/avanzamento.h"
#include "platform/progress/avanzelab.h"

// The progress of a purge in the program's progress window: the title in
// large type without counters or bar, the step text below it, and the
// hourglass pointer while the window is open.
class AvanzamentoCancellazione : public Avanzamento {
public:
    void Inizia(long massimo, const QString& testo) override;
    void Avanza(long valore, const std::optional<QString>& testo = std::nullopt) override;
    void Chiudi() override;

private:
    AvanzElab m_elab;
};
