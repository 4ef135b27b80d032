#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/locks/giornale.h"

#include <QString>
#include <functional>
#include <optional>

class RecDat;

// The job the user chose in a recovery dialog, for the steps that finish or
// undo a print update or a restore from print.
struct LavoroStampa {
    ContestoAzienda contesto;
    bool fattura = true;                      // invoice dialog; false: DDT dialog
    VoceGiornale documento;                   // the document's journal row as listed
    std::optional<VoceGiornale> movimento;    // its first child row as listed; none when it has no child
    // Invoice dialog: the header recordset of ggGestRs() (FatTest joined with
    // its document type and currency) and what the dispatcher read from it.
    QString rsTestata;
    bool riepilogativa = false;
    bool ragDdtAccum = false;
    // Undoes one stock movement of a restore (the stock-movement undo of the
    // recovery): the movement's key, the open child-lock list standing on its
    // row (left open); returns the errors counted, their lines in `errori`.
    std::function<int(int anno, long numero, QString& rsLock, QString& errori)> ripriMovimento;
};

// The steps that finish or undo an interrupted print update (document
// phases "5", "1", "2", "3", "C", "E", "F") and an interrupted restore from
// print (phases "0", "C", "1", "G", "4") in both recovery dialogs. A step
// that stops before changing anything sets Esito() to 1; a step that stops
// after an engine reported errors keeps the locks and leaves Esito() at 0,
// so that the job is listed again with the phase reached. Run-time errors
// raise ErroreRuntime to the dispatcher, the locks keeping the last phase
// written. The lock rows are read once per run, through ggGestRs().
class RipresaStampa {
public:
    explicit RipresaStampa(LavoroStampa lavoro);
    ~RipresaStampa();

    int Esito() const { return m_esito; }

    // Print update.
    void RiprDocInizStampa(bool chiedi);
    void RiprDocStampa(bool chiedi);
    void RiprDocCreaMovAppo(bool chiedi);
    void RiprDocAggMovApp(bool chiedi);
    void RiprDocAggMovColl(bool chiedi);
    void RiprDocCreaProvv(bool chiedi);
    void RiprDocCreaProvvFine(bool chiedi);

    // Restore from print.
    void RiprRiprDocLock(bool chiedi);
    void RiprRiprDocDelMov(bool chiedi);
    void RiprRiprDocCancProv(bool chiedi);
    void RiprRiprDocAggTest(bool chiedi);

private:
    bool Chiedi(bool chiedi, const QString& domanda);
    void Avvisa(const QString& testo);
    bool Ferma();
    QString Documento() const;  // "della Fattura" / "del DDT"
    QString Tabella() const;    // FatTest / DdtTest

    // The readers of the journal: each opens its recordset once per run and
    // shows its notice when it finds no row.
    bool LeggiLockDoc(const QString& gestione);
    bool LeggiLockMov(const QString& gestione);
    bool LeggiLockFigli(const QString& gestione);

    // The movement phase an undo acts on: the journal's phase of the listed child, as listed when the row is gone.
    QString FaseMovimento() const;
    // The phase of the movement lock row that LeggiLockMov opened.
    QString FaseLockMov() const;
    void AvanzaDoc(const QString& fase);
    QString ApriRighe();
    // Invoice header printed, leftover child locks released, document lock released.
    void Concludi();
    void SbloccaFigli();
    void AggiornaStato(const QString& set, const QString& condizione = QString());

    void DelMovRiep(const QString& lista, int ripresa);
    void AnnullaRipristino(bool chiedi);

    LavoroStampa m_lavoro;
    const ContestoAzienda& m_contesto;
    RecDat& m_rs;
    int m_esito = 0;
    QString m_rsLockDoc;
    QString m_rsLockMov;
    QString m_rsLockFigli;
    bool m_dueMovimenti = false;
    bool m_figliLetti = false;
    std::optional<QString> m_faseMovimento;  // set by a step for the undo it hands on to
};
