#include "frame/locks/chiavelavoro.h"

#include <charconv>

namespace {

constexpr quint64 kBaseFnv = 14695981039346656037ULL;

// FNV-1a over the UTF-8 bytes: a digest that does not depend on the Qt
// version, the process or the machine, since other programs must find the
// same mark for the same row.
quint64 FnvByte(quint64 h, QByteArrayView byte)
{
    for (const char c : byte) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

quint64 Fnv1a(quint64 h, const QString& testo)
{
    for (const QChar c : testo) {
        // Beyond ASCII, the text's own UTF-8 bytes.
        if (c.unicode() >= 0x80) return FnvByte(h, testo.toUtf8());
    }
    for (const QChar c : testo) {
        h ^= c.unicode();
        h *= 1099511628211ULL;
    }
    return h;
}

quint64 Fnv1a(quint64 h, qlonglong numero)
{
    char cifre[24];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, numero).ptr;
    return FnvByte(h, QByteArrayView(cifre, fine - cifre));
}

// The digest of the parts joined by "|", as their text would give it: the
// parts written one after another, without building the text.
template <typename... Parti>
quint64 Impronta(const Parti&... parti)
{
    quint64 h = kBaseFnv;
    bool prima = true;
    const auto aggiungi = [&](const auto& parte) {
        if (!prima) h = FnvByte(h, QByteArrayView("|", 1));
        prima = false;
        h = Fnv1a(h, parte);
    };
    (aggiungi(parti), ...);
    return h;
}

// The time as yyyyMMddhhmmss, written digit by digit: a run marks many rows.
QString TestoOra(const QDateTime& ora)
{
    if (!ora.isValid()) return QString();
    const QDate data = ora.date();
    const QTime tempo = ora.time();
    if (data.year() < 1000 || data.year() > 9999) return ora.toString(QStringLiteral("yyyyMMddhhmmss"));
    char cifre[14];
    const auto scrivi = [&cifre](int posizione, int valore, int quante) {
        for (int i = quante - 1; i >= 0; --i, valore /= 10) cifre[posizione + i] = static_cast<char>('0' + valore % 10);
    };
    scrivi(0, data.year(), 4);
    scrivi(4, data.month(), 2);
    scrivi(6, data.day(), 2);
    scrivi(8, tempo.hour(), 2);
    scrivi(10, tempo.minute(), 2);
    scrivi(12, tempo.second(), 2);
    return QString::fromLatin1(cifre, sizeof cifre);
}

}  // namespace

ChiaveLavoro ChiaveLavoro::Di(const QString& tipo, int anno, long numReg, const QDateTime& ora)
{
    return {tipo.trimmed().toUpper(), anno, numReg, TestoOra(ora)};
}

quint64 ChiaveLavoro::Impronta() const
{
    return ::Impronta(tipo, static_cast<qlonglong>(anno), static_cast<qlonglong>(numReg), ora);
}

qint32 ChiaveLavoro::ImprontaTipoAnno() const
{
    const quint64 h = ::Impronta(tipo, static_cast<qlonglong>(anno), ora);
    return static_cast<qint32>(static_cast<quint32>(h ^ (h >> 32)));
}

size_t qHash(const ChiaveLavoro& chiave, size_t seme)
{
    return ::qHash(chiave.Impronta(), seme);
}
