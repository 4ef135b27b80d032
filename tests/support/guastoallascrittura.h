#pragma once

#include <functional>

// A fault injected into the test's own process before a write: while the
// value lives, the `n`-th statement that writes (INSERT, UPDATE, DELETE,
// REPLACE) on any company connection, counted from its making, raises
// ErroreRuntime 3000 "guasto iniettato" instead of running, inside its
// transaction when one is open (which the error then rolls back). A step
// that opens no transaction of its own stops there as a program killed
// right before that statement would, after every statement and commit
// before it. Later writes run, and every write is counted; with `n` 0 they
// are only counted.
class GuastoAllaScrittura {
public:
    explicit GuastoAllaScrittura(int n);
    ~GuastoAllaScrittura();
    GuastoAllaScrittura(const GuastoAllaScrittura&) = delete;
    GuastoAllaScrittura& operator=(const GuastoAllaScrittura&) = delete;

    // The writes counted so far, the one stopped included.
    int Scritture() const { return m_scritture; }
    // True once the fault was raised.
    bool Scattato() const { return m_scattato; }

private:
    int m_n;
    int m_scritture = 0;
    bool m_scattato = false;
    std::function<void()> m_precedente;
};
