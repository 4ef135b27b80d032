#pragma once

#include "frame/core/contestoazienda.h"
#include "jobs/purge/run/controllicancellazione.h"
#include "jobs/purge/run/orfani.h"
#include "jobs/purge/run/selezione.h"
#include "platform/util/dialetto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Avanzamento;
class Cascata;
struct Verifiche;

// What tells one purge run from another: the texts of its progress window
// and of its confirmation, the journal lock that marks its documents in
// processing, the ranges and typed fields of its selection, its orphan-row
// checks, the delete statements it runs and the cascade they follow (its
// tables locked, its tables hanging on the rows checked for orphan rows).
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
    // `verifiche`: what the run found out in its transaction (Cascata::Istruzioni).
    std::function<QStringList(const AnniCancellazione& anni, const ContestoAzienda& contesto,
                              const Verifiche& verifiche)>
        istruzioni;
    const Cascata* cascata = nullptr;
};

// A purge run: the years and the confirmation, the documents in processing,
// the ranges and the fields, each ending the run with its message when it
// fails; then the orphan-row checks (lists printed through `stampa`) and,
// within the progress on `avanzamento`, the deletes of the orphan rows the
// user chose to delete and the purge's own statements in one transaction:
// the whole run takes effect or nothing does. An error ends the run, shown
// by the frame.
//
// The orphan rows are read within the purge's transaction, other writers
// kept off (a lock of its tables on PostgreSQL, the company's write lock on
// SQLite), so that when there are none the deletes count on it; when there are, that transaction ends
// unchanged, the user answers the questions, and the purge runs in a new one
// that locks the tables again. A table of the cascade that no check covers
// is looked at in the transaction without a question.
EsitoCancellazione EseguiCancellazione(const ContestoAzienda& contesto, const PassiCancellazione& passi,
                                       const SelezioneCancellazione& selezione, const EvidenziaCampoErrato& evidenzia,
                                       Avanzamento& avanzamento, const StampaOrfani& stampa);

// What the purge runs share: the company they work on, where they report
// their progress and print their orphan lists. Made without the last two, a
// run shows no progress and refuses "Stampa" (a run called by another one, a
// test).
class LavoroCancellazione {
public:
    explicit LavoroCancellazione(const ContestoAzienda& contesto);
    LavoroCancellazione(const ContestoAzienda& contesto, Avanzamento& avanzamento, StampaOrfani stampa);

protected:
    EsitoCancellazione EseguiPassi(const PassiCancellazione& passi, const SelezioneCancellazione& selezione,
                                   const EvidenziaCampoErrato& evidenzia) const;

private:
    ContestoAzienda m_contesto;
    Avanzamento* m_avanzamento = nullptr;
    StampaOrfani m_stampa;
};
