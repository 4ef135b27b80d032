#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"
#include "frame/db/transazione.h"
#include "jobs/repricing/run/cercaprezzoart.h"
#include "jobs/repricing/run/letturaanagrafiche.h"
#include "jobs/repricing/run/scontiriga.h"
#include "jobs/repricing/run/selezionericalcolo.h"
#include "platform/data/recdat.h"
#include "platform/data/scritturarinviata.h"

class scCalcPiedeFat;

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Avanzamento;

// The price recalculation of unprinted DDTs (kind "3") and invoices: every
// selected article row gets a new unit price from the document's price list
// (a valid promotion first, else the latest list price), its four discounts
// and their cascade anew, and its value in the document currency, in lire and
// in euro; a main row takes its totals from its level rows; each document
// gets its price list (and an empty shipping address) in the header before
// its rows and its footer totals after them.
//
// Unit of atomicity: the document. Its price list, its rows and its totals
// are written in one transaction, committed when the document is done; a
// failure, or the program closing, rolls back the document in progress and
// leaves the documents before it done. A row whose step fails is left as it
// was; the level rows of a main row and the main row, summed from them after
// the last, are written together (a savepoint): a failure of the main row
// leaves them all as they were.
//
// Messages go through the message service; progress through Avanzamento,
// once per record, with the document and row in Posizione().
class RicalcoloPrezzi {
public:
    enum class Esito { Terminata, Errore, Interrotta };

    // Where the run is: the family caption ("DDT", "Fatture"), the document and the row.
    struct Posizione {
        QString famiglia;
        int anno = 0;
        long numRif = 0;
        long rigDet = 0;
    };

    // The work boxes of the discount step: article, customer, quantity, table
    // and total discount texts, and the unit price as text.
    struct Caselle {
        QString s510{}, s520{}, s530{}, s540{}, s550{}, s560{};
    };

    explicit RicalcoloPrezzi(const ContestoAzienda& contesto);
    ~RicalcoloPrezzi();

    // The zone discount of a zone code in the company currency and in lire;
    // empty or missing read as 0. By default read from the table Zone.
    using LetturaZona = std::function<void(const QString& zona, double& sconto, double& scontoLire)>;
    void ImpostaLetturaZona(LetturaZona lettura) { m_letturaZona = std::move(lettura); }

    // Runs the passes that the selection asks for and shows "Elaborazione
    // terminata"; an error is shown with MsgErrfrm and ends the run.
    Esito Esegui(const SelezioneRicalcolo& selezione, Avanzamento& avanzamento);

    const Posizione& PosizioneCorrente() const { return m_posizione; }
    const Caselle& CaselleSconto() const { return caselle; }

    // The steps of one row and one document, on the current record of the selection.
    bool CercaPrezzo();
    bool LeggiSconti();
    bool CalcDaUnitario();
    bool aggRigaPrinc(int piAnno, long plNumRif, long plRigLiv);
    bool AggPiede();
    bool AggListino();

private:
    // Reading and writing the current record by qualified name.
    QVariant Val(const QString& colonna) const;
    QVariant ValNull(const QString& colonna) const;
    QString Testo(const QString& colonna) const { return Val(colonna).toString(); }
    void Scrivi(const QString& colonna, const QVariant& valore);
    // The detail row's columns of a level record wait for its main row's
    // update, which writes them with the totals: one statement on one table
    // instead of two. Elsewhere they are written at once.
    void ScriviDettaglio(const QString& colonna, const QVariant& valore);
    QVariant ValDettaglio(const QString& colonna) const;
    QString T(const char* suffisso) const { return m_famiglia.Testata + QLatin1String(suffisso); }
    QString D(const char* suffisso) const { return m_famiglia.Dettagli + QLatin1String(suffisso); }
    QString L(const char* suffisso) const { return m_famiglia.Livelli + QLatin1String(suffisso); }

    void LeggiListinoPrincipale();
    // What the price search of the current record asks, in the list given.
    RichiestaPrezzo RichiestaDellaRiga(const QString& listino, const QString& listinoIvato) const;
    // Whether the current record's document has a list of its own (else it takes the main list).
    bool ListinoDelDocumento() const;
    // The discount keys and the quantity of the current record, as its discount step reads them.
    ChiaviSconto ChiaviDellaRiga() const;
    double QuantitaDellaRiga() const;
    // Reads at once, on a server, the master answers the records of the page just opened will ask for.
    void PreparaPagina(const QList<std::pair<int16_t, int32_t>>& documenti);
    bool Passata(const FamigliaDocumento& famiglia, const QString& tipo, const QString& nessunRecord,
                 const QString& caption, Avanzamento& avanzamento);
    void Documento(Avanzamento& avanzamento, long& posizione);
    void Record(Avanzamento& avanzamento, long posizione, std::optional<Transazione>& gruppo);
    // The price, discounts and value of the current record, written; false when a step failed and it was left.
    bool PrezzaRecord(bool livello);
    // The change of the current record: written at once on SQLite, where a
    // statement costs no round trip; on a server kept with the document's
    // other row changes, written together before anything reads them.
    void AggiornaRecord();
    // Writes the row changes kept from position `da` on.
    void ScriviRigheInSospeso(qsizetype da = 0);
    // On a server, writes the header's list and the rows of the document before its footer is calculated.
    void ScriviDocumento();
    // On a server, writes the level rows of the group in hand with their main row, the last changes kept.
    void ScriviGruppo();
    // The sums of ValTotale and Qta of the level rows of a main row, with
    // the changes of the group in hand not yet written.
    void SommaLivelli(int anno, long numRif, long rigLiv, double& valore, double& quantita);
    // Whether the next record belongs to another row, or is none, or no level record.
    bool UltimoDelGruppo();
    bool RigaDaRicalcolare();
    bool RecordDiLivello() const;
    void ConvertiInLireEdEuro(double valore, double& lire, double& euro) const;
    void LeggiScontiRiga(const ChiaviSconto& chiavi, double quantita, const QString& scontoCli);
    void ImpostaScontoArt();
    void ApplicaScontoTab(const ChiaviSconto& chiavi, bool senzaScontoQta);
    QString PrezzoInCasella(double prezzo, bool zeroIntero) const;

    ContestoAzienda m_contesto;
    LetturaZona m_letturaZona;
    SelezioneRicalcolo m_selezione;
    FamigliaDocumento m_famiglia;
    Posizione m_posizione;
    RecDat m_rec;
    std::unique_ptr<LetturaAnagrafiche> m_lettura;
    // The footer calculator of the pass in hand: it reads the stamp-duty
    // table and its settings once, and on a server the header and expense
    // rows of a page of documents at once. Dropped when the pass ends.
    std::unique_ptr<scCalcPiedeFat> m_piede;
    QString m_rs;
    bool m_fine = false;  // the program is closing: the document in progress is rolled back

    QString m_scoZona;
    bool m_gesTaglie = false;
    QString m_listinoPrinc, m_ivatoPrinc, m_scontoPrinc, m_scoSomSostPrinc;
    QString m_listino, m_listinoIvato, m_listinoSconto, m_listinoScoSomSost;

    // The row being priced.
    QString m_articolo, m_moneta, m_settore;
    int m_numDecGest = 2;
    double m_valUnitario = 0;
    QString m_tipoPrezzo;
    QString m_scontoListino;
    // The first search's answer, which the discount step reuses for the same row.
    std::optional<PrezzoTrovato> m_ricerca;
    QString m_sostQta;
    double m_prezzoQta = 0;
    QString m_scontoQta;
    Caselle caselle;
    double m_valTotale = 0, m_valLire = 0, m_valEuro = 0;

    // A level record is being priced: its detail columns wait in m_dettaglioInSospeso.
    bool m_livelloInCorso = false;
    QList<std::pair<QString, QVariant>> m_dettaglioInSospeso;
    // The level rows of the main row in hand: whether one was written, and
    // the detail columns of the last one written, which the main row takes.
    bool m_gruppoScritto = false;
    QList<std::pair<QString, QVariant>> m_dettaglioGruppo;

    // On a server: the row changes of the document in hand not yet written,
    // and where those of the main row being priced begin.
    bool m_righeRinviate = false;
    QList<ScritturaRinviata> m_righeInSospeso;
    QList<ScritturaRinviata> m_listinoInSospeso;  // the header's list and shipping address
    bool m_gruppoAperto = false;                  // a main row's level rows are being priced
    qsizetype m_inizioGruppo = 0;
    qsizetype m_inizioPrincipale = 0;

    // The zero-rows option decides once per article row, from its value before the run.
    QString m_rigaDecisa;
    bool m_rigaDaRicalcolare = true;
};
