#pragma once

#include <QByteArray>
#include <QTemporaryFile>

namespace EsportazioniSemplici {

class FileSemplice;

// The records of a section of a plain side's file whose count goes before
// them: written ahead to a temporary file, then copied into the file after
// the header, a block at a time. Raises ErroreRuntime when it cannot be
// opened, written or read.
class SezioneSemplice {
public:
    SezioneSemplice();
    void Scrivi(const QByteArray& byte);
    void CopiaIn(FileSemplice& file);

private:
    QTemporaryFile m_file;
};

}  // namespace EsportazioniSemplici
