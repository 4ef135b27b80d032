#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

// The progress controller of the long jobs: it shows, advances and closes a
// progress window. A job binds the program's progress window (ImpostaForm;
// without one the controller makes its own and hands it back), opens it with
// Avvia, reports each step with Avanza, may change the message line with
// Messaggio and closes it with Chiudi. The state it shows can be read back,
// so that the jobs can be tested without looking at the window.
class AvanzElab : public QObject {
    Q_OBJECT
public:
    explicit AvanzElab(QObject* parent = nullptr);
    ~AvanzElab() override;

    // Binds the window to drive; when `form` is null the controller makes one
    // and stores it in `form`.
    void ImpostaForm(QWidget*& form);
    // Opens the window: the bar runs from `minimo` to `massimo` (0: no known
    // end), `messaggio` goes on the message line in `dimensioneCarattere`
    // points (none: as designed), `titolo` in the caption (none: the
    // message); `mostraContatori` and `mostraBarra` show the counter line and
    // the bar; `posizione` 2 centres the window on the screen; `inPrimoPiano`
    // keeps it above the other windows.
    void Avvia(long massimo, const QString& messaggio, long minimo = 0, bool mostraContatori = true,
               bool mostraBarra = true, std::optional<double> dimensioneCarattere = std::nullopt,
               const QString& titolo = QString(), int posizione = 2, bool inPrimoPiano = true);
    void AvviaConForm(QWidget*& form, long massimo, const QString& messaggio, long minimo = 0,
                      bool mostraContatori = true, bool mostraBarra = true,
                      std::optional<double> dimensioneCarattere = std::nullopt, const QString& titolo = QString(),
                      int posizione = 2, bool inPrimoPiano = true);
    // Changes the start value, the counter line and the message size of an open window.
    void Configura(long minimo, bool mostraContatori, std::optional<double> dimensioneCarattere = std::nullopt);
    void ImpostaOpzioni(long minimo, bool mostraContatori, std::optional<double> dimensioneCarattere = std::nullopt)
    {
        Configura(minimo, mostraContatori, dimensioneCarattere);
    }
    void ImpostaMassimo(long massimo, long minimo = 0);
    // Moves the bar to `valore`; a text replaces the message line; with
    // `ridisegna` the window is repainted: at once for a new message, else
    // at most once every IntervalloDisegnoMs so that a long run is not
    // slowed by its window.
    // Painting lets no user input through: only a job that can be stopped
    // lets the stop button's click reach it.
    void Avanza(long valore, const std::optional<QString>& testo = std::nullopt, bool ridisegna = true);
    void Messaggio(const QString& testo);
    // Closes the window (a window the controller made itself is also destroyed).
    void Chiudi(bool scarica = true);

    // The stop button, for a job that can be stopped: shown while the window
    // is open; Avanza then lets the user's click through, and Interrotto
    // turns true once it was pressed.
    void AbilitaInterruzione(bool abilita);
    bool Interrotto() const { return m_interrotto; }

    bool Aperto() const { return m_aperto; }
    long Massimo() const { return m_massimo; }
    long Valore() const { return m_valore; }
    QString TestoMessaggio() const { return m_messaggio; }
    QString Titolo() const { return m_titolo; }
    QWidget* Form() const { return m_form; }

    static constexpr int IntervalloDisegnoMs = 100;

private:
    void Aggiorna();
    // Repaints the window (for a job that can be stopped: handles every
    // pending event), when `sempre` or once the interval has passed.
    void Dipingi(bool sempre);
    void RichiestaInterruzione();

    QPointer<QWidget> m_form;
    bool m_formPropria = false;
    bool m_aperto = false;
    bool m_contatori = true;
    bool m_barra = true;
    bool m_interruzione = false;
    bool m_interrotto = false;
    long m_minimo = 0;
    long m_massimo = 0;
    long m_valore = 0;
    QString m_messaggio;
    QString m_titolo;
    QElapsedTimer m_ultimoDisegno;
};
