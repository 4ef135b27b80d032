#pragma once

#include "platform/progress/avanzamento.h"

#include <functional>
#include <optional>
#include <utility>

// The progress of a stock row run under test: right before the run's row
// `passo` (from 1), once the run has read its rows, another program acts on
// the same movement (once).
class AltroProgrammaAlPasso : public AvanzamentoNullo {
public:
    AltroProgrammaAlPasso(long passo, std::function<void()> azione) : m_passo(passo), m_azione(std::move(azione)) {}
    void Avanza(long valore, const std::optional<QString>& = std::nullopt) override
    {
        if (valore != m_passo || !m_azione) return;
        std::exchange(m_azione, {})();
    }

private:
    long m_passo;
    std::function<void()> m_azione;
};
