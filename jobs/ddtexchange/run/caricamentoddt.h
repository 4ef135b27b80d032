#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "jobs/ddtexchange/run/riepilogocaricamento.h"
#include "jobs/ddtexchange/run/tracciatoddt.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Avanzamento;

// The state the loaded DDTs take: none, the file's, printed, invoiced.
enum class StatoCaricamento { Bianco = 0, LettoDaFile = 1, Stampato = 2, Evaso = 3 };

// The DDT import: loads a DDT exchange file into the company as new DDTs
// under local numbers.
//
// A path that is not a regular file is refused. A check pass then reads the
// whole file and refuses it, changing nothing, on the first fault, with a
// message that names the fault's line (where it has one) and the file: a missing
// or malformed "CampiAgg:" line, a line that does not end CR LF (the last
// line included: a file cut short), a line over 1 MB, a byte Windows-1252
// does not define, a record out of
// order (expense or detail before the first header, level before a detail),
// a record line without exactly its fields (one final TAB allowed), a line
// of an unknown letter that has the fields of a record (a damaged letter) or
// whose first field starts with a record letter (the TAB after it lost), a
// value that is not of its column's type or beyond its range, a DDT repeated
// in the file or without detail rows, a code missing from the masters, a
// level missing from the article's groups, a DDT of the file that an earlier
// load left in hand under its lock row. Then the load pass creates each DDT:
// the header step (new number, header row, lock row "0" and the record of
// the DDT's origin in DdtCaricati, in one transaction), expense rows
// renumbered 1..n, detail and level rows staged with RigDet = RigLiv = 1..n,
// and the commit that moves them into the live tables and deletes the lock.
// A DDT that an earlier load of the file (or of a copy) already created is
// skipped, and the skipped DDTs are named in one notice: a file loaded again
// after a stop, a kill or a failed rename is finished without duplicates. A
// file loaded to its end gets ".old" appended to its name.
//
// Unit of atomicity: one DDT, written in one transaction: the header step
// with the DDT's records (header, lock "0", expense rows, staged rows), the
// lock at "B" with the live rows deleted and at "8" with the staged rows
// copied into the live tables (each a savepoint), the staging emptied with
// the lock row deleted. Committed DDTs are complete; a DDT that fails, or a
// run killed mid-DDT, leaves nothing of it, and the file loaded again
// creates it. A stop request
// (Avanzamento::InterruzioneRichiesta) is honoured between DDTs: the check
// pass writes nothing; the load pass commits the DDT in hand and ends, the
// file keeping its name.
class CaricamentoDdt {
public:
    CaricamentoDdt(const ContestoAzienda& contesto, Avanzamento& avanzamento);

    // One file. True when it was loaded to its end (and renamed); false when
    // it was refused, failed or stopped, after the messages that say why.
    bool Elabora(const QString& percorso);
    // What the last Elabora did with its file, for the run's closing summary.
    const EsitoFileDdt& Esito() const { return m_esito; }

    // Read before each header: the state of the DDT about to be created.
    std::function<StatoCaricamento()> stato = [] { return StatoCaricamento::Bianco; };
    // Called in both passes with each header, expense, detail and level record
    // before it is checked or written: its letter and a reader of its standard
    // columns by name (the dialog shows the record in hand).
    using LetturaCampo = std::function<QVariant(const QString& colonna)>;
    std::function<void(QChar lettera, const LetturaCampo& campo)> recordInCorso;

private:
    struct Colonna {
        QString nome;  // local name; empty when the column is read and dropped
        int tipo = 8;
    };
    struct Tabella {
        const TracciatoDdt::Record* record = nullptr;
        QList<Colonna> colonne;  // standard then additional, in file order
    };
    struct Riga {
        const Tabella* tabella = nullptr;
        QVariantList valori;  // one per column
        QVariant Valore(const QString& colonna) const;
    };
    struct Ddt {
        int anno = 0;
        long numero = 0;
        QString nomeRsLock;
        long righeSpese = 0;
        long righeDett = 0;
    };

    // What the header step did with a header record.
    enum class Testata { Creata, Saltata, Fallita };

    bool Controlla(const QString& percorso);
    bool Carica(const QString& percorso);
    bool Intestazione(const QString& riga, long numeroRiga, QString& errore);
    std::optional<Riga> LeggiRecord(const QString& lettera, const QString& resto, long numeroRiga, QString& errore);
    // The record whose fields a line of an unknown letter has; nullptr for none.
    const TracciatoDdt::Record* FormaDiRecord(const QString& resto) const;
    // False, with why in `errore`, when a code the record names is missing.
    bool ControllaCodici(const Riga& riga, QString& errore);
    // False, with why in `errore`, when the level record names no level of the article's groups.
    bool ControllaLivello(const Riga& riga, QString& errore);
    Testata CreaTestata(const Riga& riga);
    void CancellaDdt(int anno, long numero);
    void MostraSaltati(const QString& percorso);
    void Inserisci(const QString& tabella, const Riga& riga, const QList<std::pair<QString, QVariant>>& chiave);
    bool Conferma();
    void Rimuovi();
    void Ripristina(bool cancella, const QString& motivo = QString());
    void Messaggio(const QString& testo);
    void Mostra(const Riga& riga) const;

    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
    QList<Tabella> m_tabelle;  // T, S, D, L
    QString m_livGruppo1, m_livGruppo2;
    std::optional<Ddt> m_ddt;
    std::optional<Transazione> m_righe;  // the DDT in hand, from its header step to its commit
    // The master lookups of the check pass that found their code, by their SQL
    // text, with an article's level groups: each code is looked up once a file.
    QHash<QString, QStringList> m_codiciTrovati;
    int m_primAnno = 0;
    long m_primMov = 0;
    int m_ultAnno = 0;
    long m_ultMov = 0;
    // The DDTs of the file that an earlier load already created: "DDT Anno
    // 2024 Numero 1 del file: già caricato come DDT Anno 2024 Numero 8".
    QStringList m_saltati;
    EsitoFileDdt m_esito;
};
