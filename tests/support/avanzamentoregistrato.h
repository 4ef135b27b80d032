#pragma once

#include "platform/progress/avanzamento.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The progress of a run as a test sees it: every call recorded as a line
// ("Inizia 10 Lettura", "Avanza 3", "Avanza 4 Riga 4", "Chiudi"), and a stop
// request that turns on after a given number of advances.
//
//     AvanzamentoRegistrato avanzamento;
//     Lavoro(avanzamento).Esegui(...);
//     EXPECT_TRUE(avanzamento.Coerente());
//     EXPECT_EQ(avanzamento.Passi().first(), "Inizia 0 Cancellazione Ddt");
class AvanzamentoRegistrato : public Avanzamento {
public:
    void ImpostaTitolo(const QString& titolo) override { m_titolo = titolo; }
    void Inizia(long massimo, const QString& testo) override;
    void Avanza(long valore, const std::optional<QString>& testo = std::nullopt) override;
    void Chiudi() override;
    bool InterruzioneRichiesta() const override;

    // The user presses the stop button once the run has advanced `avanzamenti` times.
    void InterrompiDopo(int avanzamenti) { m_interrompiDopo = avanzamenti; }

    const QStringList& Passi() const { return m_passi; }
    // The window's title the run set (empty: none), and the message lines the
    // window showed, in order, a line repeated at once counted once.
    const QString& Titolo() const { return m_titolo; }
    const QStringList& Righe() const { return m_righe; }
    int Avanzamenti() const { return m_avanzamenti; }
    bool Aperto() const { return m_aperto; }

    // The sequence a progress window can show: nothing, or each start
    // followed by advances that never go back nor beyond a known maximum
    // (0: no known end), then closed; never an advance or a close without
    // a start, never a start while open.
    ::testing::AssertionResult Coerente() const;

private:
    QStringList m_passi;
    QString m_titolo;
    QStringList m_righe;
    QString m_errore;
    bool m_aperto = false;
    long m_massimo = 0;
    long m_ultimo = 0;
    int m_avanzamenti = 0;
    int m_interrompiDopo = -1;
};
