#pragma once

#include <QString>

// The phases that the suite's document programs (the print, the restore from
// print, the entry programs) write on the journal rows the recovery resumes,
// and that no engine of this program names: the engines name their own
// (FasiBolla, FasiFattura, FasiAppoggio, FasiMovimento, ...). The recovery
// compares and writes phases through these names and the engines' only.

// A document's row while it is printed (Gestione "F", "D"); then the
// movement rows ("2", "3": FasiBolla), the linked movements and the
// commissions ("C", "E", "F": FasiFattura).
namespace FasiStampa {
inline const QString Inizio = QStringLiteral("5");  // locked for the print, nothing changed yet
inline const QString Stampa = QStringLiteral("1");  // the document is being printed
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

// A stock movement's row (LockGest "M") while it is undone: its rows
// reversed and deleted, then its header and the row itself.
namespace FasiAnnulloMovimento {
inline const QString Annullamento = QStringLiteral("6");
}  // namespace FasiAnnulloMovimento
