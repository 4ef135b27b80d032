#pragma once

#include <QString>
#include <QTemporaryDir>
#include <string>

// The folder mounted with bindfs, a FUSE file system whose operating-system
// locks stay on the side that took them, as over a real network mount.
class MontaggioFuse {
public:
    explicit MontaggioFuse(const QString& cartella);
    ~MontaggioFuse();
    MontaggioFuse(const MontaggioFuse&) = delete;
    MontaggioFuse& operator=(const MontaggioFuse&) = delete;

    // Why it could not be mounted; empty when it is.
    const std::string& Motivo() const { return m_motivo; }
    QString Percorso(const QString& nome) const { return m_punto.filePath(nome); }

private:
    QTemporaryDir m_punto;
    bool m_montata = false;
    std::string m_motivo;
};
