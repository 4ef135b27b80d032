#include "tests/support/contafiletemporanei.h"

#include <sqlite3.h>

namespace {

ContaFileTemporanei* g_attivo = nullptr;
sqlite3_vfs* g_originale = nullptr;

// The stand-in: the default file system as it was first found, opening through it.
sqlite3_vfs* Sostituto(int (*apri)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*))
{
    static sqlite3_vfs sostituto = [&] {
        g_originale = sqlite3_vfs_find(nullptr);
        sqlite3_vfs vfs = *g_originale;
        vfs.zName = "cardello_conta_temporanei";
        vfs.xOpen = apri;
        return vfs;
    }();
    return &sostituto;
}

}  // namespace

ContaFileTemporanei::ContaFileTemporanei()
{
    g_attivo = this;
    sqlite3_vfs_register(Sostituto(&ContaFileTemporanei::Apri), 1);
}

ContaFileTemporanei::~ContaFileTemporanei()
{
    g_attivo = nullptr;
    sqlite3_vfs_register(g_originale, 1);
}

// The file opens on the file system replaced, which also serves the calls on
// it: its own data (pAppData) is what it expects to find there.
int ContaFileTemporanei::Apri(sqlite3_vfs*, const char* nome, sqlite3_file* file, int modi, int* uscita)
{
    if (ContaFileTemporanei* conta = g_attivo) {
        if (modi & SQLITE_OPEN_SUBJOURNAL) ++conta->m_giornali;
        if (modi & (SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TRANSIENT_DB))
            ++conta->m_tutti;
    }
    return g_originale->xOpen(g_originale, nome, file, modi, uscita);
}
