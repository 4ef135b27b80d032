/*
 * Words the refusal reasons in one place; each function returns the exception and leaves throwing
 * it to the caller.
 */
#include "frame/files/erroredato.h"

ErroreDato ErroreDato::CarattereNonAmmesso(QChar carattere, const QString& campo)
{
    return ErroreDato(QStringLiteral("carattere non ammesso '%1' in %2").arg(carattere, campo));
}

ErroreDato ErroreDato::TroppoLungo(const QString& campo, const QString& valore, int larghezza,
                                   const QString& suggerimento)
{
    QString motivo = QStringLiteral("%1 '%2' più lungo di %3 caratteri").arg(campo, valore).arg(larghezza);
    // The suggestion follows a colon; without one the reason ends at the width, as in "più lungo
    // di 5 caratteri".
    if (!suggerimento.isEmpty()) motivo += QStringLiteral(": ") + suggerimento;
    return ErroreDato(motivo);
}

ErroreDato ErroreDato::ControlloNonAmmesso(const QString& campo)
{
    return ErroreDato(QStringLiteral("tabulazione o a capo non ammessi in %1").arg(campo));
}
