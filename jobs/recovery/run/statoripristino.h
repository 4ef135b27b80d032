#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"
#include "frame/locks/giornale.h"
#include "frame/locks/lavorivivi.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Avanzamento;
class RecDat;

// Which recovery dialog a run belongs to: the readers, the decision tables
// and the tables of the steps differ between them.
enum class DialogoRipristino { Fatture, Ddt, Contabilita };

// One row of a recovery list: the parent journal row and the first of its
// children, as the list walk read them.
struct RigaGiornale {
    VoceGiornale padre{};
    std::optional<VoceGiornale> figlio = std::nullopt;  // none when the parent has no child row
    bool orfano = false;                                // DDT list: the parent row names a parent lock that is gone
    long posizione = 0;                                 // 0-based position of its first record in the list query
    VitaLavoro vita = VitaLavoro::Ferma;                // whether another program runs the job (its row or child)
};

// The working state of one run of a recovery dialog, shared by the
// dispatcher, the readers and every step. The dialog owns one for its life;
// PreparaCorsa (eseguipasso.h) resets it at the start of every run. Names
// follow the dialogs' contract, so that each step reads them as its own.
class StatoRipristino {
public:
    StatoRipristino(DialogoRipristino scelto, const ContestoAzienda& azienda, Avanzamento& finestra, RecDat& gestRs);

    // What the run works on and reports through.
    const DialogoRipristino dialogo;
    const ContestoAzienda contesto;
    Avanzamento& avanzamento;        // the program's progress window; the dispatcher closes it after a step
    RecDat& mgGestRs;                // the dialog's own recordset manager (the list, and reads of the steps)
    FamigliaDocumento famiglia;      // the tables of the dialog's document family
    QString msLottiCausaliNoMovCar;  // the comma-ended causal list read when the dialog loaded

    // The selected row, as read when the run started: steps never read the list.
    RigaGiornale riga;

    bool mbInElab = false;  // a step started working: the error path closes the progress window
    int miEsitoPasso = 0;   // 1: the step stopped before changing anything
    QString msGestione;
    QString msStatoDoc;
    QString msStatoMov;
    int miAnnoDoc = 0;
    long mlNumDoc = 0;

    // Invoice dialog: the header (FatTest with FattDocumenti and Monete) opened
    // in ggGestRs() under msRsTestata; the flags read from it, all false when
    // the invoice is gone (testataPresente then false).
    QString msRsTestata;
    bool mbRiepilogativa = false;
    bool mbRagDdtAccum = false;
    bool testataPresente = false;

    // Lock recordsets in ggGestRs(), opened at most once per run by the readers (letturelock.h).
    QString msRsLockDoc;
    QString msRsLockMov;
    QString msRsLockMovRie;
    int miAnnoRiga = 0;
    long mlNumRiga = 0;
    bool mbDueMovimenti = false;

    // The run is of the invoice dialog.
    bool Fattura() const;

    // The year and number of the selected row's child lock (0 when it has none).
    int AnnoFiglio() const;
    long NumeroFiglio() const;

    // A question in the recovery layout (width 80, margin 600, font 12,
    // default button 1): the 1-based button pressed.
    int Domanda(const QString& testo, const QStringList& pulsanti) const;
    // "&Esegui" / "&Annulla": true on "&Esegui".
    bool Conferma(const QString& testo) const;
    // A notice with the one button "&Ok" (default font size).
    void Avviso(const QString& testo) const;
    // Opens the progress window of a step under `titolo`, without a known end.
    void ApriAvanzamento(const QString& titolo) const;
};
