#pragma once

#include "frame/forms/jobform.h"
#include "jobs/recovery/run/elencogiornale.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/recdat.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class AvanzamentoFinestra;
class Griglia;

// What the recovery dialogs share: the two warning lines, the list griLock
// of the interrupted jobs with the empty look "Nessun Movimento è stato
// Interrotto", the buttons comOk and ComAnnulla(0) (ComAnnulla(1) centred
// for the empty list), the load (family, causal setting, list), the row
// selection (kept on the chosen job; a double click runs comOk_Click) and
// the run of a step on the chosen row with what follows it.
class FrmUnLock : public JobForm {
    Q_OBJECT
public:
    // The texts of one dialog and the list it shows.
    struct Testi {
        QString caption;
        long helpContext = 0;
        QString avviso;  // Label1(0)
        QString ok;      // comOk
        QString titoloAnnuncio;
        DialogoRipristino dialogo = DialogoRipristino::Fatture;
        std::function<ElencoGiornale(const ContestoAzienda&)> elenco;
        // The dialog resumes document edits, whose "&Cancella" recomputes the
        // document's lots: the causal list "LottiCausaliNoMovCar" it needs is
        // read at load (the ledger dialog reads none).
        bool causaliLotti = false;
        // The dialog ends once a step has finished the last job listed.
        bool chiudeDopoUltimo = false;
    };

    ~FrmUnLock() override;

    void PassaA() override;
    // Runs the job list query and fills griLock, keeping the current row on
    // the same job (or, when it is gone, on the next one still listed), or
    // switches to the empty look for good.
    void MostraLock();
    // The OK handler: one run on the current row. The step that the row's
    // job gives runs; unless it stopped before changing anything the
    // progress window closes. The list is read again; when the step ran and
    // its job is no longer listed, "Elaborazione terminata" follows, and
    // then, with no job left, the empty look (or the end of the dialog that
    // closes after its last job). An error is shown and changes nothing in
    // the list.
    void comOk_Click();

    StatoRipristino& Stato() { return *m_stato; }
    // The list rows behind griLock's data rows (row r of the grid is element r - 1).
    const QList<RigaGiornale>& Righe() const { return m_righe; }

protected:
    explicit FrmUnLock(Testi testi);

    void Form_Load() override;
    bool event(QEvent* evento) override;
    // Keeps the current row selected whole; the first data row when none is.
    void Form_Activate();

    // Whether the prepared run reaches a step: by default the document
    // dialogs' (an orphan DDT lock, or a step for the job code and phase).
    virtual bool HaPasso(const StatoRipristino& stato) const;
    // Runs the prepared run's step, if any (by default the document
    // dialogs' dispatcher); its errors reach the caller.
    virtual void Passo(StatoRipristino& stato);

    Griglia* griLock = nullptr;

private:
    void Costruisci();
    void Mostra(const QList<RigaGiornale>& righe);
    void Vuoto();

    Testi m_testi;
    RecDat m_gestRs;
    std::unique_ptr<AvanzamentoFinestra> m_avanzamento;
    std::unique_ptr<StatoRipristino> m_stato;
    ElencoGiornale m_elenco;
    QList<RigaGiornale> m_righe;
    bool m_vuoto = false;
};
