#pragma once

#include <QByteArray>
#include <QTemporaryFile>

class FileUscita;

// The records of one section of a file whose header counts them: written
// ahead to a temporary file while the count is not known, then copied into
// the output file after the header. Memory stays small however long the
// section; the temporary file is removed with the block.
// Failures raise ErroreRuntime with an Italian description.
class BloccoTemporaneo {
public:
    BloccoTemporaneo();

    void Scrivi(const QByteArray& byte);
    qint64 Byte() const { return m_byte; }
    // Appends every byte written so far to `file`.
    void CopiaIn(FileUscita& file);

private:
    QTemporaryFile m_file;
    qint64 m_byte = 0;
};
