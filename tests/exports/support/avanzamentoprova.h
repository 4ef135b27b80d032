#pragma once

#include "platform/progress/avanzamento.h"

#include <QStringList>

// Records the progress a run reports: "Inizia <max> <text>", each new text
// once, and "Chiudi"; and the window's title.
class AvanzamentoProva : public Avanzamento {
public:
    QStringList passi;
    long ultimo = -1;
    QString titolo;

    void ImpostaTitolo(const QString& t) override { titolo = t; }
    void Inizia(long massimo, const QString& testo) override
    {
        passi << QStringLiteral("Inizia %1 %2").arg(massimo).arg(testo);
    }
    void Avanza(long valore, const std::optional<QString>& testo = std::nullopt) override
    {
        ultimo = valore;
        if (testo && (passi.isEmpty() || passi.last() != *testo)) passi << *testo;
    }
    void Chiudi() override { passi << QStringLiteral("Chiudi"); }
};
