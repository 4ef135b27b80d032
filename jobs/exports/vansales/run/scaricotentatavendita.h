#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/erroredato.h"
#include "frame/files/esportazione.h"
#include "frame/files/rapporto.h"
#include "frame/files/rigadelimitata.h"
#include "jobs/exports/vansales/run/codicitentatavendita.h"
#include "jobs/exports/vansales/run/selezionetentatavendita.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Avanzamento;
class Cursore;

// The master data of the company for one van-sales agent, written into the
// chosen folder as tab-separated files named after the table with the agent
// code as extension: customers (ANACLI), articles (ANAPRO), prices (ARTLIS)
// and code tables (SIATAB), each only when ticked and when every earlier
// download succeeded. Open items (PARAPE) are offered but write nothing.
//
// Unit of atomicity: the set of files of a run. Each file is written beside
// its target; only when every download of the run is done are the files
// renamed over their targets, so a failing download leaves every previous
// file as it was.
// The closing message, after "Elaborazione terminata", names each file
// written with its lines, and each ticked table that wrote no file and why
// (nothing to write, or not reached after an earlier table had nothing). A
// line whose value cannot be written in Windows-1252 is left out and listed
// after them.
class ScaricoTentataVendita {
public:
    ScaricoTentataVendita(ContestoAzienda contesto, QString listinoPrincipale, Avanzamento& avanzamento);

    // The checks of the selection, then the downloads; every message through
    // the message service. True when the run got to its end without a
    // run-time error ("Elaborazione terminata" shown).
    bool Esegui(const SelezioneTentataVendita& selezione);

    // The downloads, each true when its step succeeded; a run-time error
    // (database, file) is raised as ErroreRuntime. Each writes its file
    // beside the target; Esegui puts the files of the run in place together.
    bool ScaricoClienti();
    bool ScaricoArticoli();
    bool ScaricoListini();
    bool ScaricoPartite();
    bool ScaricoSiaTab();

    const CodiciTentataVendita& Codici() const { return m_codici; }
    const RapportoNonTrasferiti& Rapporto() const { return m_rapporto; }

private:
    bool controlla(const SelezioneTentataVendita& selezione) const;
    QString nomeFile(const QString& tabella) const;
    // The run's file of `tabella`, written beside its target until the run ends.
    FileUscita& fileScarico(const QString& tabella);
    // One line into a file of the run, counted for the closing message.
    void scriviRiga(FileUscita& file, const QByteArray& linea);
    // The lines after "Elaborazione terminata": the files written, then the
    // ticked tables without a file, each with its reason.
    QString riepilogo(const QStringList& senzaFile) const;
    // Walks the `numero` rows of `sql` with the progress window; `riga` gives
    // each row's line (empty: nothing to write) and adds its codes, reading
    // the row's columns by the indexes of `colonne`, found once for the query.
    void scorri(const QString& sql, const QStringList& colonne, long numero, const QString& testo,
                const QString& testoInCorso, FileUscita* file,
                const std::function<QByteArray(const Cursore&, const QList<int>&)>& riga);
    // The tab-separated line that `campi` fills; empty, with the line `voce()`
    // names listed among the lines not downloaded, when one of its values
    // cannot be written. The name is made only then.
    template <typename Voce, typename Campi>
    QByteArray linea(const Voce& voce, const Campi& campi)
    {
        m_riga.Reimposta();
        try {
            campi(m_riga);
            return m_riga.Chiudi(Chiusura::SenzaSeparatore);
        } catch (const ErroreDato& errore) {
            m_rapporto.Aggiungi(voce(), errore.Motivo());
            return QByteArray();
        }
    }
    long conta(const QString& sqlConta) const;
    // The customers (of the agent, or all) and the articles read into the
    // code collections, each row also giving its file line when `file` is
    // set; `numero` is how many rows there are.
    long contaClienti(bool soloAgente) const;
    void leggiClienti(bool soloAgente, long numero, FileUscita* file);
    long contaArticoli() const;
    void leggiArticoli(long numero, FileUscita* file);
    QString condizioneClienti(bool soloAgente) const;
    void scriviCodDescr(FileUscita& file, const CodiciDiUnTipo& codici, const QString& gruppo);

    ContestoAzienda m_contesto;
    QString m_listinoPrincipale;
    Avanzamento& m_avanzamento;
    SelezioneTentataVendita m_selezione;
    QString m_agente;
    QString m_cartella;
    CodiciTentataVendita m_codici;
    RapportoNonTrasferiti m_rapporto{QStringLiteral("Righe non scaricate:")};
    // The builder of every line, its buffer kept from line to line.
    RigaDelimitata m_riga{FormatoDelimitato{.separatore = '\t'}};
    std::optional<Esportazione> m_esportazione;
    QHash<QString, long> m_righe;  // lines written, by file
};
