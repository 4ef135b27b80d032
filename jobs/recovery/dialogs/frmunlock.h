#pragma once

#include "frame/forms/jobform.h"
#include "jobs/recovery/run/elencogiornale.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/recdat.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class Avanzamento;
class AvanzamentoFinestra;
class Griglia;
class QLabel;
class QPushButton;

// What the recovery dialogs share: the two warning lines, the list griLock
// of the interrupted jobs with the empty look "Nessun Movimento è stato
// Interrotto", the buttons comOk and ComAnnulla(0) (ComAnnulla(1) centred
// for the empty list), the load (family, causal setting, list), the row
// selection (the first row whenever the dialog is activated; a double click
// runs comOk_Click) and the run of a step with its error path.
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
    };

    ~FrmUnLock() override;

    void PassaA() override;
    // Runs the job list query and fills griLock, or switches to the empty look for good.
    void MostraLock();
    // The OK handler: one run on the current row.
    virtual void comOk_Click() = 0;

    StatoRipristino& Stato() { return *m_stato; }
    // The list rows behind griLock's data rows (row r of the grid is element r - 1).
    const QList<RigaGiornale>& Righe() const { return m_righe; }

protected:
    explicit FrmUnLock(Testi testi);

    void Form_Load() override;
    bool event(QEvent* evento) override;
    // Makes the first data row current and selected.
    void Form_Activate();

    // Starts a run on the current row, runs `corsa` and, on an error, takes
    // the dispatcher's error path (pointer back, progress closed when a step
    // had started, the error shown): the list and the locks stay as they are.
    void Esegui(const std::function<void()>& corsa);
    // "Elaborazione terminata" when at least two jobs are listed.
    void Terminata();
    // Removes the run's row from the list; when it was the last one, unloads
    // the dialog and gives true.
    bool CancRecLock();

    Griglia* griLock = nullptr;
    // The program's progress window, as the steps drive it.
    Avanzamento& Progresso();

private:
    void Costruisci();
    void Vuoto();

    Testi m_testi;
    RecDat m_gestRs;
    std::unique_ptr<AvanzamentoFinestra> m_avanzamento;
    std::unique_ptr<StatoRipristino> m_stato;
    ElencoGiornale m_elenco;
    QList<RigaGiornale> m_righe;
    bool m_vuoto = false;
};
