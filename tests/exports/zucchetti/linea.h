#pragma once

#include <QByteArray>
#include <gtest/gtest.h>

// A record as its layout table gives it: blanks, with each value put at its
// 1-based position, on the left (S) or on the right (D) of its width.
class Linea {
public:
    explicit Linea(int larghezza) : m_byte(larghezza, ' ') {}
    Linea& S(int posizione, int larghezza, const QByteArray& valore)
    {
        EXPECT_LE(valore.size(), larghezza) << valore.constData();
        m_byte.replace(posizione - 1, valore.size(), valore);
        return *this;
    }
    Linea& D(int posizione, int larghezza, const QByteArray& valore)
    {
        return S(posizione + larghezza - int(valore.size()), int(valore.size()), valore);
    }
    // A field of zeros.
    Linea& Z(int posizione, int larghezza) { return S(posizione, larghezza, QByteArray(larghezza, '0')); }
    const QByteArray& Byte() const { return m_byte; }
    operator QByteArray() const { return m_byte; }

private:
    QByteArray m_byte;
};
