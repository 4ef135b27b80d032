/*
 * Turns each row of a table into one byte string, so that rows read through different engines can
 * be compared with a plain equality test. Avanza steps the cursor and rebuilds that string column
 * by column, choosing the encoding by declared column type first and by the variant's own type
 * otherwise. Chiave reads the same cursor row, so it is valid only after Avanza has returned true.
 */
#include "bench/righelette.h"

#include "platform/util/currency.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QDateTime>
#include <QtEndian>

namespace {

// One value in the form both engines give alike: a tag, the length and the bytes.
void Aggiungi(QByteArray& riga, const QVariant& valore, int tipo)
{
    char genere = 'T';
    QByteArray byte;
    if (!valore.isValid() || valore.isNull()) {
        genere = 'N';
    } else if (tipo == TipoValuta) {
        Currency importo;
        // Text that does not parse as an amount keeps tag T and its own characters.
        if (valore.typeId() == QMetaType::QString && !Currency::fromText(valore.toString(), importo)) {
            byte = valore.toString().toUtf8();
        } else {
            genere = 'V';
            byte = QByteArray::number(static_cast<qlonglong>(Currency::fromVariant(valore).raw()));
        }
    } else if (tipo == TipoDouble || tipo == TipoSingolo) {
        bool numero = false;
        const double d = valore.toDouble(&numero);
        if (numero) {
            genere = 'D';
            // Seventeen significant digits keep any two different doubles apart.
            byte = QByteArray::number(d, 'g', 17);
        } else {
            byte = valore.toString().toUtf8();
        }
    } else if (tipo == TipoIntero || tipo == TipoLungo) {
        bool numero = false;
        const qlonglong n = valore.toLongLong(&numero);
        if (numero) {
            genere = 'I';
            byte = QByteArray::number(n);
        } else {
            byte = valore.toString().toUtf8();
        }
    } else if (valore.typeId() == QMetaType::QDate) {
        genere = 'G';
        byte = valore.toDate().toString(Qt::ISODate).toUtf8();
    } else if (valore.typeId() == QMetaType::QDateTime) {
        genere = 'G';
        const QDateTime t = valore.toDateTime();
        // Midnight is written as the date alone, matching a QDate of that day; otherwise 23
        // characters end at the milliseconds, dropping any zone suffix.
        byte = t.time() == QTime(0, 0) ? t.date().toString(Qt::ISODate).toUtf8()
                                       : t.toString(Qt::ISODateWithMs).left(23).toUtf8();
    } else if (valore.typeId() == QMetaType::Bool) {
        genere = 'B';
        byte = valore.toBool() ? "1" : "0";
    } else {
        byte = valore.toString().toUtf8();
    }
    riga.append(genere);
    // Without the length, the texts "aTb", "c" and "a", "bTc" would both give TaTbTc.
    char lunghezza[4];
    qToBigEndian(static_cast<quint32>(byte.size()), lunghezza);
    riga.append(lunghezza, 4);
    riga.append(byte);
}

}  // namespace

// The reading is kept by reference and must outlive this object.
RigheLette::RigheLette(DbAzienda& db, const QString& conn, const LetturaTabella& lettura)
    : m_lettura(lettura), m_righe(db, conn, lettura.Select())
{
    for (const CampoTabella& c : lettura.colonne) m_tipi.push_back(c.tipo);
}

bool RigheLette::Avanza()
{
    if (!m_righe.Avanza()) return false;
    m_valori.clear();
    for (int i = 0; i < int(m_tipi.size()); ++i) Aggiungi(m_valori, m_righe.Valore(i), m_tipi[size_t(i)]);
    return true;
}

QString RigheLette::Chiave() const
{
    QList<QVariant> valori;
    // These are column positions in the select.
    for (const int i : m_lettura.chiave) valori.append(m_righe.Valore(i));
    return m_lettura.TestoChiave(valori);
}
