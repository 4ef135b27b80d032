#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The rows of one table of a copy, in the order of its key, read one at a
// time: what names each row and what stands for its values.
class RigheTabella {
public:
    virtual ~RigheTabella() = default;
    // Moves to the next row: false past the last one.
    virtual bool Avanza() = 0;
    // The row's key as a user reads it: "Anno='2023', NumRif='5', RigDet='1'".
    virtual QString Chiave() const = 0;
    // Equal for two rows of the table that hold the same values, different otherwise.
    virtual QByteArray Valori() const = 0;
};

// Where the rows of a copy's table first differ from the reference's, both
// read in the same order: the row's position in key order and what differs
// there, in Italian ("la riga 3 in ordine di chiave (Anno='2023', ...) c'è
// solo nel riferimento"). Empty when both give the same rows. Reads each side
// up to one row past the first that differs, which tells a row that one side
// lacks from two rows that hold different values.
std::optional<QString> PrimaRigaDiversa(RigheTabella& copia, RigheTabella& riferimento);
