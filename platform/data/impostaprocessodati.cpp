#include "platform/data/impostaprocessodati.h"

#include "platform/data/erroridb.h"
#include "platform/util/errore.h"

#include <QString>
#include <malloc.h>
#include <sqlite3.h>

namespace {

[[noreturn]] void Rifiutata(const QString& motivo)
{
    throw ErroreRuntime(ErroriDb::Generico,
                        QStringLiteral("Impostazione della libreria dei dati non riuscita: ") + motivo,
                        QStringLiteral("ImpostaProcessoDati"));
}

// Whether the program runs on a sanitizer's heap (AddressSanitizer,
// ThreadSanitizer, MemorySanitizer): its allocator takes the place of the C
// library's, whose thresholds then govern nothing (AddressSanitizer's answers
// every mallopt with a refusal).
constexpr bool HeapDiUnSanitizer()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace

// SQLite keeps the journal of the savepoints of a transaction (and of a
// statement inside one) in memory up to this many bytes, then moves it to a
// temporary file, created and deleted with the transaction. Its own limit,
// 64 KiB, is passed by the step of a single posted invoice, so a run made and
// removed a file per invoice; 128 KiB holds that step (one page changed in
// each of the tables and indexes it writes), and is the most memory a
// connection's savepoint journal takes before it goes to disk. (SQLite 3.40
// fails a journal moved to disk with "disk full" when the limit is much
// above this.)
//
// The journal is one block of the limit's size, freed when the outermost
// savepoint ends and taken again by the next: the C library, left to itself,
// hands that block back to the system and takes it again each time (a system
// call and a flush of every processor's address cache per savepoint). Blocks
// up to 1 MiB come from the heap, and the heap keeps up to 2 MiB free before
// giving memory back: what the library's own sliding limits reach once the
// program has freed such a block.
//
// A program built with a sanitizer that replaces the heap sets no
// thresholds: that heap is not the C library's.
void ImpostaProcessoDati()
{
    if (!HeapDiUnSanitizer()) {
        if (mallopt(M_MMAP_THRESHOLD, 1 << 20) != 1)
            Rifiutata(QStringLiteral("la libreria C ha rifiutato la soglia dei blocchi di memoria presi dal sistema"));
        if (mallopt(M_TRIM_THRESHOLD, 2 << 20) != 1)
            Rifiutata(QStringLiteral("la libreria C ha rifiutato la soglia della memoria libera resa al sistema"));
    }
    const int esito = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 128 << 10);
    if (esito != SQLITE_OK) {
        Rifiutata(QStringLiteral("SQLite ha rifiutato il limite in memoria del giornale dei savepoint (codice %1); "
                                 "va impostato prima che il programma apra un database")
                      .arg(esito));
    }
}
