#pragma once

#include "frame/forms/jobform.h"
#include "jobs/ddtexchange/run/riepilogocaricamento.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The DDT import dialog "Caricamento DDT": the files to load `txt`(10), one
// path a line, filled by "&Sfoglia" (or F2/F3 in the field) from the folder
// [Base] "DriveDB" + "DirCarica"; the state the new DDTs take `CobStatoDDT`
// (from the personal setting "DDT" "StatoCaricamento"); `comOk` loads the
// files in turn with CaricamentoDdt, showing the record in hand on the panel
// `PicInElab` (emptied before each file), and ends with the run's summary:
// each file with what became of it, the DDTs it loaded and skipped, and the
// totals; the field then keeps only the files not loaded. While a run goes
// on the dialog refuses to close, `comOk` and `ComAnnulla` are disabled and
// `comStop` asks "Confermi Interruzione Caricamento": the run stops at the
// next DDT boundary.
class FrmCaricDdt : public JobForm {
    Q_OBJECT
public:
    // The run state: idle, running, stop requested.
    enum Stato { Inattivo = 0, InCorso = 1, Interruzione = 2 };

    FrmCaricDdt();
    QString NomeForm() const override { return QStringLiteral("frmCaricDDT"); }
    void PassaA() override;
    int StatoElab() const { return m_statoElab; }

    void comOk_Click();
    void ComStop_Click();
    void comSfoglia_Click();

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    void txt_KeyUp(int indice, int& codiceTasto, int shift) override;

private:
    void AbilDisab(bool abilita);
    void LasciaDaCaricare(const QList<EsitoFileDdt>& esiti);
    void InizioFase(const QString& fase);
    void MostraRecord(QChar lettera, const std::function<QVariant(const QString&)>& campo);

    QWidget* m_main = nullptr;
    QPlainTextEdit* m_file = nullptr;
    QComboBox* m_stato = nullptr;
    QWidget* m_inElab = nullptr;
    QLabel* m_contrElab = nullptr;
    QLabel* m_tsdl = nullptr;
    QLabel* m_tit1 = nullptr;
    QLabel* m_det1 = nullptr;
    QLabel* m_tit2 = nullptr;
    QLabel* m_det2 = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_annulla = nullptr;
    QPushButton* m_stop = nullptr;
    QString m_cartella;
    QElapsedTimer m_rinfresco;
    int m_statoElab = Inattivo;
};
