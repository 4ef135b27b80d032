/*
 * Ties a unit of work to an object's lifetime through m_aperta.
 */
#include "platform/data/guardiatransazione.h"

#include <QtGlobal>
#include <exception>
#include <utility>

GuardiaTransazione::GuardiaTransazione(const std::function<void()>& inizia, std::function<void()> conferma,
                                       std::function<void()> annulla)
    : m_conferma(std::move(conferma)), m_annulla(std::move(annulla))
{
    // If this throws, no guard exists, so the destructor runs no rollback.
    inizia();
}

GuardiaTransazione::~GuardiaTransazione()
{
    if (!m_aperta) return;
    try {
        m_annulla();
    } catch (const std::exception& errore) {
        qWarning("Annullamento della transazione non riuscito: %s", errore.what());
    }
}

void GuardiaTransazione::Conferma()
{
    m_conferma();
    m_aperta = false;
}

void GuardiaTransazione::Annulla()
{
    // Cleared first, so the destructor does not repeat a rollback that threw.
    m_aperta = false;
    m_annulla();
}
