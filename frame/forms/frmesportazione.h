#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/selezioneesportazione.h"
#include "frame/forms/jobform.h"

#include <QString>
#include <functional>
#include <optional>

class Avanzamento;
class QComboBox;
class QGridLayout;
class QVBoxLayout;
class QLineEdit;
class QWidget;

// What the export dialogs share: the extraction kind `cobTipoEstra` with its
// two panels (`PicEstrae`: the date `txt`(10); `PicRiestrai`: prefix
// `txt`(20), numbers `txt`(30)-(40) and, where the export has them, dates
// `txt`(60)-(70)), the append choice `cobAccoda`, the file name `txt`(50)
// with "Cambia" (`ComOpz`) kept in the INI, `comOk` and `ComAnnulla`; the
// field checks in their order with their messages, and the end of a run: a
// first extraction closes the job, a re-extraction stays open set to append.
// A re-extraction marks nothing and so runs on a company that cannot be
// written too; there a first extraction is refused as "&Ok" is pressed,
// before the checks of the fields.
class FrmEsportazione : public JobForm {
    Q_OBJECT
public:
    struct Impostazioni {
        QString caption{};
        QString nomeForm{};
        long helpContext = 0;
        QString descrizione{};  // the first bold note
        bool dateRiestrazione = true;
        // The re-extraction bounds may be left empty (only their order is checked).
        bool limitiFacoltativi = false;
        // The file name field: its INI section and key, and the default file
        // name ("%1" stands for the company's "IdAzienda"; placed in
        // [Connessioni] "DriveDB" + [Base] "DirCarica"). No section: the
        // export has no file field.
        QString sezioneIni{};
        QString chiaveIni{};
        QString nomePredefinito{};
        QString filtroFile = QStringLiteral("Testo|*.txt");
        // The company's "IdAzienda" in the default name as its last 6 digits,
        // zero-filled ("000042").
        bool idSeiCifre = false;
        // The job ends after every run that went through, a re-extraction too.
        bool chiudiSempre = false;
        // The file field holds a folder: "Cambia" opens the folder chooser.
        bool cartella = false;
        // A run that found nothing to extract ends with "Elaborazione terminata" too.
        bool terminataSenzaDati = false;
    };

    explicit FrmEsportazione(Impostazioni impostazioni);
    QString NomeForm() const override { return m_imp.nomeForm; }
    void PassaA() override;

    // The save dialog of "Cambia": title, filter ("Testo|*.txt"), current name;
    // answers the chosen name, empty when cancelled. Tests replace it.
    using SceltaFile = std::function<QString(const QString& titolo, const QString& filtro, const QString& nome)>;
    static void ImpostaSceltaFile(SceltaFile scelta);

protected:
    void Form_Load() override;
    void txt_LostFocus(int indice) override;

    QLineEdit* Casella(int indice) const;
    // Where a dialog adds its own controls, between the panels and `cobAccoda`.
    QVBoxLayout* AreaAggiuntiva() const { return m_aggiuntiva; }
    // The checks of the dialog's own fields, after the ranges and before the
    // fields left in error; false (after the message) when one fails.
    virtual bool ControllaAggiuntivi() { return true; }
    // The dialog's own date fields, so that a date that does not exist is told as such there too.
    virtual QList<int> DateAggiuntive() const { return {}; }
    // The message dialog with "&Ok", as every export dialog shows its texts.
    static void Messaggio(const QString& testo, bool grande = false);
    // The checks of the fields; false (after the message) when one fails.
    bool Controlla();
    // The user's choice, after Controlla().
    SelezioneEsportazione Selezione() const;
    // After a run that went through: a first extraction unloads the dialog;
    // a re-extraction sets append, empties the numbers and goes to the prefix.
    void DopoEsecuzione(bool riestrazione);

    // The run, after the checks passed.
    virtual void Esegui() = 0;

    // Runs an export with the hourglass and the progress window: a failure is
    // shown with MsgErrfrm and the dialog stays, unless `chiudiDopoErrore`
    // answers true (the run had begun writing its file: the job ends, as after
    // a run that went through); nothing selected shows "Non ci sono dati da
    // estrarre" (then "Elaborazione terminata" where the dialog's settings ask
    // for it); otherwise the closing message, then DopoEsecuzione.
    using Run = std::function<std::optional<QString>(const ContestoAzienda& contesto, Avanzamento& avanzamento,
                                                     const SelezioneEsportazione& selezione)>;
    void EseguiRun(const Run& run, const std::function<bool()>& chiudiDopoErrore = {});

private:
    void AbilTipoEstra();
    void ComOpz_Click();
    void NomeFileCambiato(const QString& nome);
    QWidget* Pannello(QGridLayout* griglia, int riga, const QString& nome);

    Impostazioni m_imp;
    QComboBox* m_tipoEstra = nullptr;
    QComboBox* m_accoda = nullptr;
    QWidget* m_estrae = nullptr;
    QWidget* m_riestrai = nullptr;
    QVBoxLayout* m_aggiuntiva = nullptr;
    QString m_nomeFile;
    QString m_nomeFileIni;
};
