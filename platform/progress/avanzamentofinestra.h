#pragma once

#include "platform/progress/avanzamento.h"
#include "platform/progress/avanzelab.h"

#include <QWidget>

// The progress of a run shown in the program's progress window through its
// controller; with `interrompibile` the window has its stop button.
class AvanzamentoFinestra : public Avanzamento {
public:
    explicit AvanzamentoFinestra(QWidget*& form, bool interrompibile = false);
    void ImpostaTitolo(const QString& titolo) override { m_titolo = titolo; }
    void Inizia(long massimo, const QString& testo) override;
    void Avanza(long valore, const std::optional<QString>& testo = std::nullopt) override;
    void Chiudi() override;
    bool InterruzioneRichiesta() const override;

    AvanzElab& Controllore() { return m_elab; }

private:
    AvanzElab m_elab;
    QWidget*& m_form;
    bool m_interrompibile;
    QString m_titolo;
};
