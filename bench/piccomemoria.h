#pragma once

#include <QString>
#include <algorithm>

// The peak resident memory of the part of a benchmark being timed, without
// what the setup reached before it. Made just before that part: the heap
// freed before it goes back to the system, then the kernel's
// high-water mark of the process is brought down to what the process holds
// then (/proc/self/clear_refs), and read after the part (VmHWM). The data
// the setup keeps stays resident and is in the peak: the growth over the
// start says what the part itself added.
class PiccoMemoria {
public:
    PiccoMemoria() { Azzera(); }

    // Starts the measure again from what the process holds now.
    void Azzera();
    // The peak since the reset, in kB.
    long PiccoKb() const;
    // What the process held at the reset, in kB.
    long InizioKb() const { return m_inizioKb; }
    // The peak over what the process held at the reset, in kB.
    long CrescitaKb() const { return std::max(0L, PiccoKb() - m_inizioKb); }
    // False when the kernel refused the reset: the peak is then the process's since it started.
    bool Azzerato() const { return m_azzerato; }
    // "picco 85.3 MB (+12.1 MB nella parte misurata)", said in Italian.
    QString Testo() const;

private:
    long m_inizioKb = 0;
    bool m_azzerato = false;
};
