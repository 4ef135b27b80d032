#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace EsportazioniSemplici {

// An output file of a plain side, written as the records come, synced when
// it is closed. Raises ErroreRuntime when it cannot be opened or written.
class FileSemplice {
public:
    explicit FileSemplice(const QString& nome);
    void Scrivi(const QByteArray& byte);
    void Chiudi();

private:
    QFile m_file;
};

}  // namespace EsportazioniSemplici
