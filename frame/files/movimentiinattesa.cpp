/*
 * Holds movements back in a file, in a compact binary form, and plays them back in the order they
 * were added. Aggiungi packs each movement behind its length into a memory buffer, which svuota
 * writes out in blocks. Rileggi empties that buffer and reuses it as a reading window, which
 * carica refills and LetturaMovimento decodes. Writing and reading therefore share one buffer and
 * one file position and must not be interleaved.
 */
#include "frame/files/movimentiinattesa.h"

#include "platform/util/errore.h"

#include <QDataStream>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace {

// The block in which movements go to the file and come back from it.
constexpr qsizetype kBlocco = qsizetype(1) << 18;
// The length of a null text.
constexpr quint32 kNullo = 0xFFFFFFFF;
// How a key value is held: a whole number as it is, anything else as its data stream.
enum : quint8 { kIntero, kFlusso };

// A key value that is not a whole number, as its data stream; empty for a whole number.
QByteArray Flusso(const QVariant& valore)
{
    const int tipo = valore.typeId();
    // A null whole number also takes the data stream, because the short form has no place for the
    // null state.
    if (!valore.isNull() && (tipo == QMetaType::Int || tipo == QMetaType::LongLong)) return {};
    QByteArray flusso;
    QDataStream uscita(&flusso, QIODevice::WriteOnly);
    uscita << valore;
    return flusso;
}

// Lays a movement out twice with the same steps: once to count its bytes
// (Conta), then to copy them into the room made for them (Copia).
struct Conta {
    qsizetype byte = 0;
    void Metti(const void*, qsizetype numero) { byte += numero; }
};
// Does no bounds check: the room must already have been sized by a Conta pass over the same data.
struct Copia {
    char* a;
    void Metti(const void* dati, qsizetype numero)
    {
        std::memcpy(a, dati, size_t(numero));
        a += numero;
    }
};

template <typename Uscita, typename T>
void Metti(Uscita& uscita, T valore)
{
    // The bytes go out in the machine's own order and in the exact size of T, so each value must
    // be read back by Leggi into a type of the same size.
    uscita.Metti(&valore, sizeof valore);
}

template <typename Uscita>
void MettiTesto(Uscita& uscita, const QString& testo)
{
    if (testo.isNull()) {
        // The marker keeps a null text distinct from an empty one, which is written with length 0.
        Metti(uscita, kNullo);
        return;
    }
    // The length counts UTF-16 units, not bytes: a text of 4 units takes 4 + 8 = 12 bytes.
    Metti(uscita, quint32(testo.size()));
    uscita.Metti(testo.constData(), testo.size() * qsizetype(sizeof(QChar)));
}

template <typename Uscita>
void MettiDati(Uscita& uscita, const QByteArray& dati)
{
    Metti(uscita, qint64(dati.size()));
    uscita.Metti(dati.constData(), dati.size());
}

// The movement after its length: the key, the file, the lines, the reason,
// last the master records (so that a reading without them stops before).
template <typename Uscita>
void MettiMovimento(Uscita& uscita, const MovimentoInAttesa& m, const QVarLengthArray<QByteArray, 4>& flussi)
{
    Metti(uscita, quint32(m.chiave.size()));
    for (qsizetype i = 0; i < m.chiave.size(); ++i) {
        // An empty stream is the sign of a whole number, which takes 1 + 4 + 8 = 13 bytes. The
        // type is stored too, so that an int does not come back as a long long.
        if (flussi.at(i).isEmpty()) {
            Metti(uscita, kIntero);
            Metti(uscita, qint32(m.chiave.at(i).typeId()));
            Metti(uscita, m.chiave.at(i).toLongLong());
        } else {
            Metti(uscita, kFlusso);
            MettiDati(uscita, flussi.at(i));
        }
    }
    Metti(uscita, qint32(m.file));
    MettiDati(uscita, m.linee);
    // The flag tells a missing reason from one that is present but empty.
    Metti(uscita, quint8(m.motivo ? 1 : 0));
    if (m.motivo) MettiTesto(uscita, *m.motivo);
    Metti(uscita, quint32(m.anagrafiche.size()));
    for (const QStringList& chiave : m.anagrafiche) {
        Metti(uscita, quint32(chiave.size()));
        for (const QString& parte : chiave) MettiTesto(uscita, parte);
    }
}

// One held movement read back from its bytes; false when they end too soon or do not hold together.
class LetturaMovimento {
public:
    LetturaMovimento(const char* inizio, qsizetype numero) : m_da(inizio), m_a(inizio + numero) {}

    template <typename T>
    bool Leggi(T& valore)
    {
        // Compares with the bytes left rather than advancing first, so the pointer never passes
        // the end.
        if (m_a - m_da < qsizetype(sizeof valore)) return false;
        std::memcpy(&valore, m_da, sizeof valore);
        m_da += sizeof valore;
        return true;
    }
    bool Testo(QString& testo)
    {
        quint32 lunghezza = 0;
        if (!Leggi(lunghezza)) return false;
        if (lunghezza == kNullo) {
            testo = QString();
            return true;
        }
        const qsizetype byte = qsizetype(lunghezza) * qsizetype(sizeof(QChar));
        if (m_a - m_da < byte) return false;
        testo = QString(qsizetype(lunghezza), Qt::Uninitialized);
        std::memcpy(testo.data(), m_da, size_t(byte));
        m_da += byte;
        return true;
    }
    bool Dati(QByteArray& dati)
    {
        qint64 lunghezza = 0;
        if (!Leggi(lunghezza) || lunghezza < 0 || m_a - m_da < lunghezza) return false;
        // Makes a copy, so the movement does not depend on the buffer, which the next carica
        // shifts.
        dati = QByteArray(m_da, qsizetype(lunghezza));
        m_da += lunghezza;
        return true;
    }
    bool Valore(QVariant& valore)
    {
        quint8 modo = 0;
        if (!Leggi(modo)) return false;
        if (modo == kIntero) {
            qint32 tipo = 0;
            qint64 numero = 0;
            if (!Leggi(tipo) || !Leggi(numero)) return false;
            valore = tipo == QMetaType::Int ? QVariant(int(numero)) : QVariant(qlonglong(numero));
            return true;
        }
        QByteArray flusso;
        if (modo != kFlusso || !Dati(flusso)) return false;
        QDataStream ingresso(flusso);
        ingresso >> valore;
        return ingresso.status() == QDataStream::Ok;
    }
    bool Finita() const { return m_da == m_a; }
    // Whether `numero` items of at least `byte` bytes each can still follow.
    bool Entrano(quint32 numero, qsizetype byte) const { return qsizetype(numero) * byte <= m_a - m_da; }

private:
    const char* m_da;
    const char* m_a;
};

bool Leggi(LetturaMovimento& lettura, MovimentoInAttesa& m, bool anagraficheLette)
{
    quint32 chiavi = 0;
    // Each key value takes at least its mode byte, hence the minimum of 1; the texts and lists
    // further down take at least their 4-byte length.
    if (!lettura.Leggi(chiavi) || !lettura.Entrano(chiavi, 1)) return false;
    m.chiave.resize(chiavi);
    for (QVariant& valore : m.chiave) {
        if (!lettura.Valore(valore)) return false;
    }
    qint32 file = 0;
    quint8 rifiutato = 0;
    if (!lettura.Leggi(file) || !lettura.Dati(m.linee) || !lettura.Leggi(rifiutato)) return false;
    m.file = file;
    if (rifiutato) {
        QString motivo;
        if (!lettura.Testo(motivo)) return false;
        m.motivo = motivo;
    }
    // Stops with bytes still unread and m.anagrafiche empty; Finita() is not asked here, and the
    // caller moves on by the stored length.
    if (!anagraficheLette) return true;
    quint32 anagrafiche = 0;
    if (!lettura.Leggi(anagrafiche) || !lettura.Entrano(anagrafiche, sizeof(quint32))) return false;
    m.anagrafiche.reserve(anagrafiche);
    for (quint32 a = 0; a < anagrafiche; ++a) {
        quint32 parti = 0;
        if (!lettura.Leggi(parti) || !lettura.Entrano(parti, sizeof(quint32))) return false;
        QStringList& chiave = m.anagrafiche.emplace_back();
        chiave.reserve(parti);
        for (quint32 p = 0; p < parti; ++p) {
            if (!lettura.Testo(chiave.emplace_back())) return false;
        }
    }
    // Bytes left over mean that the layout written and the layout read do not agree.
    return lettura.Finita();
}

}  // namespace

void MovimentiInAttesa::errore() const
{
    throw ErroreRuntime(
        75, QStringLiteral("Impossibile scrivere l'elenco dei movimenti in attesa: ") + m_file.errorString());
}

void MovimentiInAttesa::Aggiungi(const MovimentoInAttesa& m)
{
    // The streams are made once and used by both passes, so the count and the copy work on the
    // same bytes.
    QVarLengthArray<QByteArray, 4> flussi;
    flussi.reserve(m.chiave.size());
    for (const QVariant& valore : m.chiave) flussi.append(Flusso(valore));
    Conta conta;
    MettiMovimento(conta, m, flussi);
    // Each movement behind its length, so that it is read back whole.
    const qsizetype inizio = m_buffer.size();
    // For one int key, 100 bytes of lines, no reason and no master records, the count is 17 + 4 +
    // 108 + 1 + 4 = 134; with the 8-byte length in front the buffer grows by 142.
    const qsizetype fine = inizio + qsizetype(sizeof(qint64)) + conta.byte;
    // Twice the block leaves room for a movement of up to a block on top of a buffer not yet due
    // for writing, so the usual case needs no further allocation.
    if (m_buffer.capacity() < fine) m_buffer.reserve(std::max(fine, 2 * kBlocco));
    m_buffer.resize(fine);
    Copia copia{m_buffer.data() + inizio};
    Metti(copia, qint64(conta.byte));
    MettiMovimento(copia, m, flussi);
    ++m_numero;
    // Written only after a whole movement is in, so the buffer may exceed the block but never
    // holds part of a movement.
    if (m_buffer.size() >= kBlocco) svuota();
}

void MovimentiInAttesa::svuota()
{
    if (m_buffer.isEmpty()) return;
    if (!m_file.isOpen() && !m_file.open()) errore();
    if (m_file.write(m_buffer) != m_buffer.size()) errore();
    m_buffer.resize(0);
}

void MovimentiInAttesa::carica(qsizetype byte)
{
    // Makes sure that `byte` bytes lie in the buffer from m_letto on. If not, the unread rest
    // moves to the front and m_letto returns to 0, so pointers into the buffer taken earlier no
    // longer hold.
    if (m_buffer.size() - m_letto >= byte) return;
    m_buffer.remove(0, m_letto);
    m_letto = 0;
    const qsizetype presenti = m_buffer.size();
    // Reads a full block even when less is needed, and more than a block when one movement is
    // longer than that.
    const qsizetype voluti = std::max(byte - presenti, kBlocco);
    m_buffer.resize(presenti + voluti);
    const qint64 letti = m_file.read(m_buffer.data() + presenti, voluti);
    if (letti < 0) errore();
    m_buffer.resize(presenti + qsizetype(letti));
    // A short read is normal near the end of the file; it is an error only when the bytes asked
    // for are not there.
    if (m_buffer.size() < byte) errore();
}

void MovimentiInAttesa::Rileggi(bool anagrafiche, const std::function<void(const MovimentoInAttesa&)>& azione)
{
    if (m_numero == 0) return;
    // Sends the movements still in memory to the file and leaves the buffer empty for reading.
    svuota();
    if (!m_file.flush() || !m_file.seek(0)) errore();
    m_letto = 0;
    for (qsizetype letti = 0; letti < m_numero; ++letti) {
        carica(sizeof(qint64));
        qint64 lunghezza = 0;
        std::memcpy(&lunghezza, m_buffer.constData() + m_letto, sizeof lunghezza);
        if (lunghezza < 0) errore();
        // Counts the length field again, because m_letto still points at it; after this call the
        // whole movement lies in one piece.
        carica(qsizetype(sizeof(qint64)) + qsizetype(lunghezza));
        LetturaMovimento lettura(m_buffer.constData() + m_letto + sizeof(qint64), qsizetype(lunghezza));
        MovimentoInAttesa m;
        if (!Leggi(lettura, m, anagrafiche)) errore();
        m_letto += qsizetype(sizeof(qint64)) + qsizetype(lunghezza);
        // `azione` must not call Aggiungi on this object: that would append to the buffer being
        // read.
        azione(m);
    }
    // Drops the bytes already read; otherwise the next svuota would write them to the file a
    // second time.
    m_buffer.clear();
    m_letto = 0;
    // Further movements are then added behind the existing ones, and a later Rileggi plays back
    // all of them.
    if (!m_file.seek(m_file.size())) errore();
}
