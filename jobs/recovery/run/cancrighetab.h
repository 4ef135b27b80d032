#pragma once

#include <QString>
#include <cstdint>

struct ContestoAzienda;

// "Delete from <tabella> Where <colonnaAnno> = <anno> And <colonnaNumero> = <numero>", the values as SQL literals.
QString SqlCancRighe(const ContestoAzienda& contesto, const QString& tabella, int16_t anno, int32_t numero,
                     const QString& colonnaNumero, const QString& colonnaAnno = QStringLiteral("Anno"));

// Deletes the rows of one document from `tabella`: those whose `colonnaAnno`
// is `anno` and whose `colonnaNumero` is `numero`. A failing delete is shown
// at once (MsgErrfrm, one "&Ok") and its error number returned, so that the
// caller stops before its next table; 0 when the rows went.
long CancRigheTab(const ContestoAzienda& contesto, const QString& tabella, int16_t anno, int32_t numero,
                  const QString& colonnaNumero, const QString& colonnaAnno = QStringLiteral("Anno"));

// The accumulated-DDT links of an invoice (FatAnno, FatNumRif), as CancRigheTab.
long CancFatAccum(const ContestoAzienda& contesto, int16_t anno, int32_t numero);
