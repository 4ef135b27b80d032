#pragma once

#include "platform/util/currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class AnagraficheTrasferimento;
class RecDat;
struct ContestoAzienda;

// The arguments of ContabMovPn, in their order, with their names. Flags are
// -1 on and 0 off: pbRinumera and pbCreaScad count only when exactly -1;
// pbForzaScad counts when not 0, except for taking bank and RagRB from the
// counterpart's account, which needs exactly -1; the others when not 0.
struct ArgContabMovPn {
    QString psTabTes = QStringLiteral("MovPnTesFatt");    // source headers
    QString psTabDett = QStringLiteral("MovPnDettFatt");  // source rows
    QString psTabIva = QStringLiteral("MovPnIvaFatt");    // source VAT rows
    int pbRinumera = -1;    // copy each header with a new NumReg; enables the final delete of the source headers
    int pbCreaScad = -1;    // create the open items
    int piAnno = 0;         // Anno of the source registrations
    long plNumRegDa = 0;    // lowest source NumReg; 0 or less: no bound
    long plNumRegA = 0;     // highest source NumReg; 0 or less: no bound
    int piAnnoCont = 0;     // out: Anno of the first row written
    long plNumRegCont = 0;  // out: target NumReg of the last registration handled
    QString psMsg;          // out: "Non ci sono movimenti nell'intervallo" when nothing is selected
    int piNerr = 0;         // out: error count, 0 at the start
    QString psErr;          // in/out: the transfer's errors are appended
    int pbTranEsterna = 0;  // the caller holds the transaction: each registration is a savepoint in it
    int pbForzaScad = 0;    // open items for every qualifying registration
    int pbSoloScad = 0;     // open items only: nothing copied, posted or deleted
    std::optional<QVariant> pvBanca;       // bank of the open items, replacing the header's
    std::optional<QVariant> pvRagRB;       // RagRB of the open items, replacing the header's
    int pbNumMinOrig = 0;                  // a new NumReg lower than the source one is raised to it
    QString psTipo = QStringLiteral("N");  // target: "N" general ledger, "F" second set, "A" transit set
    // Handed on to every CreaScadenze call.
    QString psNotaVar;
    int pbCopiaOrig = 0;
    int piTipoSpese = 0;
    Currency puPercSpese;
    std::optional<QList<double>> pvSpeseScad;
    Currency puArrotSpese = Currency::fromDouble(0.1);
    QString psArrotSpese = QStringLiteral("5");
    double pdSpeseMin = 0;
    double pdSpeseMax = 0;
    // The master rows the open items read, kept by a caller that transfers
    // many times in one run (the posting run, an invoice at a time) so that
    // each is read once per run; when null the transfer keeps its own.
    AnagraficheTrasferimento* pAnagrafiche = nullptr;
    // The recordsets of such a caller, kept across its calls: the target
    // headers and the open items are added through recordsets opened in it
    // once, read forward only, which hold no row they have written. When
    // null the transfer opens its own for the call.
    RecDat* pRecDat = nullptr;
    // The invoice (AnnoFat, NumRifFat) whose main registration, the one with
    // its cash-basis flag (IvaPerCassa not Null), the caller wants to find in
    // the target: none while plNumRifFatPrinc is 0. Out: the target year and
    // number this call moved it to, 0 when this call did not move it.
    int piAnnoFatPrinc = 0;
    long plNumRifFatPrinc = 0;
    int piAnnoContPrinc = 0;
    long plNumRegContPrinc = 0;
};

// Moves journal registrations of year piAnno (within the NumReg range) from
// the source tables into the target set of psTipo: the source headers read
// with their rows a page at a time, by the columns the transfer uses; header
// copied with a new number (duplicate-key retry), rows and VAT rows copied
// by column name (one statement each, values as stored), the rows posted to
// PdcProg (target "N"), open items created or renumbered, source rows
// deleted. Unit of atomicity: one registration, in one transaction (a
// savepoint of the caller's with pbTranEsterna). A registration is claimed by
// locking its source rows first, so two transfers at once never move it
// twice, and only while its header is still the registration read (a number
// freed by a moved registration is taken again by the next one written).
// Headers without rows are skipped. At the end of a run without errors the
// source headers this call selected, now without rows, are deleted.
// Errors never leave the call: the first unexpected one rolls its
// registration back, adds " (ContabMovPn) Errore n°" + number + " " + text to
// psErr and ends the run; schedule errors roll their registration back and
// the run goes on.
void ContabMovPn(const ContestoAzienda& contesto, ArgContabMovPn& a);
