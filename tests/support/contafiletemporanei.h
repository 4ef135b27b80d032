#pragma once

#include <atomic>

struct sqlite3_vfs;
struct sqlite3_file;

// Counts the temporary files SQLite opens while the value lives: the journals
// of savepoints and statements moved to disk, temporary databases and the
// files of sorts and transient indexes. It stands in as SQLite's default file
// system, passing every call on to the one it replaces, so only connections
// opened while it lives are counted; one lives at a time. The stand-in stays
// for the process (a connection keeps the file system it was opened with),
// counting nothing once the value is gone.
class ContaFileTemporanei {
public:
    ContaFileTemporanei();
    ~ContaFileTemporanei();
    ContaFileTemporanei(const ContaFileTemporanei&) = delete;
    ContaFileTemporanei& operator=(const ContaFileTemporanei&) = delete;

    // The journals of savepoints and statements (SQLite's sub-journals).
    long GiornaliSavepoint() const { return m_giornali; }
    // Every temporary file, those journals included.
    long Tutti() const { return m_tutti; }

private:
    static int Apri(sqlite3_vfs* vfs, const char* nome, sqlite3_file* file, int modi, int* uscita);

    std::atomic<long> m_giornali = 0;
    std::atomic<long> m_tutti = 0;
};
