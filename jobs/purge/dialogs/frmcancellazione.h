#pragma once

#include "frame/forms/jobform.h"
#include "frame/lookup/campo_codice.h"
#include "jobs/purge/run/controllicancellazione.h"
#include "jobs/purge/run/selezione.h"

#include <QString>
#include <QStringList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What the three purge dialogs share: the fields of the text-box array "txt"
// with their checks on leaving them, the default years, the selection handed
// to the run, the marking of a field the run refuses, and the end of the job
// once a run has completed.
class FrmCancellazione : public JobForm {
    Q_OBJECT
public:
    void PassaA() override;

protected:
    // `campi` names the date and whole-number fields; `titoloAnnuncio` is the
    // title announced to the menu (empty: the caption).
    FrmCancellazione(const QString& caption, long helpContext, CampiTipizzati campi,
                     QString titoloAnnuncio = QString());

    // The label Label1(etichetta) with its caption, then the box txt(indice)
    // `larghezza` twips wide, in the grid row from the column given.
    QLineEdit* Campo(QGridLayout* griglia, int riga, int colonna, int etichetta, const QString& caption, int indice,
                     int larghezza);
    QLabel* Etichetta(QGridLayout* griglia, int riga, int colonna, int etichetta, const QString& caption);
    QLineEdit* Casella(int indice) const;
    // The heading Label1(0) and, at the bottom, comOk and ComAnnulla.
    void Intestazione(QGridLayout* griglia, const QString& testo);
    void Pulsanti(QGridLayout* griglia, int riga);
    // The document type txt(5) with its description lab(5) and the hint
    // Label2; its lookup button ComHlp(5), added last so that it comes last
    // in the tab order. F2 to F7 in the field (or the button) open the
    // lookup `identificativo` restricted by `filtro`; leaving the field
    // decodes it into lab(5), opening the lookup by itself for an unknown
    // code unless `soloDecodifica`.
    void TipoDocumento(QGridLayout* griglia, int riga, int etichetta, const QString& identificativo,
                       const QString& filtro, bool soloDecodifica);
    void PulsanteAiuto(QGridLayout* griglia, int riga);
    // The frame "Cancello " with the options OptCanc(0) onwards.
    void OpzioniCancello(QGridLayout* griglia, int riga, const QStringList& captions, int selezionata);
    int OpzioneScelta() const;

    // Loads the dialog: the common steps, both years at the working year - 1,
    // then ValoriIniziali() and the decode of the document type.
    void Form_Load() override;
    virtual void ValoriIniziali() {}
    void txt_LostFocus(int indice) override;
    void txt_KeyUp(int indice, int& codiceTasto, int shift) override;

    // The texts of the fields, the working year and the field shown in error.
    SelezioneCancellazione Selezione() const;
    // Shows a refused field in the error colour and gives it the focus.
    void EvidenziaErrato(int indice);
    // The years must be whole numbers before a run: a text read as 0 would
    // stand for the other year. A wrong one is shown in error, with the focus.
    bool AnniNumerici();
    // A completed run unloads the dialog, which ends the job.
    void Concludi(EsitoCancellazione esito);
    virtual void comOk_Click() = 0;

private:
    CampoCodice m_tipoDoc;
    bool m_tipoDocSoloDecodifica = false;
    long m_helpContext;
    CampiTipizzati m_campi;
    QString m_titoloAnnuncio;
};
