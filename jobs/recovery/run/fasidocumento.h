#pragma once

#include <QString>

// The phases that the suite's other programs (the print and its restore, the
// entry programs, the movement program, the DDT-to-invoice run, the ledger
// programs) write on the journal rows the recovery resumes or lists, and that
// no engine of this program names: the engines name their own (FasiBolla,
// FasiFattura, FasiAppoggio, FasiMovimento, FasiContab, ...). The recovery
// compares and writes phases through these names and the engines' only.

// A document's row while it is printed (Gestione "F", "D"); then the
// movement rows ("2", "3": FasiBolla), the linked movements and the
// commissions ("C", "E", "F": FasiFattura).
namespace FasiStampa {
inline const QString Inizio = QStringLiteral("5");         // locked for the print, nothing changed yet
inline const QString Stampa = QStringLiteral("1");         // the document is being printed
inline const QString TogliStampato = QStringLiteral("4");  // the printed mark is being taken off its header
}  // namespace FasiStampa

// A document's row while it is taken back from printed (Gestione "2", "1");
// a summary invoice gives its linked movements back at "C" (FasiFattura).
namespace FasiRipristinoStampa {
inline const QString Bloccato = QStringLiteral("0");     // locked, with its movements' rows: nothing changed yet
inline const QString Movimenti = QStringLiteral("1");    // its stock movements are being undone
inline const QString Provvigioni = QStringLiteral("G");  // its commissions are being deleted
inline const QString Testata = QStringLiteral("4");      // its header is being set back to not printed
}  // namespace FasiRipristinoStampa

// A document's row while an entry program edits it (Gestione "F", "D"); the
// staged rows go live at "B" and "8" (FasiAppoggio).
namespace FasiGestione {
inline const QString Bloccato = QStringLiteral("0");              // locked, nothing staged yet
inline const QString Appoggio = QStringLiteral("9");              // its rows are being copied into staging to re-price
inline const QString Duplicazione = QStringLiteral("U");          // its header is being made as a duplicate
inline const QString Dettagli = QStringLiteral("7");              // its staged rows are being edited
inline const QString DettagliRicalcolo = QStringLiteral("A");     // its staged rows are edited after the re-pricing
inline const QString DettagliDuplicazione = QStringLiteral("P");  // edited while duplicated
inline const QString Spese = QStringLiteral("S");                 // its charges are being edited
inline const QString Provenienza = QStringLiteral("D");           // its source documents are being updated back
inline const QString CancellazioneTestata = QStringLiteral("6");  // undone for the deletion of its header
}  // namespace FasiGestione

// A DDT-to-invoice run's rows (Gestione "0"); an invoice is closed at
// FaseChiusura (chiusurafatture.h).
namespace FasiEvasione {
inline const QString DdtBloccato = QStringLiteral("5");      // a DDT locked for the run
inline const QString FatturaBloccata = QStringLiteral("0");  // an invoice locked for the run
}  // namespace FasiEvasione

// A stock movement's row (LockGest "M") while the suite's movement program
// changes it, besides the re-posting's phases (FasiMovimento); the recovery
// undoes a movement at CancellazioneTestata too: its rows reversed and
// deleted, then its header and the row itself.
namespace FasiGestioneMovimento {
inline const QString CambioTestataStorno = QStringLiteral("4");         // header changed: rows being reversed
inline const QString CambioTestataRegistrazione = QStringLiteral("5");  // header changed: rows being posted
inline const QString CancellazioneTestata = QStringLiteral("6");        // undone for the deletion of its header
inline const QString TestataCollegato = QStringLiteral("7");            // a linked movement's header is being made
inline const QString DettagliCollegato = QStringLiteral("C");           // a linked movement's rows are being made
inline const QString RicalcoloStorno = QStringLiteral("8");             // re-priced: rows being reversed
}  // namespace FasiGestioneMovimento

// An invoice's row while the suite un-posts it (Gestione "7"), besides the
// un-posting engine's phases (FasiDeContab).
namespace FasiDeContabSuite {
inline const QString TransitoCancellato = QStringLiteral("8");  // its transit entry is deleted
inline const QString Conclusa = QStringLiteral("A");            // the un-posting is complete
}  // namespace FasiDeContabSuite

// A transit movement's row while the suite loads it into the general
// ledger (Gestione "A").
namespace FasiCaricoTransito {
inline const QString Bloccato = QStringLiteral("0");  // locked, nothing loaded yet
}  // namespace FasiCaricoTransito
