#pragma once

#include <QString>
#include <functional>
#include <utility>

class Cursore;

// The rows of a cursor ordered by (Anno, NumReg), handed out movement by
// movement while the movements are walked in the same order: one ordered
// query per table instead of one query per movement.
class RighePerMovimento {
public:
    using Chiave = std::pair<qint64, qint64>;

    // `tabella` qualifies the key columns ("MovPnDettFatt" reads
    // "MovPnDettFatt.Anno" and "MovPnDettFatt.NumReg"); `numero` names the
    // number column where it is not "NumReg" (documents use "NumRif").
    RighePerMovimento(Cursore& cursore, const QString& tabella, const QString& numero = QStringLiteral("NumReg"));

    // Calls `riga` on each row of the movement, in the cursor's order; rows
    // of earlier keys that no movement claimed are passed over.
    void PerOgni(Chiave chiave, const std::function<void(const Cursore&)>& riga);

private:
    Chiave corrente() const;

    Cursore& m_cursore;
    int m_anno;
    int m_numReg;
    bool m_pronta;
};
