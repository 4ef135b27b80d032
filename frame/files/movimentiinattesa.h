#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariantList>
#include <functional>
#include <optional>

// One movement (or document) of an export run waiting for the master
// records it needs: its key, the file its lines go to (by the run's own
// number), the lines, the reason it was refused (if it was), and the keys of
// the master records it needs (see AnagraficheRifiutate).
struct MovimentoInAttesa {
    QVariantList chiave;
    int file = 0;
    QByteArray linee;
    std::optional<QString> motivo;
    QList<QStringList> anagrafiche;
};

// The movements of a run held until its master file is written, kept in a
// temporary file so that a run's memory does not grow with its movements,
// and read back in the order they came.
// Failures raise ErroreRuntime with an Italian description.
class MovimentiInAttesa {
public:
    void Aggiungi(const MovimentoInAttesa& movimento);
    qsizetype Numero() const { return m_numero; }
    // Hands every movement to `azione`, in the order added.
    void Rileggi(const std::function<void(const MovimentoInAttesa&)>& azione);

private:
    [[noreturn]] void errore() const;

    QTemporaryFile m_file;
    qsizetype m_numero = 0;
};
