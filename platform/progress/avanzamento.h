#pragma once

#include <QString>
#include <optional>

// How a long run reports its progress: it starts with a maximum and a text,
// advances step by step (a text replaces the message line) and closes. Only
// a run that can be stopped asks whether the user requested it. The program
// passes the progress window; tests pass a recorder; a run called by another
// run that shows nothing passes AvanzamentoNullo.
class Avanzamento {
public:
    virtual ~Avanzamento() = default;
    // The title of the window for the starts that follow; a run whose window
    // has a title sets it before its first start.
    virtual void ImpostaTitolo(const QString& titolo) { (void)titolo; }
    virtual void Inizia(long massimo, const QString& testo) = 0;
    virtual void Avanza(long valore, const std::optional<QString>& testo = std::nullopt) = 0;
    virtual void Chiudi() = 0;
    virtual bool InterruzioneRichiesta() const { return false; }
};

class AvanzamentoNullo : public Avanzamento {
public:
    void Inizia(long, const QString&) override {}
    void Avanza(long, const std::optional<QString>& = std::nullopt) override {}
    void Chiudi() override {}
};
