#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// One output file written beside its target and put in its place whole: the
// bytes go to a temporary file in the target's folder (to append, a copy of
// the target first), which is flushed, synced and then renamed over the
// target. Until the rename the target keeps its old content; a file object
// destroyed before it removes its temporary file. The temporary files that a
// killed run left for the same target are removed when the next one is made.
// Failures raise ErroreRuntime with an Italian description naming the file.
class FileUscita {
public:
    FileUscita(const QString& destinazione, bool accoda);
    ~FileUscita();
    FileUscita(const FileUscita&) = delete;
    FileUscita& operator=(const FileUscita&) = delete;

    void Scrivi(const QByteArray& byte);
    // Flushes and syncs the temporary file and closes it.
    void Completa();
    // Renames the completed file over the target and syncs the folder.
    void Rinomina();

    const QString& Destinazione() const { return m_destinazione; }
    // Bytes written by this run (a copied target not counted).
    qint64 ByteScritti() const { return m_scritti; }

private:
    [[noreturn]] void errore(const QString& cosa) const;

    QString m_destinazione;
    QString m_temporaneo;
    QFile m_file;
    qint64 m_scritti = 0;
    bool m_rinominato = false;
    int m_blocco = -1;  // the lock that shows the temporary file in use
};
