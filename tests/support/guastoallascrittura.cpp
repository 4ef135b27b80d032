/*
 * Replaces the global hook PrimaDellaScrittura with one that counts writes and throws at the
 * chosen one; the saved hook is not called meanwhile and returns with the destructor, so nested
 * values must go in reverse order.
 */
#include "tests/support/guastoallascrittura.h"

#include "platform/data/connessione.h"
#include "platform/util/errore.h"

#include <exception>

GuastoAllaScrittura::GuastoAllaScrittura(int n) : m_n(n), m_precedente(PrimaDellaScrittura)
{
    PrimaDellaScrittura = [this] {
        if (++m_scritture != m_n) return;
        // A write made while an error unwinds (a destructor's) cannot raise another.
        if (std::uncaught_exceptions() > 0) return;
        m_scattato = true;
        throw ErroreRuntime(3000, QStringLiteral("guasto iniettato prima della scrittura %1").arg(m_n),
                            QStringLiteral("GuastoAllaScrittura"));
    };
}

GuastoAllaScrittura::~GuastoAllaScrittura()
{
    PrimaDellaScrittura = m_precedente;
}
