#pragma once

#include "jobs/purge/controllicancellazione.h"
#include "jobs/purge/orfani.h"
#include "jobs/purge/selezione.h"
#include "jobs/purge/stampante.h"
#include "platform/util/dialetto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What tells one purge run from another: the texts of its progress window
// and of its confirmation, the journal lock that marks its documents in
// processing, the ranges and typed fields of its selection, its orphan-row
// checks, and the delete statements it runs.
struct PassiCancellazione {
    QString titolo;  // heads the progress window
    QString testo;   // the step text of the progress window
    QString domandaAnnoCorrente;
    QString domanda;
    QString tipoLock{};  // empty: the run does not look at the journal
    QString messaggioLock{};
    QList<Intervallo> intervalli;
    CampiTipizzati campi;
    QList<ControlloOrfani> controlliOrfani{};
    std::function<QStringList(const AnniCancellazione& anni, Dialetto dialetto)> istruzioni;
};

// A purge run: the years and the confirmation, the documents in processing,
// the ranges and the fields, each ending the run with its message when it
// fails; then the orphan-row checks (lists printed on `stampante`) and the
// statements in one transaction within the progress frame. An error ends the
// run, shown by the frame.
EsitoCancellazione EseguiCancellazione(const PassiCancellazione& passi, const SelezioneCancellazione& selezione,
                                       const EvidenziaCampoErrato& evidenzia, const FornitoreStampante& stampante);
