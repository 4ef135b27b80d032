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
// scan found them, after the same text. A run repeats its statements in the
// same order: the shape that followed the last one recognised is tried first.
class FormeIstruzioni {
public:
    static FormeIstruzioni& DelThread();

    std::optional<LetteraliSeparati> Riconosci(const QString& sql);
    void Ricorda(FormaIstruzione forma);

    // Whether a value may begin after `precedente` in a shape: only after a
    // character that ends what comes before it whatever the value is.
    static bool Confine(char16_t precedente);

private:
    static constexpr size_t Nessuna = size_t(-1);
    std::optional<LetteraliSeparati> Prova(size_t forma, const char16_t* p, qsizetype n) const;
    // The shape `forma` is the last one found: it follows the one before.
    void Trovata(size_t forma);

    std::array<FormaIstruzione, 64> m_forme;
    std::array<size_t, 64> m_seguente = [] {
        std::array<size_t, 64> seguenti{};
        seguenti.fill(Nessuna);
        return seguenti;
    }();  // the shape found after each the last time
    size_t m_ultima = Nessuna;
    size_t m_prossima = 0;
};
