/*
 * Deletes one document's rows from a table, with the number and year columns passed by name
 * because they differ between tables. SqlCancRighe only builds the statement, so a caller can run
 * it inside its own transaction; CancRigheTab runs it at once and turns a failure into a message
 * and a return code.
 */
#include "jobs/recovery/run/cancrighetab.h"

#include "frame/core/contestoazienda.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

QString SqlCancRighe(const ContestoAzienda& contesto, const QString& tabella, int16_t anno, int32_t numero,
                     const QString& colonnaNumero, const QString& colonnaAnno)
{
    // Only the two values pass through Lit; table and column names enter the text as they are, so
    // they must be fixed names from the code.
    return QStringLiteral("Delete from ") + tabella + QStringLiteral(" Where ") + colonnaAnno + QStringLiteral(" = ")
           + contesto.Lit(anno, TipoIntero) + QStringLiteral(" And ") + colonnaNumero + QStringLiteral(" = ")
           + contesto.Lit(numero, TipoLungo);
}

long CancRigheTab(const ContestoAzienda& contesto, const QString& tabella, int16_t anno, int32_t numero,
                  const QString& colonnaNumero, const QString& colonnaAnno)
{
    try {
        contesto.db->Execute(contesto.connessione,
                             SqlCancRighe(contesto, tabella, anno, numero, colonnaNumero, colonnaAnno));
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        // A failure always stops the caller, also one that carries no number of its own.
        const long numeroErrore = UtilComuni::NumeroErrore(errore.numero());
        return numeroErrore != 0 ? numeroErrore : -1;
    }
    return 0;
}

long CancFatAccum(const ContestoAzienda& contesto, int16_t anno, int32_t numero)
{
    return CancRigheTab(contesto, QStringLiteral("FatAccum"), anno, numero, QStringLiteral("FatNumRif"),
                        QStringLiteral("FatAnno"));
}
