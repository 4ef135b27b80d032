#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/anagraficherifiutate.h"
#include "frame/files/esportazione.h"
#include "frame/files/movimentiinattesa.h"
#include "frame/files/rapporto.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class Avanzamento;

// The frame an export run shares with the others: the selection counted, the
// files and the marks of the exported rows, the progress, the report of what
// was left out, and the conclusion that puts the files in place with their
// marks (or, when no row was written, leaves every file as it was). The run
// writes each of its documents or movements through Registra(), whole or not
// at all.
class EsecuzioneEsportazione {
public:
    struct Impostazioni {
        QString tabella;                              // the table whose rows are marked ("MovPnTesFatt")
        QStringList chiavi;                           // its key columns
        QList<int> tipi;                              // their literal types
        QString titolo;                               // "Movimenti non trasferiti:"
        QString avvio;                                // the progress caption ("Trasferimento Movimenti")
        QString avanzamento;                          // the progress line ("Trasferimento movimenti in corso")
        QString unita = QStringLiteral("Movimenti");  // what a row is, in the summary
        QString finestra = QStringLiteral("Trasferimento Fatture");  // the progress window's title
    };

    // The ledger exports: the transit headers MovPnTesFatt by Anno and NumReg.
    static Impostazioni Movimenti();

    EsecuzioneEsportazione(const ContestoAzienda& contesto, Avanzamento& avanzamento, Impostazioni impostazioni,
                           bool riestrazione);

    // The number of rows of "Select Count(*) " + `daDove`; when there are
    // some, the progress starts with it.
    long Conta(const QString& daDove);
    FileUscita& File(const QString& nome, bool accoda) { return m_esportazione.File(nome, accoda); }
    RapportoNonTrasferiti& Rapporto() { return m_rapporto; }

    // One row of the selection handled: its lines written to `file` and, on
    // a first extraction, its mark noted; or, with a reason, left out and
    // listed as "Anno:<year> Num.Rif.<number> (<reason>)". Then the progress
    // moves on. `anagrafiche` are the master records the row needs (see
    // AttendiAnagrafiche).
    void Registra(const QVariantList& chiave, FileUscita& file, const QByteArray& linee,
                  const std::optional<QString>& motivo, const QList<QStringList>& anagrafiche = {});

    // For a run whose master file is written after its movements: from here
    // on the rows wait until Concludi(), which writes and marks each one whose
    // master records were all written and holds back, unmarked and listed,
    // each one that needs a record in Rifiutate(). The rows keep their order.
    void AttendiAnagrafiche() { m_attesa.emplace(); }
    // The master records the run could not write.
    AnagraficheRifiutate& Rifiutate() { return m_rifiutate; }

    // Puts the files in place with the marks (none, when no row was written)
    // and answers the closing message.
    QString Concludi(const std::function<void(Esportazione&)>& primaDellaConclusione);

private:
    void scrivi(const QVariantList& chiave, FileUscita& file, const QByteArray& linee,
                const std::optional<QString>& motivo);

    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
    Impostazioni m_imp;
    bool m_riestrazione;
    Esportazione m_esportazione;
    MarcheTrasferito& m_marche;
    RapportoNonTrasferiti m_rapporto;
    AnagraficheRifiutate m_rifiutate;
    std::optional<MovimentiInAttesa> m_attesa;
    QList<FileUscita*> m_fileInAttesa;
    long m_posizione = 0;
    qsizetype m_scritti = 0;
};

// A movement row whose account is missing from `PianoConti` (its
// "PianoConti.Gruppo" is Null): ErroreDato "conto GG MM CCCCCC inesistente".
class Cursore;
void ControllaConto(const Cursore& riga);
