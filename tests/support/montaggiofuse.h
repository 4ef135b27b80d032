#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <string>

// The folder mounted with bindfs, a FUSE file system whose operating-system
// locks stay on the side that took them, as over a real network mount, with
// the options the README gives for it (no cache of names or attributes). Its
// daemon runs as a child of the test, so that the test can stop it: a share
// that does not answer, whose requests wait in the kernel until it goes on.
class MontaggioFuse {
public:
    explicit MontaggioFuse(const QString& cartella);
    // Resumes a stopped daemon first: the unmount waits for it.
    ~MontaggioFuse();
    MontaggioFuse(const MontaggioFuse&) = delete;
    MontaggioFuse& operator=(const MontaggioFuse&) = delete;

    // Why it could not be mounted; empty when it is.
    const std::string& Motivo() const { return m_motivo; }
    QString Percorso(const QString& nome) const { return m_punto.filePath(nome); }
    // Stops the daemon (SIGSTOP): every request on the mount waits until Riprendi.
    void Sospendi();
    void Riprendi();

private:
    QTemporaryDir m_punto;
    QProcess m_demone;
    bool m_montata = false;
    bool m_sospesa = false;
    std::string m_motivo;
};
