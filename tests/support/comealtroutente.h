#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

// Root reads and writes any file whatever its permissions: while it lives,
// the test runs with the rights of an ordinary user ("nobody"), as a program
// of another user of the company would.
class ComeAltroUtente {
public:
    ComeAltroUtente() : m_root(::geteuid() == 0)
    {
        if (m_root) {
            EXPECT_EQ(::seteuid(65534), 0);
        }
    }
    ~ComeAltroUtente()
    {
        if (m_root) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    ComeAltroUtente(const ComeAltroUtente&) = delete;
    ComeAltroUtente& operator=(const ComeAltroUtente&) = delete;

private:
    bool m_root;
};
