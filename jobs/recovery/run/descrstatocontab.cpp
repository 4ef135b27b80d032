/*
 * Turns the phase code of a ledger job's journal row into the Italian text the recovery list
 * shows. The ledger jobs have a table each, handed on every call to one shared linear search, and
 * nothing is kept between calls. The function for other jobs holds no table: it first drops the
 * phases the ledger list must not show, then passes the code on to the invoice job's texts.
 */
#include "jobs/recovery/run/descrstatocontab.h"

#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/ledger/scdecontabfat.h"
#include "engines/posting/sccontabfat.h"
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/descrstato.h"
#include "jobs/recovery/run/fasidocumento.h"

#include <initializer_list>
#include <utility>

namespace {

using VoceStatoContab = std::pair<QString, const char*>;

// The first matching entry wins, so a code listed twice would show only its earlier text. The
// texts are read as UTF-8, so an accented letter in a table must be stored in that encoding.
QString CercaStatoContab(std::initializer_list<VoceStatoContab> tabella, const QString& stato)
{
    for (const auto& [codice, testo] : tabella)
        if (StessoCodice(stato, codice)) return QString::fromUtf8(testo);
    return QString();
}

}  // namespace

QString DescrStatoEvaContabFat(const QString& stato)
{
    return CercaStatoContab({{FasiContab::Bloccata, "Contab.: Lock iniziale della testata fattura"},
                             {FasiContab::Transito, "Contab.:  Inizio della creazione su mov di appoggio"},
                             {FasiContab::TransitoScritto, "Contab.:  Dopo della creazione su mov di appoggio"},
                             {FasiContab::Trasferimento, "Contab.:  Inizio della contab. mov di appoggio"},
                             {FasiContab::Trasferita, "Contab.:  Dopo della contab. mov di appoggio"},
                             {FasiContab::Scadenze, "Contab.:  Inizio della creazione scadenze"},
                             {FasiContab::ScadenzeScritte, "Contab.:  Dopo della creazione scadenze"}},
                            stato);
}

QString DescrStatoRipriContabFat(const QString& stato)
{
    return CercaStatoContab(
        {{FasiDeContab::Bloccata, "Ripristino da Contab.: Lock iniziale della testata fattura"},
         {FasiDeContab::Transito, "Ripristino da Contab.:  Inizio della cancellazione dei mov. di fatturazione"},
         {FasiDeContabSuite::TransitoCancellato,
          "Ripristino da Contab.:  Dopo della cancellazione dei mov. di fatturazione"},
         {FasiDeContab::Contabilita, "Ripristino da Contab.:  Inizio della decontabilizazzione"},
         {FasiDeContabSuite::Conclusa, "Ripristino da Contab.:  Fine della decontabilizzazione"}},
        stato);
}

QString DescrStatoEvaContabMovConFat(const QString& stato)
{
    return CercaStatoContab({{FasiCaricoTransito::Bloccato, "Ripristino da Contab. da archivio di transito"}}, stato);
}

QString DescrStatoFatContab(const QString& stato)
{
    // Tested before the lookup below, which holds the invoice job's own texts and would answer
    // with whatever it has for these phases.
    for (const QString& assente :
         {FasiGestione::Duplicazione, FasiFattura::Provvigioni, FasiGestione::DettagliDuplicazione})
        if (StessoCodice(stato, assente)) return QString();
    return DescrStatoFat(stato);
}
