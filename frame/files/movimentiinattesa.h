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
// and read back in the order they came. The file is private to the run: the
// lines go into it as they are, already in the export's own format, the texts
// as their UTF-16 code units, and it is written and read in large blocks.
// Failures raise ErroreRuntime with an Italian description.
class MovimentiInAttesa {
public:
    void Aggiungi(const MovimentoInAttesa& movimento);
    qsizetype Numero() const { return m_numero; }
    // Hands every movement to `azione`, in the order added; without
    // `anagrafiche`, each with no master record key (for a run whose master
    // records were all written, so that nothing depends on them).
    void Rileggi(bool anagrafiche, const std::function<void(const MovimentoInAttesa&)>& azione);

private:
    [[noreturn]] void errore() const;
    void svuota();
    // Makes sure the next `byte` bytes of the file are in the reading buffer.
    void carica(qsizetype byte);

    QTemporaryFile m_file;
    QByteArray m_buffer;  // written: what waits to go to the file; read: what came from it
    qsizetype m_letto = 0;
    qsizetype m_numero = 0;
};
