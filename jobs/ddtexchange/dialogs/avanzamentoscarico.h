#pragma once

#include "platform/progress/avanzamento.h"
#include "platform/progress/avanzelab.h"

// The progress of the DDT export in the program's progress window: the
// caption "Scaricamento DDT", the run's message line, the DDTs gone through
// of the DDTs selected, and the bar. The message line stays as the run opened
// it: the counters say how far the run is.
class AvanzamentoScarico : public Avanzamento {
public:
    void Inizia(long massimo, const QString& testo) override;
    void Avanza(long valore, const std::optional<QString>& testo = std::nullopt) override;
    void Chiudi() override;

private:
    AvanzElab m_elab;
};
