#pragma once

#include <QString>

class QWidget;

// A text box of a dialog, single-line or multi-line, seen through its text
// and its selection (start counted from 0).
class CasellaTesto {
public:
    // True for a single-line or multi-line text box.
    static bool E(const QWidget* controllo);
    static bool MultiRiga(const QWidget* controllo);

    explicit CasellaTesto(QWidget* controllo);
    QString Testo() const;
    void ImpostaTesto(const QString& testo);
    int InizioSelezione() const;
    int LunghezzaSelezione() const;
    QString TestoSelezionato() const;
    void Seleziona(int inizio, int lunghezza);
    // Replaces the selection and leaves the new text selected.
    void SostituisciSelezione(const QString& testo);

private:
    QWidget* m_controllo;
};
