#pragma once

#include "platform/data/letteraliseparati.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The shape of a statement whose literals were separated: the stretches of
// fixed text around its values. The program builds its statements from
// fixed texts with values in between, so most statements it runs have the
// shape of one it ran shortly before.
struct FormaIstruzione {
    QString primaParola;
    QString modello;
    QList<QString> tratti;  // one more than the values
};

// The shapes separated last on this thread (each connection belongs to one).
// A statement made of one of them, with a quoted text or a number where each
// value stood, separates as that shape did: the values stand where the whole
// scan found them, after the same text.
class FormeIstruzioni {
public:
    static FormeIstruzioni& DelThread();

    std::optional<LetteraliSeparati> Riconosci(const QString& sql) const;
    void Ricorda(FormaIstruzione forma);

    // Whether a value may begin after `precedente` in a shape: only after a
    // character that ends what comes before it whatever the value is.
    static bool Confine(char16_t precedente);

private:
    std::array<FormaIstruzione, 64> m_forme;
    size_t m_prossima = 0;
};
