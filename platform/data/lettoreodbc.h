#pragma once

#include "platform/util/dialetto.h"

#include <QByteArray>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;
class QSqlRecord;

// The rows of a query Qt's ODBC driver ran, read straight from its statement
// handle. Qt's driver asks every text and number for its length with an empty
// buffer before reading it; the driver manager refuses that call with a
// diagnostic record it builds and converts to wide characters, which costs
// more than the read itself. Read here, a value costs one call, and comes out
// as Qt's driver gives it (integers as int or qlonglong, exact and floating
// numbers as their text, texts as QString, dates as QDate, QTime and
// QDateTime, binaries as QByteArray; Null as a null value of its type, or an
// invalid QVariant for texts and numbers).
//
// A column is read when first asked and kept for the row. A driver that
// cannot read a column after a later one (it says so) has the columns before
// it read too.
class LettoreOdbc {
public:
    // How a column is read, from the type Qt's driver gives it.
    enum class Forma { Intero, InteroSenzaSegno, Lungo, LungoSenzaSegno, Numero, Testo, Data, Ora, DataOra, Binario };
    using Forme = std::vector<Forma>;

    // The reader of a SELECT run by Qt's ODBC driver and not yet read; null
    // for a query of another driver.
    static std::unique_ptr<LettoreOdbc> Di(const QSqlQuery& query, Dialetto dialetto);
    // The reader of the rows of the statement handle `istruzione`, not yet
    // read, whose columns are read as `forme` say.
    static std::unique_ptr<LettoreOdbc> Su(void* istruzione, Forme forme, bool inOgniOrdine, Dialetto dialetto);
    // How each column `record` describes is read.
    static Forme FormeDi(const QSqlRecord& record);
    // Whether the driver of `query` reads the columns of a row in any order.
    static bool InOgniOrdine(const QSqlQuery& query);
    ~LettoreOdbc();
    LettoreOdbc(const LettoreOdbc&) = delete;
    LettoreOdbc& operator=(const LettoreOdbc&) = delete;

    // Moves to the next row: false past the last one. A row the driver fails
    // to give raises ErroreRuntime.
    bool Avanza();
    // The value of a column of the current row; an invalid QVariant for a
    // column the result does not have.
    QVariant Valore(int indice);

private:
    LettoreOdbc(void* istruzione, Forme forme, bool inOgniOrdine, Dialetto dialetto);
    QVariant Leggi(int indice);
    QVariant Testo(int colonna);
    QVariant Numero(int colonna);
    QVariant Binario(int colonna);
    // The bytes of a column read in parts, as characters or as a binary; none for Null.
    std::optional<QByteArray> Byte(int colonna, bool binario);
    // Raises the driver's diagnostic when `esito` is a failure.
    void Verifica(short esito) const;

    void* m_istruzione;
    Forme m_forme;
    Dialetto m_dialetto;
    bool m_inOgniOrdine;
    std::vector<QVariant> m_valori;  // the columns of the current row read so far
    // The row each column was last read in; the current row is m_riga.
    std::vector<quint64> m_rigaLetta;
    quint64 m_riga = 0;
    int m_letti = 0;  // the columns read in order, when the driver needs the order
    std::vector<char16_t> m_testo;
    QByteArray m_byte;
};
