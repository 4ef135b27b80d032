#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <utility>

// For the tests: while it lives, the process-wide `valore` holds
// `provvisorio`; when it ends, the value it held before comes back, so that
// hooks set one inside another are undone in turn. A value that other
// threads read under `mutex` is exchanged under it (none: a value only the
// test's own thread reads, or an atomic one).
template <typename T>
class ValoreProvvisorio {
public:
    ValoreProvvisorio(T& valore, T provvisorio, QMutex* mutex = nullptr) : m_valore(valore), m_mutex(mutex)
    {
        const QMutexLocker blocco(m_mutex);
        m_precedente = std::exchange(m_valore, std::move(provvisorio));
    }
    ~ValoreProvvisorio()
    {
        const QMutexLocker blocco(m_mutex);
        m_valore = std::move(m_precedente);
    }
    ValoreProvvisorio(const ValoreProvvisorio&) = delete;
    ValoreProvvisorio& operator=(const ValoreProvvisorio&) = delete;

private:
    T& m_valore;
    QMutex* const m_mutex;
    T m_precedente;
};

template <typename T>
class ValoreProvvisorio<std::atomic<T>> {
public:
    ValoreProvvisorio(std::atomic<T>& valore, T provvisorio)
        : m_valore(valore), m_precedente(valore.exchange(provvisorio))
    {
    }
    ~ValoreProvvisorio() { m_valore.store(m_precedente); }
    ValoreProvvisorio(const ValoreProvvisorio&) = delete;
    ValoreProvvisorio& operator=(const ValoreProvvisorio&) = delete;

private:
    std::atomic<T>& m_valore;
    const T m_precedente;
};
