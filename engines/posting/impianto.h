#pragma once

#include "engines/posting/sccontabfat.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Texts compared without regard to case, as codes and flags are.
inline bool Uguale(const QString& testo, QStringView valore)
{
    return testo.compare(valore, Qt::CaseInsensitive) == 0;
}

// An amount as the registration rows take it.
inline QVariant Importo(Currency valore)
{
    return QVariant::fromValue(valore);
}

// A reference written to PreDoc/NumDoc/DataDoc (or PreProt/NumProt/DataProt).
struct scContabFat::Riferimento {
    QString pre;
    QString num;  // the number as text; the protocol number is also kept as a whole number
    QDate data;
    long numero = 0;
};

// An account and the causal that takes it to a registration of its own.
struct ContoCausale {
    QString gruppo, mastro, conto;
    QString causale;
    QString inValuta;
    QString segnoPrinc = QStringLiteral("D");
};

// The values the set-up of an entry computes and every later step uses.
struct scContabFat::Impianto {
    bool dettaglio = false;  // retail invoice (FattAccomp "D")
    int anno = 0;            // registration year
    long numReg = 0;         // number of the main registration
    long rigReg = 0;         // running row number of the main registration
    QString gruppoCli, mastroCli, contoCli;
    bool positivo = true;  // document sign "+"
    double fattoreSegno = 1;
    Riferimento documento;
    Riferimento protocollo;
    QDate dataReg;
    QVariant blackList;
    QVariant annoFat;
    QVariant numRifFat;
    QString gruppoArr, mastroArr, contoArr;
    ContoCausale omaggi, anticipi, abbuoni, incasso;
    QString trasportatori;
    QString causRit;
    QString ivaPerCassa;
};
