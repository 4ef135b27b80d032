#pragma once

#include "frame/files/tracciato.h"

#include <QByteArray>
#include <QString>

// Builds one fixed-width record of the Zucchetti layouts field by field, left to right:
// constants as written, values through the file kit (Windows-1252, padded,
// refused or cut when longer, as each call says). Throws ErroreDato.
class RigaFissa {
public:
    explicit RigaFissa(const char* inizio) : m_byte(inizio) {}

    // A code on the left, blank-filled; a longer one is a data error.
    RigaFissa& Sinistra(const QString& valore, int larghezza, const QString& campo)
    {
        return aggiungi(valore, CampoFisso(campo, larghezza));
    }
    // A name, address or description on the left, blank-filled, cut when longer.
    RigaFissa& Testo(const QString& valore, int larghezza, const QString& campo)
    {
        return aggiungi(valore,
                        CampoFisso(campo, larghezza, Lato::Sinistra, ' ', Taglio::Tronca, Contenuto::Descrittivo));
    }
    // A code or number on the right with the fill before it; a longer one is a data error.
    RigaFissa& Destra(const QString& valore, int larghezza, const QString& campo, char riempimento = '0')
    {
        return aggiungi(valore, CampoFisso(campo, larghezza, Lato::Destra, riempimento));
    }
    RigaFissa& Fisso(const char* testo)
    {
        m_byte += testo;
        return *this;
    }
    RigaFissa& Spazi(int numero)
    {
        m_byte += QByteArray(numero, ' ');
        return *this;
    }
    RigaFissa& Zeri(int numero)
    {
        m_byte += QByteArray(numero, '0');
        return *this;
    }
    const QByteArray& Byte() const { return m_byte; }
    qsizetype Lunghezza() const { return m_byte.size(); }

private:
    RigaFissa& aggiungi(const QString& valore, const CampoFisso& campo)
    {
        m_byte += ValoreFisso(valore, campo);
        return *this;
    }

    QByteArray m_byte;
};
