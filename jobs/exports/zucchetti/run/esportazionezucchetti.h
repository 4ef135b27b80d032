#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/selezioneesportazione.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class Avanzamento;
class Esportazione;

// What a Zucchetti run needs beyond the movement selection.
struct ImpostazioniZucchetti {
    enum class Formato {
        Record200,   // IM<id>.D: sections of 200-character records with their counts
        AgoInfinity  // AGO<id>.TXT: 300-character records
    };
    Formato formato = Formato::Record200;
    // Every customer account, or only the customers of the selected invoices.
    bool tuttiClienti = false;
    qint64 numeroSpedizione = 0;
    QDate dataSpedizione;
    QString appReg;  // AGO Infinity: the registered application code
    // The menu database holding `Comuni`: a file, or an ODBC source whose
    // towns are the schema "Velmenu" of the company's server.
    QString pathDbMenu;
    QString pwdDbMenu;  // ";pwd=..." or empty
};

// The Zucchetti ledger exports: one file without line ends holding the
// header, the customer records, the invoice records, the payment records and
// the trailer, built in three steps (customers, invoices, payments) in that
// order. The sections are written ahead to temporary files; the output file
// is put in place only when all three succeeded.
//
// A record the layout cannot carry (an over-long code or amount, a character
// outside Windows-1252, an account missing from PianoConti, a negative amount
// where the field has no sign, an invoice without taxable rows) leaves its
// movement (or its customer, with the movements that need it) out of the
// file, unmarked and listed under "Movimenti non trasferiti:". Selected
// movements that no step exports are listed too.
//
// With `SelezioneEsportazione::accoda` the run's batch (header to trailer)
// follows the batches already in the file; otherwise it replaces them. A
// run that writes no movement creates or replaces no file.
//
// Unit of atomicity: the run. The file replaces its target whole; a first
// extraction then marks `MovPnTesFatt.Trasferito` on exactly the movements
// in the file, in one transaction committed after the rename. Killed before
// the rename: the old file and no mark; between the rename and the commit:
// the new file and no mark.
class EsportazioneZucchetti {
public:
    EsportazioneZucchetti(const ContestoAzienda& contesto, Avanzamento& avanzamento);

    // Nothing selected (no customer or no invoice): no file touched, nothing
    // answered. Otherwise the closing message. Raises ErroreRuntime on a
    // shipment number the header cannot hold and on failures of the database
    // or the file (the old file intact, nothing marked).
    std::optional<QString> Esegui(const SelezioneEsportazione& selezione, const ImpostazioniZucchetti& impostazioni);

    // The message for a shipment number the layout cannot hold; nothing when it fits.
    static std::optional<QString> ControllaSpedizione(ImpostazioniZucchetti::Formato formato, qint64 numero);

    // True once the last Esegui() began writing the output file (every step
    // had succeeded): a failure from there on is a failure of the file.
    bool ScritturaIniziata() const { return m_scritturaIniziata; }

    std::function<void(Esportazione&)> primaDellaConclusione;

private:
    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
    bool m_scritturaIniziata = false;
};
