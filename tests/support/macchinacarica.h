#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// The machine kept busy, as an office server with many programs at work: a
// spinning thread per core while the value lives.
class MacchinaCarica {
public:
    MacchinaCarica()
    {
        const unsigned n = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            m_fili.emplace_back([this] {
                unsigned long conto = 0;
                while (!m_fine.load(std::memory_order_relaxed)) conto = conto * 3 + 1;
                m_conto += conto;
            });
    }
    ~MacchinaCarica()
    {
        m_fine = true;
        for (std::thread& filo : m_fili) filo.join();
    }
    MacchinaCarica(const MacchinaCarica&) = delete;
    MacchinaCarica& operator=(const MacchinaCarica&) = delete;

private:
    std::atomic<bool> m_fine{false};
    std::atomic<unsigned long> m_conto{0};
    std::vector<std::thread> m_fili;
};
