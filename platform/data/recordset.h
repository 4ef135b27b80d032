#pragma once

#include "platform/data/dbazienda.h"
#include "platform/data/mappacolonne.h"
#include "platform/data/scritturarinviata.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class Connessione;
class Cursore;

// One open query: its rows (read in full when it opens, so that the count,
// the position and moving back are known at once), the current position and
// the pending change of the current or of a new row. Changes go back to the
// tables that own the columns, one statement per table, keyed by that
// table's key as the row holds it.
//
// A forward-only recordset (`soloAvanti`) holds the current row alone: each
// MoveNext reads the next one from the database (see Cursore), so a walk over
// any number of rows takes the memory of one. It stands on the first row when
// it opens; MoveFirst there does nothing; moving back or to the end, finding,
// counting and asking the position raise 3251. Updatable, it writes each
// change at its Update as the scrollable one does, and keeps of what it wrote
// only the last row, for GoLastModified: a row it adds is not held.
class Recordset {
public:
    Recordset(std::weak_ptr<Connessione> connessione, const QString& sql, bool aggiornabile, bool soloAvanti = false);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    // Rows [da, a) of `origine`, with its columns, read-only, standing on the first.
    Recordset(const Recordset& origine, qsizetype da, qsizetype a);

    bool NoRecords() const { return m_soloAvanti ? m_vuoto : m_righe.empty(); }
    bool Eof() const { return m_righe.empty() || m_pos >= qsizetype(m_righe.size()); }
    bool Bof() const { return m_soloAvanti ? m_vuoto && m_righe.empty() : m_righe.empty() || m_pos < 0; }
    long RecordCount() const;
    long AbsolutePosition() const;

    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    bool FindFirst(const QString& criterio);

    // The value of the column in the current row (of the pending change, while
    // one is open); Null as an invalid QVariant. `presente` tells whether the
    // result has the column at all.
    QVariant Valore(const QString& colonna, bool& presente);
    QVariant ValoreDi(int indice);
    QList<CampoTabella> Campi() const;
    const MappaColonne& Mappa() const { return *m_mappa; }
    const std::weak_ptr<Connessione>& ConnessioneRs() const { return m_connessione; }
    bool ModificaAperta() const { return m_modifica != Nessuna; }

    void Edit();
    void AddNew();
    void SetValue(const QString& colonna, const QVariant& valore);
    void ImpostaDi(int indice, const QVariant& valore);
    void Update();
    // The change of an Edit or the row of an AddNew, kept in the recordset
    // as Update keeps it, but not written: the caller runs it later
    // (EseguiScrittureRinviate).
    QList<ScritturaRinviata> UpdateRinviato();
    void CancelUpdate() { m_modifica = Nessuna; }
    void GoLastModified();
    void Delete();

private:
    enum Modifica { Nessuna, InModifica, Nuova };
    struct Riga {
        QList<QVariant> valori;
        bool daRileggere = false;  // added with only some columns: the table's defaults are read on first use
    };

    int Indice(const QString& colonna) const { return m_mappa->Indice(colonna); }
    std::shared_ptr<Connessione> Connessa() const;
    Riga& Corrente();
    void Abbandona();
    void Rileggi(Riga& riga);
    // The statements' worth of the pending Edit, one per table it changes.
    QList<ScritturaRinviata> Scritture();
    void ScriviModifica();
    void ScriviNuova();
    // The insert of the pending AddNew: its changed columns and their values.
    ScritturaRinviata Inserimento() const;
    // The row of the pending AddNew added to those held, as once written.
    void TieniNuova();
    // The key values, in the table's key order, of the table read through `origine`; throws when incomplete.
    QList<QVariant> Chiave(int origine, const QList<QVariant>& valori) const;
    void RichiediAggiornabile() const;
    // Raises 3251 for an operation a forward-only recordset does not have.
    void RichiediScorrevole(const char* operazione) const;
    // The row the cursor stands on, in place of the one held; none past the last.
    void LeggiCorrente();
    // Records the row just written as the last one, for GoLastModified.
    void Scritta(Riga riga, bool corrente);

    std::weak_ptr<Connessione> m_connessione;
    Dialetto m_dialetto;
    bool m_aggiornabile;
    std::shared_ptr<const MappaColonne> m_mappa;
    std::vector<Riga> m_righe;  // forward-only: the current row alone, none past the last
    bool m_soloAvanti = false;
    std::unique_ptr<Cursore> m_cursore;  // forward-only: open until the last row is read
    bool m_vuoto = false;                // forward-only: the query gave no row
    bool m_sulPrimo = true;              // forward-only: no MoveNext yet
    qsizetype m_pos = 0;
    bool m_sulCancellato = false;
    qsizetype m_ultimaModificata = -1;  // forward-only: 0 while the last row written is held in m_ultimaScritta
    Riga m_ultimaScritta;               // forward-only and updatable: the last row written
    bool m_ultimaECorrente = false;     // forward-only: the last row written is the current one

    Modifica m_modifica = Nessuna;
    QList<QVariant> m_buffer;      // the row as the program sees it during the change
    QList<QVariant> m_daScrivere;  // the values to bind, for the columns changed
    QList<bool> m_cambiata;
};
