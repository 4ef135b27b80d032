#include "bench/piccomemoria.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace {

// A line "<campo>:   1234 kB" of /proc/self/status, in kB; 0 when missing.
long StatoKb(const char* campo)
{
    std::FILE* stato = std::fopen("/proc/self/status", "r");
    if (!stato) return 0;
    const size_t lunghezza = std::strlen(campo);
    char riga[256];
    long kb = 0;
    while (std::fgets(riga, sizeof riga, stato)) {
        if (std::strncmp(riga, campo, lunghezza) == 0 && riga[lunghezza] == ':') {
            kb = std::atol(riga + lunghezza + 1);
            break;
        }
    }
    std::fclose(stato);
    return kb;
}

}  // namespace

void PiccoMemoria::Azzera()
{
    // What an earlier part freed goes back to the system first: the heap it
    // left would otherwise be counted in this part's peak.
    malloc_trim(0);
    std::FILE* azzera = std::fopen("/proc/self/clear_refs", "w");
    m_azzerato = azzera && std::fputs("5", azzera) >= 0;
    if (azzera) m_azzerato = std::fclose(azzera) == 0 && m_azzerato;
    m_inizioKb = StatoKb("VmRSS");
}

long PiccoMemoria::PiccoKb() const
{
    return StatoKb("VmHWM");
}

QString PiccoMemoria::Testo() const
{
    const long picco = PiccoKb();
    return QStringLiteral("picco %1 MB (+%2 MB nella parte misurata%3)")
        .arg(picco / 1024.0, 0, 'f', 1)
        .arg(std::max(0L, picco - m_inizioKb) / 1024.0, 0, 'f', 1)
        .arg(m_azzerato ? QString() : QStringLiteral("; picco del processo intero, il sistema non lo azzera"));
}
