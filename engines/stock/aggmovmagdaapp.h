#pragma once

#include <QString>

class Avanzamento;
struct ContestoAzienda;

// Re-posting of a stock movement from its staging rows, and the staging helpers.
//
// Unit of atomicity: one movement row. Every detail or level row is posted
// or reversed (its effect on the article summaries, its copy into the live
// table, its removal) in one transaction. The other steps are units of their
// own: the deletion of the old rows together with the start of phase "3";
// the move of the serial rows, then of the lot rows, each copy with the
// emptying of its staging table; the unload values of the movement. The
// movement as a whole is resumable from the phase of its LockGest row ("M"):
// at "2" (old rows being reversed) call again with `pbGiaAggiornato` true, at
// "B" or an earlier phase with false, at "3" (staged rows being posted and
// moved) with `pbSoloAggiorna` true. The phases are named in fasimovimento.h.

// Re-posts movement (piAnno, plNumReg) of the company `contesto`: removes its
// live rows (reversing their effect first when `pbGiaAggiornato`, phase "2";
// deleting them when not, phase "B"; nothing with `pbSoloAggiorna`), posts its
// staged level and detail rows (phase "3"), moves its staged serial and lot
// rows into the live tables and recomputes the unload values of its detail
// rows. `psRsLock` names the lock recordset standing on the movement's
// LockGest row, which the caller took and releases. The runs report on
// `avanzamento`; with `pbAvanzProprio` true they open and close it themselves.
//
// Returns 0 when the movement was wholly posted (no row of it is left in
// staging). Any other value (an error number, or 1) means the re-posting
// stopped: the user has been told why (a phase that cannot be written
// among the reasons), and the lock row holds the phase from which a new
// call resumes ("3": call again with `pbSoloAggiorna` true).
int AggMovMagDaApp(const ContestoAzienda& contesto, Avanzamento& avanzamento, int piAnno, long plNumReg,
                   bool pbAvanzProprio, bool pbGiaAggiornato, QString& psRsLock, bool pbSoloAggiorna);

// Empties the staging tables given (level, detail, serial, lot, in this order)
// of one movement; `rigLiv` above 0 restricts the level, serial and lot tables
// to that row. A name that does not end in "app" is refused with
// "Nome File non valido" unless `pbForza`: the tables after it are not
// touched. Returns false when a name was refused.
bool CancMovApp(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& pvTabDett,
                const QString& pvTabLiv, long pvRigLiv, const QString& pvTabMatr, const QString& pvTabRintr,
                bool pbForza);

// Copies the live rows of a movement into the staging tables (detail,
// serials, lots, levels), under the caller's lock (`pbLockDato`, phases "9"
// then "1") or under its own ("0"/"9", then "1" or "A" by `piChiamata`).
// True when every copy and the closing phase succeeded.
bool CreaMovApp(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTabDett,
                const QString& psTabDettApp, const QString& psTabLiv, const QString& psTabLivApp,
                const QString& psTabMatr, const QString& psTabMatrApp, const QString& psTabRintr,
                const QString& psTabRintrApp, int piChiamata, bool pbLockDato, QString& psRsLock);

// Replaces the rows of movement (piAnno, plNumReg) in `psTabA` with those of
// `psTabDa`. 0 when copied or when the source has none (the destination is
// then left alone); 1 on failure, after the message and with the
// destination's rows of the movement removed.
int CopiaRigheMov(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTabDa,
                  const QString& psTabA);
