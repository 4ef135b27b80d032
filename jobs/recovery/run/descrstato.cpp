/*
 * Turns the phase codes stored with a job into the Italian texts shown to the user. There is one
 * function for each kind of job, each with its own table of codes, and they all search through
 * ProprioStato, directly or by way of CercaStato. The kind of job must be known beforehand,
 * because the same code can have different texts in different tables. A code that no table entry
 * matches gives an empty string and no error.
 */
#include "jobs/recovery/run/descrstato.h"

#include "engines/docupdate/aggiornamentobolla.h"
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/appoggiodocumento.h"
#include "engines/stock/fasimovimento.h"
#include "jobs/recovery/run/fasidocumento.h"

#include <initializer_list>
#include <optional>
#include <utility>

namespace {

using VoceStato = std::pair<QString, const char*>;

// The text of the entry the code matches; nothing when it matches none.
std::optional<QString> ProprioStato(std::initializer_list<VoceStato> tabella, const QString& stato)
{
    // The stored code is trimmed and compared without regard to case, so " a " matches an entry
    // "A"; the entry's own code is not trimmed and must carry no blanks. The first match wins, so
    // a second entry with an equal code would never be reached.
    for (const VoceStato& voce : tabella)
        if (stato.trimmed().compare(voce.first, Qt::CaseInsensitive) == 0) return QString::fromUtf8(voce.second);
    return std::nullopt;
}

// For tables with nothing to fall back on: here "not found" and "found with an empty text" both
// become an empty string. DescrStatoDdt needs to tell them apart and so calls ProprioStato itself.
QString CercaStato(std::initializer_list<VoceStato> tabella, const QString& stato)
{
    return ProprioStato(tabella, stato).value_or(QString());
}

}  // namespace

QString DescrStatoFat(const QString& stato)
{
    // An invoice job passes through phases defined by several engines (printing, editing, staging,
    // updating), so their codes are gathered in one table. Codes from different groups must stay
    // distinct, or the earlier entry would hide the later one. DescrStatoDdt falls back on this
    // table, so a text changed here changes for DDT jobs too, unless they have their own.
    return CercaStato({{FasiStampa::Inizio, "Lock iniziale della testata per inizio stampa"},
                       {FasiStampa::Stampa, "Inizio della stampa del documento"},
                       {FasiBolla::Righe, "Inizio della creazione dei dettagli di Appoggio"},
                       {FasiBolla::Registrazione, "Inizio dell'aggiornamento dei dettagli "},
                       {FasiGestione::Bloccato, "Lock iniziale della testata"},
                       {FasiStampa::TogliStampato, "Tolgo il flag di stampato nella testata"},
                       {FasiGestione::Duplicazione, "Creazione testata per duplicazione"},
                       {FasiGestione::Dettagli, "Gestione dettagli"},
                       {FasiGestione::Provenienza, "Dettagli doc. prov. in Disaggiornamento"},
                       {FasiAppoggio::Trasferimento, "Dettagli in Aggiornamento"},
                       {FasiFattura::MovimentiDdt, "Movimenti collegati in Aggiornamento"},
                       {FasiFattura::Provvigioni, "Creazione delle provvigioni agenti"},
                       {FasiGestione::Spese, "Inizio gestione spese"},
                       {FasiGestione::CancellazioneTestata, "Disaggiornamento per Cancellazione Testata Doc."},
                       {FasiGestione::Appoggio, "Cambio testata per Ricalcolo Prezzi: copio dati in file appoggio"},
                       {FasiGestione::DettagliRicalcolo, "Gestione dettagli dopo Cambio testata per Ricalcolo Prezzi"},
                       {FasiGestione::DettagliDuplicazione, "Gestione dettagli durante duplicazione"},
                       {FasiAppoggio::Cancellazione,
                        "Cancellazione dei dettagli prima di aggiornare con quelli nel file di appoggio"}},
                      stato);
}

QString DescrStatoRipFat(const QString& stato)
{
    // FasiFattura::MovimentiDdt is also in the table of DescrStatoFat with another text: the same
    // code reads as an update there and as part of a restore here. A caller that picks the wrong
    // function gets a plausible but wrong text.
    return CercaStato({{FasiRipristinoStampa::Bloccato, "Ripristino: Lock iniziale della testata"},
                       {FasiFattura::MovimentiDdt, "Ripristino: Aggiornamento dei movimenti collegati"},
                       {FasiRipristinoStampa::Movimenti, "Ripristino: Inizio della cancellazione mov. di magazzino"},
                       {FasiRipristinoStampa::Provvigioni, "Cancellazione delle provvigioni agenti"},
                       {FasiRipristinoStampa::Testata, "Ripristino: Aggiornamento testata"}},
                      stato);
}

QString DescrStatoEvaDdt(const QString& stato)
{
    // Just the two locking phases have a text; a run in any other phase gets an empty string from
    // here.
    return CercaStato({{FasiEvasione::DdtBloccato, "Evasione Ddt. Blocco DDT per inizio evasione."},
                       {FasiEvasione::FatturaBloccata, "Evasione Ddt. Blocco FATTURA per evasione Ddt."}},
                      stato);
}

// A DDT job has the invoice job's phases but for the texts of its lock and
// printed mark, and for the commissions, a phase it does not have.
QString DescrStatoDdt(const QString& stato)
{
    // The empty text for the commissions is a match, not a gap: it returns an engaged optional, so
    // value_or keeps "" and the invoice text is not used. FasiFattura::MovimentiDdt, absent here,
    // gives nullopt and so takes "Movimenti collegati in Aggiornamento" from DescrStatoFat.
    return ProprioStato({{FasiStampa::Inizio, "Lock  iniziale della testata del DDT"},
                         {FasiGestione::Bloccato, "Lock  iniziale della testata del DDT"},
                         {FasiStampa::TogliStampato, "Tolgo il flag di stampato nella testata del Ddt."},
                         {FasiFattura::Provvigioni, ""}},
                        stato)
        .value_or(DescrStatoFat(stato));
}

QString DescrStatoRipDdt(const QString& stato)
{
    // Unlike DescrStatoDdt, this does not fall back on the invoice table: the linked movements and
    // commissions phases of DescrStatoRipFat give an empty string here.
    return CercaStato({{FasiRipristinoStampa::Bloccato, "Ripristino: Lock iniziale della testata del DDT"},
                       {FasiRipristinoStampa::Movimenti, "Ripristino: Inizio della cancellazione mov. di magazzino"},
                       {FasiRipristinoStampa::Testata, "Ripristino: Aggiornamento testata DDT"}},
                      stato);
}

QString DescrStatoMov(const QString& stato)
{
    // Covers both the phases of the movement engine and those of movement editing, so the two
    // groups of codes must not overlap. A new phase in either group needs an entry here, or its
    // jobs are described by an empty text.
    return CercaStato(
        {{FasiMovimento::Bloccato, "Creazione file d'appoggio"},
         {FasiMovimento::Copiato, "Gestione dettagli"},
         {FasiMovimento::Storno, "Dettagli in Disaggiornamento"},
         {FasiMovimento::Registrazione, "Dettagli in Aggiornamento"},
         {FasiGestioneMovimento::CambioTestataStorno, "Cambio testata: Dettagli in disaggiornamento"},
         {FasiGestioneMovimento::CambioTestataRegistrazione, "Cambio testata generico: Dettagli in Aggiornamento"},
         {FasiGestioneMovimento::CancellazioneTestata, "Disaggiornamento per Cancellazione Testata movimenti"},
         {FasiGestioneMovimento::TestataCollegato, "Creazione Testata Movimento collegato di trasformazione"},
         {FasiGestioneMovimento::DettagliCollegato, "Creazione Dettagli Movimento collegato di trasformazione"},
         {FasiGestioneMovimento::RicalcoloStorno, "Cambio testata per Ricalcolo Prezzi: Dettagli in disaggiornamento"},
         {FasiMovimento::Copia, "Cambio testata per Ricalcolo Prezzi: copio dati in file appoggio"},
         {FasiMovimento::CopiatoSerie, "Gestione dettagli dopo Cambio testata per Ricalcolo Prezzi"},
         {FasiMovimento::Cancellazione,
          "Cancellazione dei dettagli prima di aggiornare con quelli nel file di appoggio"}},
        stato);
}
