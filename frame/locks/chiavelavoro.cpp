#include "frame/locks/chiavelavoro.h"

namespace {

// FNV-1a over the UTF-8 bytes: a digest that does not depend on the Qt
// version, the process or the machine, since other programs must find the
// same mark for the same row.
quint64 Fnv1a(const QByteArray& testo)
{
    quint64 h = 14695981039346656037ULL;
    for (const char c : testo) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

}  // namespace

ChiaveLavoro ChiaveLavoro::Di(const QString& tipo, int anno, long numReg, const QDateTime& ora)
{
    return {tipo.trimmed().toUpper(), anno, numReg,
            ora.isValid() ? ora.toString(QStringLiteral("yyyyMMddhhmmss")) : QString()};
}

quint64 ChiaveLavoro::Impronta() const
{
    return Fnv1a(
        QStringLiteral("%1|%2|%3|%4").arg(tipo).arg(anno).arg(static_cast<qlonglong>(numReg)).arg(ora).toUtf8());
}

qint32 ChiaveLavoro::ImprontaTipoAnno() const
{
    const quint64 h = Fnv1a(QStringLiteral("%1|%2|%3").arg(tipo).arg(anno).arg(ora).toUtf8());
    return static_cast<qint32>(static_cast<quint32>(h ^ (h >> 32)));
}

size_t qHash(const ChiaveLavoro& chiave, size_t seme)
{
    return ::qHash(chiave.Impronta(), seme);
}
