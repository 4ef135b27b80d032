#pragma once

#include "engines/stock/datimag.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

// The effect of one movement row on the article summaries: progressives per
// warehouse, yearly costs, supplier data and price lists. Everything here runs
// inside the transaction of the row (see the posting and reversal runs) and
// raises ErroreRuntime on failure; nothing here catches, except the
// price-list update, which undoes and reports its own failure.

// Working values of the row being processed, passed between the calls that
// make up one row's effect: the row's quantity and values, and the opening
// values an opening-values movement replaces. Each row starts from zero.
struct ValoriMov {
    double gdQtaMov = 0;
    double gdValLireMov = 0;
    double gdValEuroMov = 0;
    double gdValUnitLireMov = 0;
    double gdValUnitEuroMov = 0;
    double gdQtaInizialePrec = 0;
    double gdValInizialePrec = 0;
    double gdValInizialeLirePrec = 0;
};
// The text of the read of a row's records (see AggRigaMov) and how its
// columns fall into records.
struct LetturaArticolo;

// The values of the header view that the effect of every row reads, taken
// from it once for a run of rows.
struct TestataMov {
    explicit TestataMov(const Mag::Riga& tes);
    QVariant anno;
    QDate dataReg;
    QString tipoMov;
    QString carScar;
    QString segno;
    QString prov;
    QString dest;
    QString magazzinoProv;
    QString magazzinoDest;
    QString valorizzScarico;
    QString acqVen;
    QString moneta;
    QVariant cambio;
    bool aggMedioPon = false;
    bool aggCostoUlt = false;
    bool aggMedioCar = false;
    bool qualeProgrQtaNullo = true;
    int qualeProgrQta = 0;
    // The read of a row's records, whose columns the causal chooses, built
    // for the first row that needs it and kept for the run's other rows: by
    // whether it reads the progressive (1) and the supplier's record (2).
    mutable std::array<std::shared_ptr<const LetturaArticolo>, 4> letture;
};

// One row in work: the company it belongs to, the header view (movement
// joined with its causal) and the values of it every row reads, the row view
// (row joined with its article), the kind ("D" detail, "L" level), the table
// the row really lives in, which its writes address, and the working values
// of its effect.
struct RigaInLavoro {
    const ContestoAzienda& contesto;
    const Mag::Riga& tes;
    const TestataMov& testata;
    Mag::Riga& riga;
    QString tipoRighe;
    QString tabella;
    // The rate operator of the header's currency, when the caller has read it already.
    QString operatoreMoneta = QString();
    ValoriMov valori = ValoriMov();
    // The level values of the row's progressives, found once for the row (see LivelliProg).
    mutable std::optional<Mag::Livelli> livelliProg = std::nullopt;
    bool Livello() const { return !Mag::Uguale(tipoRighe, "D"); }
    // The condition that finds this row by key in its own table.
    QString Chiave() const;
};

// The article's cost record of the movement's year as the row's lookup found
// it (`esiste` false: none yet; its values then read as zero costs) and the
// level values that lookup used.
struct RecCosti {
    bool esiste = false;
    Mag::Riga valori;
    Mag::Livelli livelli;
};

// A summary record read ahead together with the row's other records, in one
// query: `letta` false means it was not read ahead (the update reads it
// itself); else `riga` is the record, or none when there is no such record.
struct Prelettura {
    bool letta = false;
    std::optional<Mag::Riga> riga;
};

// The level values by which ArticoliProg is looked up for the row.
const Mag::Livelli& LivelliProg(const RigaInLavoro& r);
// The ArticoliFor record of the row's article and the header's supplier.
QString CondizioneFor(const RigaInLavoro& r, const Mag::Livelli& livelli, const QString& prefisso = QString());

// Applies ("A") or reverses ("D") the row. Returns 0 once done or skipped.
int AggRigaMov(const QString& psModo, RigaInLavoro& r, bool pbAggForArt, int piRitValScar, double& pdValScarLire,
               double& pdValScarEuro, bool pbAggProg, bool pbAggCosti, double& pdBaseRipart, QString& psMetodoRipart);

// The warehouse side of the row in ArticoliProg.
int AggArticoliProg(const QString& psMagazzino, bool pbInvertiCarScar, const QString& psModo, RigaInLavoro& r,
                    const RecCosti& costi, double& pdDeltaGiac, int& piDirMedio, bool pbAggForArt, int piRitValScar,
                    double& pdValScarLire, double& pdValScarEuro, const Prelettura& letta = {});

// The yearly cost record of the article variant.
void AggArticoliCosti(const QString& psModo, RigaInLavoro& r, RecCosti& costi, double pdDeltaGiac, int piDirMedio,
                      double pdBaseRipart, const QString& psMetodoRipart);

// The supplier's last purchase data of the row (posting only).
int AggArticoliFor(RigaInLavoro& r, double pdTotMov, const QString& psPercVal, const Prelettura& letta = {});

// The share of the movement's expenses that falls on one unit of a row,
// rounded to the euro price decimals.
double QuotaSpeseRiga(const QString& psRipartSpese, double pdImportoSpese, double pdTotMov, const QString& psPercVal,
                      double pdQta, double pdValTotale, double pdValUnitario);

// Writes the price derived from a unit cost into the period of a price list
// in force at `ptData` (a new period when none has started). Runs in a
// savepoint: on failure its writes are undone, "Listino non aggiornato" is
// shown, and false is returned; the row's posting goes on.
bool AggListinoDaCosto(const ContestoAzienda& contesto, const QString& psArticolo, const QString& psLivello1,
                       const QString& psLivello2, const QString& psListino, const QDate& ptData, double pdCostoEuro,
                       double pdCostoLire, const QString& psSconto, const QString& psScoSomSost,
                       const QString& psOrdineRic, const QString& psGruppoCliFor, const QString& psMastroCliFor,
                       const QString& psContoCliFor);
