#include "frame/locks/chiavelavoro.h"

#include "platform/util/improntafnv.h"

#include <charconv>

namespace {

// FNV-1a of the text's UTF-8 bytes (improntafnv.h): other programs must find
// the same mark for the same row.
quint64 Fnv1a(quint64 h, const QString& testo)
{
    for (const QChar c : testo) {
        // Beyond ASCII, the text's own UTF-8 bytes.
        if (c.unicode() >= 0x80) return ImprontaFnv(testo.toUtf8(), h);
    }
    for (const QChar c : testo) {
        h ^= c.unicode();
        h *= kPrimoFnv;
    }
    return h;
}

quint64 Fnv1a(quint64 h, qlonglong numero)
{
    char cifre[24];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, numero).ptr;
    return ImprontaFnv(QByteArrayView(cifre, fine - cifre), h);
}

// The digest of the parts joined by "|", as their text would give it: the
// parts written one after another, without building the text.
template <typename... Parti>
quint64 Impronta(const Parti&... parti)
{
    quint64 h = kImprontaFnvIniziale;
    bool prima = true;
    const auto aggiungi = [&](const auto& parte) {
        if (!prima) h = ImprontaFnv(QByteArrayView("|", 1), h);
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
