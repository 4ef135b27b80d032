#pragma once

// A setting of the thread that holds while a value of `Ambito` lives on it
// (values nest): `class X : public AmbitoDiThread<X> {};` gives X its own.
template <typename Ambito>
class AmbitoDiThread {
public:
    AmbitoDiThread() { ++t_attivi; }
    ~AmbitoDiThread() { --t_attivi; }
    AmbitoDiThread(const AmbitoDiThread&) = delete;
    AmbitoDiThread& operator=(const AmbitoDiThread&) = delete;

    // True while a value lives on this thread.
    static bool Attivo() { return t_attivi > 0; }

private:
    static inline thread_local int t_attivi = 0;
};
